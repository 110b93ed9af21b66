#include "app/gallery/FrameAnimatorDemo.h"

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"

FrameAnimatorDemo::FrameAnimatorDemo(const FrameAnimatorDemo& other)
    : Component(other),
      animator_(other.animator_),
      play_(other.play_),
      pause_(other.pause_),
      stop_(other.stop_),
      label_(other.label_) {}

void FrameAnimatorDemo::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    ctx.ReadRef(fields, "animator", animator_);
    ctx.ReadRef(fields, "play", play_);
    ctx.ReadRef(fields, "pause", pause_);
    ctx.ReadRef(fields, "stop", stop_);
    ctx.ReadRef(fields, "label", label_);
}

void FrameAnimatorDemo::RemapReferences(const engine::CloneMap& map) {
    map.Remap(animator_);
    map.Remap(play_);
    map.Remap(pause_);
    map.Remap(stop_);
    map.Remap(label_);
}

void FrameAnimatorDemo::Start() {
    engine::Ref<widgets::FrameAnimator> animator = animator_;
    auto wire = [this, animator](const engine::Ref<engine::Button>& button, void (widgets::FrameAnimator::*action)()) {
        if (engine::Button* b = button.get()) {
            b->onClick().AddListener(this, [animator, action] {
                if (widgets::FrameAnimator* a = animator.get()) {
                    (a->*action)();
                }
            });
        }
    };
    wire(play_, &widgets::FrameAnimator::Play);
    wire(pause_, &widgets::FrameAnimator::Pause);
    wire(stop_, &widgets::FrameAnimator::Stop);
}

void FrameAnimatorDemo::LateUpdate() {
    widgets::FrameAnimator* animator = animator_.get();
    engine::Text* label = label_.get();
    if (animator == nullptr || label == nullptr) {
        return;
    }
    const std::string text =
        std::string(animator->isStop ? "held" : "playing") + ", next frame " + std::to_string(animator->frameIndex() + 1);
    if (label->text() != text) {
        label->SetText(text);
    }
}
