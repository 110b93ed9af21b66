/*
 * Turns the pointer events of one object into callbacks and, in move mode, drags the object along.
 * `isNomove` chooses the mode: SetData turns moving on, while the click, press and drag setters
 * turn it off, so the last such call decides. Many callbacks exist in two forms, a plain one and
 * one that also receives `id`. There is one `id` per object, so each setter that takes an id
 * replaces it for all callbacks.
 */
#include "game/board/ItemDrags.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace {

// The usual vector equality: closer than about 1e-5.
bool NearlyEqual(engine::Vector3 a, engine::Vector3 b) {
    return (a - b).sqrMagnitude() < 9.9999994e-11f;
}

}  // namespace

// The callbacks are not copied, so a cloned item stays silent until its own handlers are set, as
// the board does for each cell.
ItemDrags::ItemDrags(const ItemDrags& other)
    : engine::Component(other),
      id(other.id),
      imgSelf(other.imgSelf),
      initPos(other.initPos),
      PosClamp(other.PosClamp),
      dragMoveOffsetY(other.dragMoveOffsetY),
      isNomove(other.isNomove) {}

void ItemDrags::Awake() {
    imgSelf = GetComponent<engine::Image>();
}

// Tries three sources in turn: the point the raycast hit, the event position converted by the root
// canvas, and, with no canvas above, the raw event position.
engine::Vector3 ItemDrags::PointerWorldPosition(const engine::PointerEventData& eventData) const {
    if (eventData.pointerCurrentRaycast.isValid()) {
        return eventData.pointerCurrentRaycast.worldPosition;
    }
    if (engine::Canvas* canvas = GetComponentInParent<engine::Canvas>()) {
        return engine::Vector3(canvas->rootCanvas()->ScreenToWorld(eventData.position));
    }
    return engine::Vector3(eventData.position);
}

void ItemDrags::OnBeginDrag(engine::PointerEventData& eventData) {
    if (BeginCallback) {
        BeginCallback(id);
    }
    // Despite its name, this callback runs when a drag begins; a press without a drag does not
    // reach it.
    if (pointerDownCallback) {
        pointerDownCallback(id, PointerWorldPosition(eventData));
    }
}

void ItemDrags::OnDrag(engine::PointerEventData& eventData) {
    // In move mode the object just follows the pointer, and none of the drag callbacks below run.
    if (!isNomove) {
        FollowPointer(eventData);
        return;
    }
    if (dragNomoveCallback) {
        dragNomoveCallback(id, PointerWorldPosition(eventData));
    }
    if (pointerEventDataDrag) {
        pointerEventDataDrag(eventData);
    }
    if (pointerEventDataDrag2) {
        pointerEventDataDrag2(id, eventData);
    }
}

void ItemDrags::FollowPointer(const engine::PointerEventData& eventData) {
    engine::Vector3 target = PointerWorldPosition(eventData);
    // A `PosClamp` of zero means no limits, and the object then takes the pointer's position in
    // full, z included.
    if (!NearlyEqual(PosClamp, engine::Vector3{})) {
        const engine::Vector3 current = transform()->position();
        // Lower bound first, then the upper bound, as the clamp of the move mode is defined.
        target.x = std::max(target.x, PosClamp.x);
        // x stays between `PosClamp.x` and `initPos.x`, y between `initPos.y` and `PosClamp.y`.
        // With `initPos` (100, 0) and `PosClamp` (-50, 80), a pointer at (120, -10) gives (100,
        // 0).
        target.x = std::min(target.x, initPos.x);
        target.y = std::max(target.y, initPos.y);
        target.y = std::min(target.y, PosClamp.y);
        target.z = current.z;
    }
    transform()->SetPosition(target);
}

void ItemDrags::OnEndDrag(engine::PointerEventData& eventData) {
    (void)eventData;
    if (endDragCallback) {
        // Reports where the object is, not where the pointer is, and does so in both modes.
        endDragCallback(id, transform()->position());
    }
}

void ItemDrags::OnPointerDown(engine::PointerEventData& eventData) {
    if (PressCallback) {
        PressCallback(true);
    }
    if (pressCallBack) {
        pressCallBack(id, true);
    }
    if (pointerEventDataDown) {
        pointerEventDataDown(eventData);
    }
    if (pointerEventDataDown2) {
        pointerEventDataDown2(id, eventData);
    }
}

// Release is reported before the click. The click callbacks run on every pointer-up, even one that
// ends a drag, so a handler that wants only clean taps has to tell them apart itself.
void ItemDrags::OnPointerUp(engine::PointerEventData& eventData) {
    if (PressCallback) {
        PressCallback(false);
    }
    if (pressCallBack) {
        pressCallBack(id, false);
    }
    const engine::Vector3 world = PointerWorldPosition(eventData);
    if (clickCallback) {
        clickCallback(world);
    }
    if (clickCallBack) {
        clickCallBack(id, world);
    }
    if (pointerUpCallback) {
        pointerUpCallback(id, world);
    }
    if (pointerEventDataUp) {
        pointerEventDataUp(eventData);
    }
}

void ItemDrags::SetData(int _id, IdCallback beginCallback, IdPosCallback callback, float _dragMoveOffsetY) {
    id = _id;
    BeginCallback = std::move(beginCallback);
    endDragCallback = std::move(callback);
    dragMoveOffsetY = _dragMoveOffsetY;
    // Records the present place as the start, which InitPos returns to and the clamp uses, so
    // position the object before calling SetData.
    initPos = transform()->localPosition();
    isNomove = false;
}

void ItemDrags::SetPointerDown(int _id, IdPosCallback pointerDown) {
    pointerDownCallback = std::move(pointerDown);
    id = _id;
}

// Leaves the mode alone, unlike SetPointerDownNoMove.
void ItemDrags::SetPointerDown(EventCallback pointerDownCallback_) {
    pointerEventDataDown = std::move(pointerDownCallback_);
}

void ItemDrags::SetPointerDownNoMove(EventCallback pointerDownCallback_) {
    pointerEventDataDown = std::move(pointerDownCallback_);
    isNomove = true;
}

void ItemDrags::SetPointerDownNoMove(int _id, IdEventCallback pointerDownCallback_) {
    pointerEventDataDown2 = std::move(pointerDownCallback_);
    id = _id;
    isNomove = true;
}

void ItemDrags::SetDragNoMove(int _id, IdPosCallback DragCallback) {
    dragNomoveCallback = std::move(DragCallback);
    id = _id;
    isNomove = true;
}

void ItemDrags::SetDrag(EventCallback dragCallback) {
    pointerEventDataDrag = std::move(dragCallback);
    // Needed for the callback to run at all, since OnDrag calls it only when `isNomove` is set.
    isNomove = true;
}

void ItemDrags::SetDrag(int Id, IdEventCallback dragCallback) {
    pointerEventDataDrag2 = std::move(dragCallback);
    id = Id;
    isNomove = true;
}

// Neither form of SetPointerUp changes the mode, so both also work with an object that moves.
void ItemDrags::SetPointerUp(EventCallback pointerUp) {
    pointerEventDataUp = std::move(pointerUp);
}

void ItemDrags::SetPointerUp(int _id, IdPosCallback pointerUpCallback_) {
    pointerUpCallback = std::move(pointerUpCallback_);
    id = _id;
}

void ItemDrags::SetClick(PosCallback callback) {
    clickCallback = std::move(callback);
    isNomove = true;
}

void ItemDrags::SetClick(int _id, IdPosCallback callback) {
    clickCallBack = std::move(callback);
    id = _id;
    isNomove = true;
}

// The callback gets true on press and false on release.
void ItemDrags::SetPress(BoolCallback PointerDown) {
    PressCallback = std::move(PointerDown);
    isNomove = true;
}

void ItemDrags::SetPress(int _id, IdBoolCallback callback) {
    pressCallBack = std::move(callback);
    id = _id;
    isNomove = true;
}

void ItemDrags::InitPos() {
    transform()->SetLocalPosition(initPos);
}

void ItemDrags::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    ctx.Read(fields, "id", id);
    ctx.Read(fields, "dragMoveOffsetY", dragMoveOffsetY);
    ctx.Read(fields, "isNomove", isNomove);
    // `initPos` is not a template field; SetData takes it from the object's position.
    ctx.Read(fields, "PosClamp", PosClamp);
}

void ItemDrags::RemapReferences(const engine::CloneMap& map) {
    map.Remap(imgSelf);
}
