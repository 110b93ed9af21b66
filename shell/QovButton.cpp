/*
 * Pointer clicks and submits both end in Press, which drops a press while the button is inactive
 * or not interactable, then applies the one-press rule and last the interval. A submit has no
 * pointer to hold the pressed look, so OnSubmit sets it and starts a coroutine that ends it.
 */
#include "shell/QovButton.h"

#include "engine/core/Template.h"
#include "engine/core/Time.h"

// A copy keeps the settings; its listeners and press history are its own.
QovButton::QovButton(const QovButton& other)
    : engine::Selectable(other), 只能触碰一次(other.只能触碰一次), 重复触碰间隔(other.重复触碰间隔) {}

void QovButton::Press() {
    if (!IsActive() || !IsInteractable()) {
        return;
    }
    if (只能触碰一次) {
        if (!isFirst) {
            return;
        }
        isFirst = false;  // taken whether or not it fires below
    }
    const auto now = static_cast<float>(engine::Time::realtimeSinceStartup());
    // With an interval of 0.5 and a last fire at 10.0, a press at 10.25 is dropped without moving
    // curTime, so one at 10.5 fires.
    if (now - curTime >= 重复触碰间隔) {
        curTime = now;
        m_OnClick.Invoke();
    }
}

void QovButton::OnPointerClick(engine::PointerEventData& eventData) {
    if (eventData.button != engine::PointerEventData::InputButton::Left) {
        return;
    }
    Press();
}

void QovButton::OnSubmit(engine::BaseEventData& eventData) {
    (void)eventData;
    Press();
    // Tested again because a listener run by Press may have switched the button off.
    if (!IsActive() || !IsInteractable()) {
        return;
    }
    DoStateTransition(SelectionState::Pressed, false);
    StartCoroutine(OnFinishSubmit());
}

engine::Routine QovButton::OnFinishSubmit() {
    const float fade = colors().fadeDuration;
    float elapsed = 0;
    while (elapsed < fade) {
        elapsed += engine::Time::unscaledDeltaTime();
        co_await engine::NextFrame{};
    }
    // The state is read after the wait, so a change during the fade is what shows.
    DoStateTransition(currentSelectionState(), false);
}

void QovButton::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    engine::Selectable::Deserialize(fields, ctx);
    ctx.Read(fields, "只能触碰一次", 只能触碰一次);
    ctx.Read(fields, "重复触碰间隔", 重复触碰间隔);
}
