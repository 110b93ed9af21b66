#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Image.h"

// A spinning coin: shows the sprites "1" to "9" of the atlas "Atlas/AniCoin" in turn, ten a
// second, while its object is active; a new showing goes on from the next frame.
//
// Template fields: "imgCoin" (reference to an object with an Image).
class AniCoin : public engine::Component {
public:
    static constexpr int kFrames = 9;
    static constexpr double kFrameSeconds = 0.1;

    AniCoin() = default;
    AniCoin(const AniCoin& other) : engine::Component(other), imgCoin(other.imgCoin) {}

    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

    engine::Ref<engine::Image> imgCoin;
    std::shared_ptr<const engine::SpriteAtlas> spriteAtlas;
    // The next frame to show.
    int index = 1;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine Frames();
};
