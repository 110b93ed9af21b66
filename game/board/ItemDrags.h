#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Image.h"

// Hands a grid cell's pointer events to callbacks (the board's press, drag and release), or,
// in move mode, lets the object follow the pointer. Each relay runs only when set.
//
// Template fields: "id", "dragMoveOffsetY", "isNomove", "PosClamp".
class ItemDrags : public engine::Component,
                  public engine::IBeginDragHandler,
                  public engine::IDragHandler,
                  public engine::IEndDragHandler,
                  public engine::IPointerDownHandler,
                  public engine::IPointerUpHandler {
public:
    using IdCallback = std::function<void(int)>;
    using IdPosCallback = std::function<void(int, engine::Vector3)>;
    using PosCallback = std::function<void(engine::Vector3)>;
    using EventCallback = std::function<void(engine::PointerEventData&)>;
    using IdEventCallback = std::function<void(int, engine::PointerEventData&)>;
    using BoolCallback = std::function<void(bool)>;
    using IdBoolCallback = std::function<void(int, bool)>;

    ItemDrags() = default;
    // A copy (a cloned cell) starts without callbacks: they belong to whoever set them up.
    ItemDrags(const ItemDrags& other);

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    // Move mode with a begin and an end callback; remembers the local position for InitPos.
    void SetData(int id, IdCallback beginCallback, IdPosCallback callback, float _dragMoveOffsetY);
    void SetPointerDown(int id, IdPosCallback pointerDown);
    void SetPointerDown(EventCallback pointerDownCallback);
    void SetPointerDownNoMove(EventCallback pointerDownCallback);
    void SetPointerDownNoMove(int id, IdEventCallback pointerDownCallback);
    void SetDragNoMove(int id, IdPosCallback DragCallback);
    void SetDrag(EventCallback dragCallback);
    void SetDrag(int Id, IdEventCallback dragCallback);
    void SetPointerUp(EventCallback pointerUp);
    void SetPointerUp(int id, IdPosCallback pointerUpCallback);
    void SetClick(PosCallback callback);
    void SetClick(int id, IdPosCallback callback);
    void SetPress(BoolCallback PointerDown);
    void SetPress(int id, IdBoolCallback callback);
    void SetClamp(engine::Vector3 target) { PosClamp = target; }
    void SetMove() { isNomove = false; }
    void SetNoMove() { isNomove = true; }
    // Moves the object back to where it was when SetData ran.
    void InitPos();

    // The pointer's world position: the hit under it, else its screen point on the object's canvas.
    engine::Vector3 PointerWorldPosition(const engine::PointerEventData& eventData) const;

    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

    int id = 0;
    engine::Ref<engine::Image> imgSelf;
    IdCallback BeginCallback;
    IdPosCallback dragNomoveCallback;
    IdPosCallback endDragCallback;
    IdPosCallback pointerDownCallback;
    IdPosCallback pointerUpCallback;
    EventCallback pointerEventDataDown;
    IdEventCallback pointerEventDataDown2;
    EventCallback pointerEventDataUp;
    EventCallback pointerEventDataDrag;
    IdEventCallback pointerEventDataDrag2;
    BoolCallback PressCallback;
    IdBoolCallback pressCallBack;
    PosCallback clickCallback;
    IdPosCallback clickCallBack;
    engine::Vector3 initPos{};
    engine::Vector3 PosClamp{};
    float dragMoveOffsetY = 200.0f;
    bool isNomove = false;

protected:
    void Awake() override;

private:
    void FollowPointer(const engine::PointerEventData& eventData);
};
