#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

// Shows its On graphic while the toggle on the same object is on, its Off graphic while it is
// off.
//
// Template fields: "On", "Off" (references to objects with a graphic; either may be missing).
class UniversalToggle : public engine::Component {
public:
    UniversalToggle() = default;
    UniversalToggle(const UniversalToggle& other) : engine::Component(other), On(other.On), Off(other.Off) {}

    void OnValueChanged(bool value);

    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

    engine::Ref<engine::Graphic> On;
    engine::Ref<engine::Graphic> Off;
    engine::Ref<engine::Toggle> toggleSelf;

protected:
    void Awake() override;
    void Start() override;
};
