/*
 * Moves a button along a sine path and counts its clicks on a label. Start remembers the button's
 * place and hooks up the click, Update moves it each frame, and Show writes the count. A missing
 * button or label just leaves its part idle.
 */
#include "app/gallery/HollowOutMaskDemo.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

// Copies only the references; the copy counts from zero and reads its own start position in Start.
HollowOutMaskDemo::HollowOutMaskDemo(const HollowOutMaskDemo& other)
    : Component(other), button_(other.button_), label_(other.label_) {}

void HollowOutMaskDemo::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    ctx.ReadRef(fields, "button", button_);
    ctx.ReadRef(fields, "label", label_);
}

void HollowOutMaskDemo::RemapReferences(const engine::CloneMap& map) {
    map.Remap(button_);
    map.Remap(label_);
}

void HollowOutMaskDemo::Start() {
    if (engine::Button* button = button_.get()) {
        if (auto* rect = dynamic_cast<engine::RectTransform*>(button->transform())) {
            startX_ = rect->anchoredPosition().x;
        }
        button->onClick().AddListener(this, [this] {
            ++clicks_;
            Show();
        });
    }
    Show();
}

void HollowOutMaskDemo::Update() {
    engine::Button* button = button_.get();
    auto* rect = button != nullptr ? dynamic_cast<engine::RectTransform*>(button->transform()) : nullptr;
    if (rect == nullptr) {
        return;
    }
    elapsed_ += engine::Time::deltaTime();
    // One period is a full sine turn: at 1 s of 4 the offset is +300, at 2 s 0, at 3 s -300. It is
    // added to the fixed start, so no error builds up.
    const float phase = 2.0f * 3.14159265f * elapsed_ / kPeriod;
    const engine::Vector2 at = rect->anchoredPosition();
    rect->SetAnchoredPosition({startX_ + kTravel * std::sin(phase), at.y});
}

void HollowOutMaskDemo::Show() {
    if (engine::Text* label = label_.get()) {
        label->SetText("clicks through the hole: " + std::to_string(clicks_));
    }
}
