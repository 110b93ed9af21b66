#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

// Gallery page "HollowOutMask": a button glides to and fro under a dark mask whose hole follows
// it; clicks through the hole reach the button and are counted on the label.
class HollowOutMaskDemo : public engine::Component {
public:
    HollowOutMaskDemo() = default;
    HollowOutMaskDemo(const HollowOutMaskDemo& other);

    // How far the button travels either side of its start, and one to-and-fro in seconds.
    static constexpr float kTravel = 300.0f;
    static constexpr float kPeriod = 4.0f;

    int clicks() const { return clicks_; }

    // Fields: button (ref to the moving Button), label (ref to a Text).
    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;
    void Update() override;

private:
    void Show();

    engine::Ref<engine::Button> button_;
    engine::Ref<engine::Text> label_;
    float startX_ = 0.0f;
    float elapsed_ = 0.0f;
    int clicks_ = 0;
};
