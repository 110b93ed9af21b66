/*
 * Turns mouse, touch and Return key input into events on the objects under the pointer or
 * selected. Process runs the steps in order: the selected object's update, then touches or the
 * mouse, then submit. Each pointer has a record in `pointers_` that lasts between frames;
 * ProcessPointer raycasts into it, and ProcessPress, HandleEnterExit and ProcessDrag compare it
 * with the earlier state to decide which events to send. Handlers may destroy objects, so the
 * record holds them as Refs that are read again after calls.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Input.h"

namespace engine {

namespace {

// Measured from press to press; a gap of exactly this length no longer counts.
constexpr double kDoubleClickSeconds = 0.3;

// The nearest object that is `a` or a parent of it and also `b` or a parent of b.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    // Null means no shared ancestor, which makes HandleEnterExit go all the way to the root.
    if (a == nullptr || b == nullptr) {
        return nullptr;
    }
    for (Transform* t = a->transform(); t != nullptr; t = t->parent()) {
        if (b->transform()->IsChildOf(t)) {
            return t->gameObject();
        }
    }
    return nullptr;
}

}  // namespace

EventSystem& EventSystem::current() {
    static EventSystem system;
    return system;
}

void EventSystem::SetEnabled(bool value) {
    // Acts only on the change from enabled to disabled; the selection stays as it is.
    if (enabled_ && !value) {
        // Pointers held while the system stops would never see their release.
        for (auto& [id, data] : pointers_) {
            ReleasePointer(*data, nullptr);
            HandleEnterExit(*data, nullptr);
        }
        pointers_.clear();
    }
    enabled_ = value;
}

// Forgets the pointers and the selection without sending up, exit or deselect events.
void EventSystem::Reset() {
    pointers_.clear();
    selected_.reset();
    touchesSeen_ = false;
}

// Creates the record on first use. It lives behind a unique_ptr, so the reference stays good while
// other ids are added, until this id is erased.
PointerEventData& EventSystem::Data(int id) {
    auto& slot = pointers_[id];
    if (!slot) {
        slot = std::make_unique<PointerEventData>();
        slot->pointerId = id;
    }
    return *slot;
}

// Unlike Data, this never creates a record: an id not seen yet gives null.
const PointerEventData* EventSystem::GetPointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : it->second.get();
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screen) const {
    std::vector<RaycastResult> hits;
    // Read in place: nothing below changes the hierarchy or the picture.
    const std::vector<CanvasDrawEntry>& entries = CanvasWalker::Collect();
    // From the back, as what is drawn last lies on top: hits.front() is the frontmost graphic. The
    // cheap flag, clip and rect tests come before the graphic's own Raycast.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        Graphic* g = it->graphic;
        if (!g->raycastTarget() || !g->isActiveAndEnabled()) {
            continue;
        }
        Vector2 world = it->canvas->ScreenToWorld(screen);
        if (it->clipped && !it->clip.Contains(world)) {
            continue;
        }
        RectTransform* rt = g->rectTransform();
        if (rt == nullptr) {
            continue;
        }
        // In the graphic's local space a plain rect test is enough, even if the object is moved or
        // scaled.
        Vector3 local = rt->InverseTransformPoint(Vector3{world.x, world.y, 0.0f});
        if (!rt->rect().Contains(local.xy())) {
            continue;
        }
        if (!g->Raycast(screen, nullptr)) {
            continue;
        }
        RaycastResult r;
        r.gameObject = Ref<GameObject>(g->gameObject());
        r.graphic = Ref<Graphic>(g);
        r.worldPosition = {world.x, world.y, 0.0f};
        r.screenPosition = screen;
        r.depth = g->depth();
        r.sortingOrder = it->sortingOrder;
        // Counts from the front, so 0 is the topmost hit.
        r.index = static_cast<int>(hits.size());
        hits.push_back(std::move(r));
    }
    return hits;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* d = GetPointerData(pointerId);
    return d != nullptr && d->pointerEnter.get() != nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    // Selecting the same object again sends nothing, and neither does clearing an empty selection.
    if (selected_.get() == go) {
        return;
    }
    BaseEventData data;
    // The old object hears OnDeselect while it is still the selected one; the new one is stored
    // before its OnSelect.
    if (GameObject* old = selected_.get()) {
        ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    }
    selected_ = Ref<GameObject>(go);
    if (go != nullptr) {
        ExecuteEvents::Execute<ISelectHandler>(go, [&](ISelectHandler& h) { h.OnSelect(data); });
    }
}

void EventSystem::Process() {
    if (!enabled_) {
        return;
    }
    // A selected text field that took this frame's keys (Return ending the edit) keeps the
    // same keys from submitting it again.
    bool keysUsed = false;
    if (GameObject* sel = selected_.get()) {
        BaseEventData data;
        ExecuteEvents::Execute<IUpdateSelectedHandler>(
            sel, [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
        keysUsed = data.used();
    }
    // `touchesSeen_` brings one more call in the frame after the last touch, which sets it back to
    // false.
    if (Input::touchCount() > 0 || touchesSeen_) {
        ProcessTouches();
    }
    // The mouse rests while there are touches, so one finger can't also act as a mouse button.
    if (Input::touchCount() == 0) {
        ProcessMouse();
    }
    if (!keysUsed) {
        ProcessSelectionKeys();
    }
}

void EventSystem::ProcessSelectionKeys() {
    // Read again after the pointers ran, so Return goes to an object selected by this frame's
    // press.
    GameObject* sel = selected_.get();
    if (sel == nullptr) {
        return;
    }
    if (Input::GetKeyDown(KeyCode::Return)) {
        BaseEventData data;
        ExecuteEvents::Execute<ISubmitHandler>(sel, [&](ISubmitHandler& h) { h.OnSubmit(data); });
    }
}

void EventSystem::ProcessMouse() {
    if (!Input::mousePresent()) {
        return;
    }
    Vector2 pos = Input::mousePosition().xy();
    // Left, right and middle buttons are three pointers sharing one position; the left one also
    // carries hover and scroll.
    for (int b = 0; b < 3; ++b) {
        // Buttons 0, 1 and 2 get the ids -1, -2 and -3, apart from finger ids of zero and up.
        PointerEventData& d = Data(-1 - b);
        d.button = static_cast<PointerEventData::InputButton>(b);
        bool pressed = Input::GetMouseButtonDown(b);
        bool released = Input::GetMouseButtonUp(b);
        // An idle right or middle button only follows the position, which saves a raycast and
        // keeps it from sending hover events.
        if (b > 0 && !pressed && !released && d.pointerPress.get() == nullptr &&
            d.pointerDrag.get() == nullptr) {
            d.position = pos;
            continue;
        }
        ProcessPointer(d, pos, pressed, released, false);
    }
    PointerEventData& left = Data(-1);
    Vector2 scroll = Input::mouseScrollDelta();
    // Runs after the left pointer's update, so the hit is this frame's. The delta is set just for
    // the call and cleared again.
    if (scroll.sqrMagnitude() > 0.0f) {
        left.scrollDelta = scroll;
        GameObject* over = left.pointerCurrentRaycast.gameObject.get();
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(over, [&](IScrollHandler& h) { h.OnScroll(left); });
        left.scrollDelta = {};
    }
}

void EventSystem::ProcessTouches() {
    const auto& touches = Input::touches();
    touchesSeen_ = !touches.empty();
    for (const Input::Touch& t : touches) {
        PointerEventData& d = Data(t.fingerId);
        d.button = PointerEventData::InputButton::Left;
        ProcessPointer(d, t.position, t.pressedThisFrame, t.releasedThisFrame, true);
        // Ends the record, so `d` must not be used after this. A later touch with the same id
        // starts afresh, click count included.
        if (t.releasedThisFrame) {
            pointers_.erase(t.fingerId);
        }
    }
}

void EventSystem::ProcessPointer(PointerEventData& d, Vector2 position, bool pressed, bool released,
                                 bool isTouch) {
    d.Reset();
    // Taken before the position is overwritten: from (100, 200) to (110, 195) gives (10, -5).
    d.delta = position - d.position;
    d.position = position;
    std::vector<RaycastResult> hits = RaycastAll(position);
    if (hits.empty()) {
        d.pointerCurrentRaycast.Clear();
        d.pointerCurrentRaycast.screenPosition = position;
    } else {
        d.pointerCurrentRaycast = hits.front();
    }
    // The press comes first, as it picks the drag target that ProcessDrag reads. In the frame of a
    // release there is no drag step; ProcessPress settles the hover itself.
    ProcessPress(d, pressed, released, isTouch);
    if (!released) {
        // A touch hovers only while it is down; the mouse always does.
        if (!isTouch || d.pointerPress.get() != nullptr || d.pointerDrag.get() != nullptr ||
            d.eligibleForClick) {
            HandleEnterExit(d, d.pointerCurrentRaycast.gameObject.get());
        }
        ProcessDrag(d);
    }
}

// Press and release can both be set in one frame; the press is handled first, so a quick tap gets
// its down, up and click.
void EventSystem::ProcessPress(PointerEventData& d, bool pressed, bool released, bool isTouch) {
    GameObject* over = d.pointerCurrentRaycast.gameObject.get();
    if (pressed) {
        d.eligibleForClick = true;
        d.delta = {};
        d.dragging = false;
        d.useDragThreshold = true;
        d.pressPosition = d.position;
        d.pointerPressRaycast = d.pointerCurrentRaycast;

        // A press elsewhere moves the selection to what was pressed (or clears it).
        if (d.button == PointerEventData::InputButton::Left) {
            SetSelectedGameObject(ExecuteEvents::GetEventHandler<ISelectHandler>(over));
        }
        // Sends enter before down, which matters for a touch, as it has not hovered before.
        if (d.pointerEnter.get() != over) {
            HandleEnterExit(d, over);
        }

        GameObject* pressTarget = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
            over, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
        // An object that handles clicks but not downs still becomes the press target, or it could
        // never be clicked.
        if (pressTarget == nullptr) {
            pressTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        }
        // Presses on one target at 1.0, 1.2 and 1.6 seconds count 1, 2 and 1: 0.2 is under the
        // limit, 0.4 is not. Unscaled time keeps this independent of the time scale.
        double now = Time::unscaledTime();
        if (pressTarget != nullptr && pressTarget == d.lastPress.get() &&
            now - d.clickTime < kDoubleClickSeconds) {
            ++d.clickCount;
        } else {
            d.clickCount = 1;
        }
        d.clickTime = now;
        d.pointerPress = Ref<GameObject>(pressTarget);
        d.rawPointerPress = Ref<GameObject>(over);
        d.lastPress = Ref<GameObject>(pressTarget);

        // Looked up apart from the press target, so a button inside a scrolling list can take the
        // press while the list takes the drag.
        GameObject* dragTarget = ExecuteEvents::GetEventHandler<IDragHandler>(over);
        d.pointerDrag = Ref<GameObject>(dragTarget);
        if (dragTarget != nullptr) {
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                dragTarget, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
        }
    }
    if (released) {
        ReleasePointer(d, over);
        if (isTouch) {
            HandleEnterExit(d, nullptr);
        } else if (d.pointerEnter.get() != over) {
            HandleEnterExit(d, over);
        }
    }
}

// Sends up, then click, then end drag, and clears the press. `over` is what lies under the pointer
// at the release.
void EventSystem::ReleasePointer(PointerEventData& d, GameObject* over) {
    if (GameObject* press = d.pointerPress.get()) {
        ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    }
    GameObject* clickTarget = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // Read again, as the up handler may have destroyed the object.
    GameObject* press = d.pointerPress.get();
    if (press != nullptr && press == clickTarget && d.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(press,
                                                     [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    // Only a drag that really began gets an end.
    if (GameObject* drag = d.pointerDrag.get(); drag != nullptr && d.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    // `lastPress`, `clickTime` and `clickCount` are kept, since the next press needs them to
    // detect a double click.
    d.eligibleForClick = false;
    d.pointerPress.reset();
    d.rawPointerPress.reset();
    d.dragging = false;
    d.pointerDrag.reset();
}

void EventSystem::ProcessDrag(PointerEventData& d) {
    GameObject* drag = d.pointerDrag.get();
    if (drag == nullptr || !d.IsPointerMoving()) {
        return;
    }
    if (!d.dragging) {
        Vector2 moved = d.pressPosition - d.position;
        float threshold = static_cast<float>(dragThreshold_);
        // Compares squares to avoid a root: with a threshold of 10, a move of (6, 8) gives 100 and
        // starts the drag. The distance is from the press position, so slow movement adds up over
        // frames.
        if (!d.useDragThreshold || moved.sqrMagnitude() >= threshold * threshold) {
            ExecuteEvents::Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            // Set after the call, so OnBeginDrag still sees `dragging` as false.
            d.dragging = true;
        }
    }
    if (d.dragging) {
        // Once dragging, a press taken by another object is over: it gets its up now, no click.
        if (GameObject* press = d.pointerPress.get(); press != nullptr && press != drag) {
            ExecuteEvents::Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            d.pointerPress.reset();
            d.rawPointerPress.reset();
        }
        // Read again, as the begin or up handler may have destroyed the target. If press and drag
        // are the same object, the press stays and a click can still follow.
        if ((drag = d.pointerDrag.get()) != nullptr) {
            ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
        }
    }
}

// Sends exits from the old object upwards, then enters from the new one upwards, both stopping
// below their common ancestor. Moving between two buttons of a panel exits one and enters the
// other, and the panel hears nothing.
void EventSystem::HandleEnterExit(PointerEventData& d, GameObject* newEnter) {
    GameObject* oldEnter = d.pointerEnter.get();
    // A null `oldEnter` can also mean that the hovered object died; its ancestors are still in
    // `hovered` and get their exit here, before the new chain is entered up to the root.
    if (newEnter == nullptr || oldEnter == nullptr) {
        // Leave everything hovered so far (objects that died are skipped).
        for (const Ref<GameObject>& h : d.hovered) {
            if (GameObject* go = h.get()) {
                ExecuteEvents::Execute<IPointerExitHandler>(
                    go, [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
            }
        }
        d.hovered.clear();
        if (newEnter == nullptr) {
            d.pointerEnter.reset();
            return;
        }
    }
    if (oldEnter == newEnter && oldEnter != nullptr) {
        return;
    }
    GameObject* common = CommonRoot(oldEnter, newEnter);
    if (oldEnter != nullptr) {
        for (Transform* t = oldEnter->transform(); t != nullptr; t = t->parent()) {
            GameObject* go = t->gameObject();
            if (go == common) {
                break;
            }
            ExecuteEvents::Execute<IPointerExitHandler>(go,
                                                        [&](IPointerExitHandler& x) { x.OnPointerExit(d); });
            // Also drops references to objects that have died.
            std::erase_if(d.hovered, [go](const Ref<GameObject>& r) { return r.get() == go || !r; });
        }
    }
    // Stored before the enter calls, so handlers already see the new object as the hovered one.
    d.pointerEnter = Ref<GameObject>(newEnter);
    for (Transform* t = newEnter->transform(); t != nullptr; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (go == common) {
            break;
        }
        ExecuteEvents::Execute<IPointerEnterHandler>(go,
                                                     [&](IPointerEnterHandler& x) { x.OnPointerEnter(d); });
        d.hovered.push_back(Ref<GameObject>(go));
    }
}

}  // namespace engine
