/*
 * Awake finds the Toggle on the same object, then Start brings both graphics in line with it and
 * follows its changes. Without a Toggle, Start logs an error and the graphics stay as they were.
 */
#include "shell/UniversalToggle.h"

#include "engine/base/Log.h"
#include "engine/core/Template.h"

void UniversalToggle::Awake() {
    toggleSelf = GetComponent<engine::Toggle>();
}

void UniversalToggle::Start() {
    engine::Toggle* toggle = toggleSelf.get();
    if (toggle == nullptr) {
        engine::Log::Error("UniversalToggle: " + name() + " carries no Toggle");
        return;
    }
    // Applied once by hand, because the listener added next hears only later changes.
    OnValueChanged(toggle->isOn());
    toggle->onValueChanged().AddListener(this, [this](bool value) { OnValueChanged(value); });
}

void UniversalToggle::OnValueChanged(bool value) {
    if (engine::Graphic* on = On.get()) {
        on->gameObject()->SetActive(value);
    }
    if (engine::Graphic* off = Off.get()) {
        off->gameObject()->SetActive(!value);
    }
}

void UniversalToggle::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    ctx.ReadRef(fields, "On", On);
    ctx.ReadRef(fields, "Off", Off);
}

void UniversalToggle::RemapReferences(const engine::CloneMap& map) {
    map.Remap(On);
    map.Remap(Off);
}
