/*
 * Hands a game object's pointer and drag events to std::function delegates that outside code sets
 * on the listener. Get supplies the listener, the event overrides pass their data to Relay, and
 * Relay calls the matching delegate if one is set. A click takes one step more: the process-wide
 * filter is asked first.
 */
#include "shell/UGUIEventListener.h"

namespace {

void Relay(const UGUIEventListener::Delegate& delegate, engine::PointerEventData& eventData) {
    if (delegate) {
        delegate(eventData);
    }
}

}  // namespace

UGUIEventListener* UGUIEventListener::Get(engine::GameObject* obj) {
    if (obj == nullptr) {
        return nullptr;
    }
    if (auto* listener = obj->GetComponent<UGUIEventListener>()) {
        return listener;
    }
    return obj->AddComponent<UGUIEventListener>();
}

UGUIEventListener::ClickFilter& UGUIEventListener::ClickListenerHandle() {
    // A function-local static is built on the first call; returning it by reference lets a caller
    // assign the filter for all listeners at once.
    static ClickFilter filter;
    return filter;
}

void UGUIEventListener::OnPointerClick(engine::PointerEventData& eventData) {
    const ClickFilter& filter = ClickListenerHandle();
    // Calling an empty std::function throws, so emptiness is tested first; with no filter the
    // click goes straight on to onClick.
    if (filter && !filter(eventData)) {
        return;
    }
    Relay(onClick, eventData);
}

void UGUIEventListener::OnPointerDown(engine::PointerEventData& eventData) {
    Relay(onDown, eventData);
}
void UGUIEventListener::OnPointerEnter(engine::PointerEventData& eventData) {
    Relay(onEnter, eventData);
}
void UGUIEventListener::OnPointerExit(engine::PointerEventData& eventData) {
    Relay(onExit, eventData);
}
void UGUIEventListener::OnPointerUp(engine::PointerEventData& eventData) {
    Relay(onUp, eventData);
}
void UGUIEventListener::OnBeginDrag(engine::PointerEventData& eventData) {
    Relay(onStartDrag, eventData);
}
void UGUIEventListener::OnDrag(engine::PointerEventData& eventData) {
    Relay(onDrag, eventData);
}
void UGUIEventListener::OnEndDrag(engine::PointerEventData& eventData) {
    Relay(onEndDrag, eventData);
}

void UGUIEventListener::SetEventNil() {
    onClick = nullptr;
}

engine::RoutineHandle UGUIEventListener::StartRoutine(engine::Routine routine) {
    return StartCoroutine(std::move(routine));
}
