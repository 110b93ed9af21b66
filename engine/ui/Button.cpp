/*
 * Left clicks and submits both go through one check of the button's state before the listeners
 * run; a submit then holds a timed pressed look.
 */
#include "engine/ui/Button.h"

#include "engine/core/Time.h"

namespace engine {

void Button::Press() {
    if (!IsActive() || !IsInteractable()) {
        return;
    }
    onClick_.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) {
        return;
    }
    Press();
}

void Button::OnSubmit(BaseEventData&) {
    Press();
    // Listeners ran inside Press and may have switched this button off, so its state is asked
    // again.
    if (!IsActive() || !IsInteractable()) {
        return;
    }
    DoStateTransition(SelectionState::Pressed, false);
    StartCoroutine(FinishSubmit());
}

Routine Button::FinishSubmit() {
    float fade = colors().fadeDuration;
    float elapsed = 0.0f;
    while (elapsed < fade) {
        elapsed += Time::unscaledDeltaTime();
        co_await NextFrame{};
    }
    DoStateTransition(currentSelectionState(), false);
}

}  // namespace engine
