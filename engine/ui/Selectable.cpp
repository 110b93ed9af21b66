/*
 * Combines pointer, selection and interactability flags into one state and fades the target
 * graphic to that state's tint. Event handlers change a flag and call EvaluateAndTransition, which
 * derives the state afresh and passes it to the virtual DoStateTransition. Update polls for
 * interactability changes that arrive without an event. Enabling and disabling bypass the
 * evaluation and apply their tint at once.
 */
#include "engine/ui/Selectable.h"

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine {

// Pointer and selection flags are left at their defaults, since they describe the source object's
// situation.
Selectable::Selectable(const Selectable& other)
    : Component(other),
      interactable_(other.interactable_),
      transition_(other.transition_),
      colors_(other.colors_),
      targetGraphic_(other.targetGraphic_) {}

void Selectable::Awake() {
    // A graphic assigned beforehand is kept; otherwise one on the same object is used.
    if (!targetGraphic_) {
        targetGraphic_ = Ref<Graphic>(GetComponent<Graphic>());
    }
}

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) {
        return;
    }
    interactable_ = value;
    // A control that can't be used gives up the selection, but only if it holds it, so another
    // object's selection is untouched.
    if (!value && EventSystem::current().currentSelectedGameObject() == gameObject()) {
        EventSystem::current().SetSelectedGameObject(nullptr);
    }
    EvaluateAndTransition();
}

bool Selectable::IsInteractable() const {
    // Computed anew on each call, because a canvas group can change the answer without this object
    // being told.
    return interactable_ && CanvasGroup::EffectOn(gameObject()).interactable;
}

void Selectable::SetColors(const ColorBlock& colors) {
    colors_ = colors;
    EvaluateAndTransition();
}

void Selectable::Select() {
    if (IsActive() && IsInteractable()) {
        EventSystem::current().SetSelectedGameObject(gameObject());
    }
}

// The order of the tests is the priority. A pressed control that is also selected and hovered
// shows Pressed, and after release it shows Selected even with the pointer still over it.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (isPointerDown_) {
        return SelectionState::Pressed;
    }
    if (hasSelection_) {
        return SelectionState::Selected;
    }
    if (isPointerInside_) {
        return SelectionState::Highlighted;
    }
    return SelectionState::Normal;
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (transition_ != Transition::ColorTint || !targetGraphic_) {
        return;
    }
    Color c;
    switch (state) {
        case SelectionState::Highlighted:
            c = colors_.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors_.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors_.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors_.disabledColor;
            break;
        case SelectionState::Normal:
        default:
            c = colors_.normalColor;
            break;
    }
    // The multiplier scales alpha along with the colour: at 2, an alpha of 0.5 becomes 1.
    float m = colors_.colorMultiplier;
    c = {c.r * m, c.g * m, c.b * m, c.a * m};
    targetGraphic_->CrossFadeColor(c, instant ? 0.0f : colors_.fadeDuration, true, true);
}

void Selectable::EvaluateAndTransition(bool instant) {
    // While inactive, only the flags set by the handlers change and no tint is started.
    if (!IsActive()) {
        return;
    }
    SelectionState s = currentSelectionState();
    lastState_ = s;
    lastStateValid_ = true;
    // Update compares against this value, so it has to be stored with each evaluation, or the same
    // change would start a fade every frame.
    lastInteractable_ = IsInteractable();
    DoStateTransition(s, instant);
}

// Goes straight to the Normal tint instead of deriving a state, so it works when the object is no
// longer active and even when it isn't interactable.
void Selectable::InstantClearState() {
    isPointerInside_ = false;
    isPointerDown_ = false;
    hasSelection_ = false;
    DoStateTransition(SelectionState::Normal, true);
}

void Selectable::OnEnable() {
    // OnDisable cleared the flag, so a selection that the event system still holds is picked up
    // again here.
    if (EventSystem::current().currentSelectedGameObject() == gameObject()) {
        hasSelection_ = true;
    }
    // A press from before enabling must not leave the control looking pressed.
    isPointerDown_ = false;
    SelectionState s = currentSelectionState();
    lastState_ = s;
    lastStateValid_ = true;
    lastInteractable_ = IsInteractable();
    DoStateTransition(s, true);
}

void Selectable::OnDisable() {
    InstantClearState();
}

void Selectable::Update() {
    // Canvas groups do not announce changes; a change of what they allow shows next frame.
    bool now = IsInteractable();
    // Until a first evaluation has run there is nothing valid to compare with, so one is forced.
    if (now != lastInteractable_ || !lastStateValid_) {
        EvaluateAndTransition();
    }
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) {
        return;
    }
    // Only an interactable control takes the selection, yet the press is recorded either way.
    // Disabled outranks Pressed, so the press shows only if interaction becomes allowed while the
    // button is held.
    if (IsInteractable()) {
        EventSystem::current().SetSelectedGameObject(gameObject());
    }
    isPointerDown_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) {
        return;
    }
    // Cleared wherever the pointer is on release, and without testing interactability, so the
    // pressed flag can't stick on a control disabled during the press.
    isPointerDown_ = false;
    EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    isPointerInside_ = false;
    EvaluateAndTransition();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    EvaluateAndTransition();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    EvaluateAndTransition();
}

void Selectable::RemapReferences(const CloneMap& map) {
    map.Remap(targetGraphic_);
}

void Selectable::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    ctx.Read(fields, "interactable", interactable_);
    int t = 1;
    if (ctx.Read(fields, "transition", t)) {
        // Any number other than 0 selects ColorTint.
        transition_ = t == 0 ? Transition::None : Transition::ColorTint;
    }
    ctx.ReadRef(fields, "targetGraphic", targetGraphic_);
    // A missing or non-object entry leaves the whole colour block as it is. No tint is applied
    // here; the next transition uses the loaded colours.
    if (auto it = fields.find("colors"); it != fields.end() && it->is_object()) {
        const nlohmann::json& c = *it;
        Graphic::ReadColor(c, "normalColor", colors_.normalColor, ctx);
        Graphic::ReadColor(c, "highlightedColor", colors_.highlightedColor, ctx);
        Graphic::ReadColor(c, "pressedColor", colors_.pressedColor, ctx);
        Graphic::ReadColor(c, "selectedColor", colors_.selectedColor, ctx);
        Graphic::ReadColor(c, "disabledColor", colors_.disabledColor, ctx);
        ctx.Read(c, "colorMultiplier", colors_.colorMultiplier);
        ctx.Read(c, "fadeDuration", colors_.fadeDuration);
    }
}

}  // namespace engine
