#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/EventInterfaces.h"

// Relays the pointer and drag events of its object to delegates, so code can listen to any
// object without a component of its own. One global filter may veto every click relay.
class UGUIEventListener : public engine::Component,
                          public engine::IPointerClickHandler,
                          public engine::IPointerDownHandler,
                          public engine::IPointerEnterHandler,
                          public engine::IPointerExitHandler,
                          public engine::IPointerUpHandler,
                          public engine::IBeginDragHandler,
                          public engine::IDragHandler,
                          public engine::IEndDragHandler {
public:
    using Delegate = std::function<void(engine::PointerEventData&)>;
    using ClickFilter = std::function<bool(engine::PointerEventData&)>;

    UGUIEventListener() = default;
    // A copy relays nothing until its delegates are set.
    UGUIEventListener(const UGUIEventListener& other) : engine::Component(other) {}

    // The listener on `obj`, added when it has none.
    static UGUIEventListener* Get(engine::GameObject* obj);

    // Shared by every listener: when set and answering false, a click is not relayed.
    static ClickFilter& ClickListenerHandle();

    void OnPointerClick(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    // Clears onClick only.
    void SetEventNil();
    // Starts a timed routine on this component.
    engine::RoutineHandle StartRoutine(engine::Routine routine);

    Delegate onClick;
    Delegate onDown;
    Delegate onEnter;
    Delegate onExit;
    Delegate onUp;
    // Kept for callers that set them; no event reaches them.
    Delegate onSelect;
    Delegate onUpdateSelect;
    Delegate onStartDrag;
    Delegate onDrag;
    Delegate onEndDrag;
};
