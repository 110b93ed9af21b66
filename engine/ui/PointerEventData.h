#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class Graphic;

// What a pointer ray hit: the object, where (in the canvas's world space, see Canvas), and its
// place in the drawing order.
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<Graphic> graphic;
    Vector3 worldPosition{};
    Vector2 screenPosition{};
    int depth = -1;
    int sortingOrder = 0;
    int index = 0;  // place among the hits of one ray, front first
    bool isValid() const { return gameObject.get() != nullptr; }
    void Clear() { *this = RaycastResult{}; }
};

class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }

private:
    bool used_ = false;
};

// One pointer (the mouse, or a finger) as the event system tracks it. Screen positions are pixels
// from the bottom-left corner, y up.
class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };

    // -1, -2, -3: the mouse's left, right and middle buttons; 0 and up: finger ids.
    int pointerId = -1;
    InputButton button = InputButton::Left;
    Vector2 position{};
    Vector2 delta{};  // movement since the last frame
    Vector2 pressPosition{};
    Vector2 scrollDelta{};

    // The hit under the pointer now, and the one when it was pressed.
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    Ref<GameObject> pointerEnter;     // the object the pointer is over (enter sent)
    Ref<GameObject> pointerPress;     // the object that took the press (down or click handler)
    Ref<GameObject> rawPointerPress;  // the object hit by the press, handler or not
    Ref<GameObject> pointerDrag;      // the object receiving the drag
    Ref<GameObject> lastPress;
    std::vector<Ref<GameObject>> hovered;

    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0.0;
    const Camera* pressEventCamera = nullptr;  // overlay canvases: none
    const Camera* enterEventCamera = nullptr;

    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
    bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }
};

}  // namespace engine
