#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "widgets/FrameAnimator.h"

// Gallery page "FrameAnimation": the coin flip-book with Play, Pause and Stop buttons and a
// label with the animator's state.
class FrameAnimatorDemo : public engine::Component {
public:
    FrameAnimatorDemo() = default;
    FrameAnimatorDemo(const FrameAnimatorDemo& other);

    // Fields: animator (ref to the object with the FrameAnimator), play, pause, stop (refs to
    // Buttons), label (ref to a Text).
    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<widgets::FrameAnimator> animator_;
    engine::Ref<engine::Button> play_;
    engine::Ref<engine::Button> pause_;
    engine::Ref<engine::Button> stop_;
    engine::Ref<engine::Text> label_;
};
