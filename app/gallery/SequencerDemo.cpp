/*
 * Follows a UIAnimator's progress on a label and restarts it from a button. Start adds a listener
 * to each step, the listeners raise completed_, and LateUpdate turns that count into text. Replay
 * resets the count and switches the animator's object off and on.
 */
#include "app/gallery/SequencerDemo.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"

// The counters are left out, so a copy starts with nothing completed or replayed.
SequencerDemo::SequencerDemo(const SequencerDemo& other)
    : Component(other), animator_(other.animator_), replay_(other.replay_), label_(other.label_) {}

void SequencerDemo::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    ctx.ReadRef(fields, "animator", animator_);
    ctx.ReadRef(fields, "replay", replay_);
    ctx.ReadRef(fields, "label", label_);
}

void SequencerDemo::RemapReferences(const engine::CloneMap& map) {
    map.Remap(animator_);
    map.Remap(replay_);
    map.Remap(label_);
}

void SequencerDemo::Start() {
    if (widgets::UIAnimator* animator = animator_.get()) {
        // The loop takes each step by reference, as a listener on a copy would never be called.
        // The listeners are added once here and stay for later replays, so Replay must not add
        // them again.
        for (widgets::UIEffect& step : animator->动作列表) {
            step.eventComplete.AddListener(this, [this](widgets::UIAnimator*) { ++completed_; });
        }
    }
    if (engine::Button* button = replay_.get()) {
        button->onClick().AddListener(this, [this] { Replay(); });
    }
}

void SequencerDemo::Replay() {
    widgets::UIAnimator* animator = animator_.get();
    if (animator == nullptr) {
        return;
    }
    ++replays_;
    // Reset before the animator is activated again, so a step that completes at once is counted in
    // the new run.
    completed_ = 0;
    if (engine::Button* button = replay_.get()) {
        button->gameObject()->SetActive(false);
    }
    // Every activation puts the elements back into their start states and, with autoplay, plays.
    animator->gameObject()->SetActive(false);
    // Both calls are needed: activating an object that is already active would not enable its
    // components anew.
    animator->gameObject()->SetActive(true);
}

void SequencerDemo::LateUpdate() {
    widgets::UIAnimator* animator = animator_.get();
    engine::Text* label = label_.get();
    if (animator == nullptr || label == nullptr) {
        return;
    }
    const int steps = static_cast<int>(animator->动作列表.size());
    // With 3 of 7 steps completed the label reads "step 4 of 7", with 7 "finished: 7 steps". An
    // empty list counts as finished at once.
    const std::string text = completed_ >= steps ? "finished: " + std::to_string(steps) + " steps"
                                                 : "step " + std::to_string(completed_ + 1) + " of " +
                                                       std::to_string(steps);
    if (label->text() != text) {
        label->SetText(text);
    }
}
