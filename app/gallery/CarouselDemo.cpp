#include "app/gallery/CarouselDemo.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "shell/EventManager.h"
#include "shell/EventName.h"

CarouselDemo::CarouselDemo(const CarouselDemo& other) : Component(other), label_(other.label_) {}

void CarouselDemo::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    ctx.ReadRef(fields, "label", label_);
}

void CarouselDemo::RemapReferences(const engine::CloneMap& map) {
    map.Remap(label_);
}

void CarouselDemo::Awake() {
    listener_ = EventManager::AddEvent(EventName::OnModeChange, engine::Ref<engine::Object>(this), [this] {
        ++modeChanges_;
        Show();
    });
    Show();
}

void CarouselDemo::OnDestroy() {
    EventManager::RemoveEvent(EventName::OnModeChange, listener_);
}

void CarouselDemo::Show() {
    if (engine::Text* label = label_.get()) {
        label->SetText("OnModeChange: " + std::to_string(modeChanges_));
    }
}
