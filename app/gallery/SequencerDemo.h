#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "widgets/UIAnimator.h"

// Gallery page "Sequencer": an intro played by a UIAnimator (fades, slides, a grow, a spin, a
// bounce, sparks and a clip); its last step shows the Replay button, which plays it again from
// the start states. The label counts the completed steps.
class SequencerDemo : public engine::Component {
public:
    SequencerDemo() = default;
    SequencerDemo(const SequencerDemo& other);

    int completed() const { return completed_; }
    int replays() const { return replays_; }

    // Fields: animator (ref to the object with the UIAnimator), replay (ref to a Button), label
    // (ref to a Text).
    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Replay();

    engine::Ref<widgets::UIAnimator> animator_;
    engine::Ref<engine::Button> replay_;
    engine::Ref<engine::Text> label_;
    int completed_ = 0;
    int replays_ = 0;
};
