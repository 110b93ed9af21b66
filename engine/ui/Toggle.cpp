/*
 * Clicks, submits and the public setters all end in Set, which stores the state, lets the group
 * answer, then fades the graphic and calls the listeners. Membership in the group follows
 * activity: OnEnable registers the toggle and OnDisable takes it out.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

// Listeners are left out, so a copy starts with none. Its references still name the source's group
// and graphic until RemapReferences runs.
Toggle::Toggle(const Toggle& other)
    : Selectable(other),
      isOn_(other.isOn_),
      group_(other.group_),
      graphic_(other.graphic_),
      transition_(other.transition_) {}

void Toggle::SetGraphic(Graphic* g) {
    graphic_ = Ref<Graphic>(g);
    PlayEffect(true);
}

// Leaves the old group before the reference is overwritten. While inactive only the reference is
// kept; OnEnable registers later.
void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) {
        old->UnregisterToggle(this);
    }
    group_ = Ref<ToggleGroup>(group);
    if (group != nullptr && IsActive()) {
        group->RegisterToggle(this);
        if (isOn_) {
            group->NotifyToggleOn(this);
        }
    }
}

void Toggle::Set(bool value, bool sendCallback) {
    if (isOn_ == value) {
        return;
    }
    // Stored before asking the group, because AnyTogglesOn reads it. If the only toggle on is
    // switched off and allowSwitchOff is false, none is left on, so the state goes back to true.
    isOn_ = value;
    ToggleGroup* g = group_.get();
    if (g != nullptr && g->isActiveAndEnabled() && IsActive()) {
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
            isOn_ = true;
            g->NotifyToggleOn(this, sendCallback);
        }
    }
    PlayEffect(transition_ == ToggleTransition::None);
    if (sendCallback) {
        onValueChanged_.Invoke(isOn_);
    }
}

void Toggle::InternalToggle() {
    if (!IsActive() || !IsInteractable()) {
        return;
    }
    SetIsOn(!isOn_);
}

void Toggle::PlayEffect(bool instant) {
    if (Graphic* g = graphic_.get()) {
        g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
    }
}

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) {
        return;
    }
    InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) {
    InternalToggle();
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.get()) {
        g->RegisterToggle(this);
        // Turns the others off without their callbacks.
        if (isOn_ && g->isActiveAndEnabled()) {
            g->NotifyToggleOn(this, false);
        }
    }
    PlayEffect(true);
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.get()) {
        g->UnregisterToggle(this);
    }
    Selectable::OnDisable();
}

void Toggle::Start() {
    PlayEffect(true);
}

void Toggle::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    map.Remap(group_);
    map.Remap(graphic_);
}

void Toggle::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    Selectable::Deserialize(fields, ctx);
    // Written straight to the field, so loading calls no listener.
    ctx.Read(fields, "isOn", isOn_);
    ctx.ReadRef(fields, "group", group_);
    ctx.ReadRef(fields, "graphic", graphic_);
    int t = 1;
    if (ctx.Read(fields, "toggleTransition", t)) {
        transition_ = t == 0 ? ToggleTransition::None : ToggleTransition::Fade;
    }
}

}  // namespace engine
