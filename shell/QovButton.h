#pragma once

#include "engine/core/Routine.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

// A debounced button: a click fires only when at least 重复触碰间隔 seconds of real time have
// passed since the last fired click (and since start-up for the first), and with 只能触碰一次
// only the very first press counts at all.
//
// Template fields (besides the selectable's): "只能触碰一次" (bool), "重复触碰间隔" (seconds).
class QovButton : public engine::Selectable,
                  public engine::IPointerClickHandler,
                  public engine::ISubmitHandler {
public:
    QovButton() = default;
    QovButton(const QovButton& other);

    engine::UIEvent<>& onClick() { return m_OnClick; }
    void SetOnClick(engine::UIEvent<> event) { m_OnClick = std::move(event); }

    // The click logic: active, interactable, first press (when only one counts), interval.
    void Press();

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnSubmit(engine::BaseEventData& eventData) override;

    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;

    // Fire only once.
    bool 只能触碰一次 = false;
    // The least time between two fired clicks, in seconds.
    float 重复触碰间隔 = 0;
    engine::UIEvent<> m_OnClick;
    // Real time since start-up of the last fired click.
    float curTime = 0;
    // No press has been taken yet.
    bool isFirst = true;

private:
    // Holds the pressed look for the fade duration after a submit, then shows the current state.
    engine::Routine OnFinishSubmit();
};
