#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Gallery page "ScratchCard": a silver cover over a gold prize with two coins. Rubbing it with
// the pointer wipes the cover away along the path; R covers it again. The card is a world
// scene (its own view camera, the paint camera, the brush): the page moves it out of the canvas
// and hides the gallery's background, which would cover it.
class ScratchCardDemo : public engine::Component {
public:
    ScratchCardDemo() = default;
    ScratchCardDemo(const ScratchCardDemo& other) : Component(other), world_(other.world_) {}

    // Fields: world (ref to the object holding the card's world scene).
    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Awake() override;

private:
    engine::Ref<engine::GameObject> world_;
};
