#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

// The pointer system: once per frame it reads the mouse and the touches from Input, casts a ray
// through each pointer into the canvases (front to back, see CanvasWalker and Graphic::Raycast)
// and sends the events to handler components (EventInterfaces.h):
// - enter / exit as the pointer moves between objects (to each object between the old and the
//   new one and their common parent);
// - on press: down to the first object up from the hit with a down handler (else the press goes
//   to the first click handler), potential drag to the first drag handler;
// - while pressed and moving: begin drag once the pointer has left the press point by the drag
//   threshold, then drag every frame it moves. Drag, end drag and up go to the objects that took
//   the press, wherever the pointer is now;
// - on release: up, click when the release is over the object that took the press (and no drag
//   moved the press away), end drag;
// - scroll to the first scroll handler under the mouse; submit (Return) to the selected object.
// With touches on the screen the mouse is ignored.
class EventSystem {
public:
    static EventSystem& current();

    // Pixels the pointer must move from the press before a drag begins.
    int pixelDragThreshold() const { return dragThreshold_; }
    void SetPixelDragThreshold(int pixels) { dragThreshold_ = pixels < 0 ? 0 : pixels; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);

    // Runs the frame's input (the UI host calls it in the frame's input step).
    void Process();

    // Hits under a screen point, front first (only the front one takes events).
    std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
    // Whether the pointer is over a UI object (the mouse: -1).
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // The pointer's state; null when it is not tracked.
    const PointerEventData* GetPointerData(int pointerId) const;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);

    // Drops every tracked pointer without sending events (a new scene, tests).
    void Reset();

private:
    PointerEventData& Data(int id);
    void ProcessMouse();
    void ProcessTouches();
    void ProcessPointer(PointerEventData& data, Vector2 position, bool pressed, bool released, bool isTouch);
    void ProcessPress(PointerEventData& data, bool pressed, bool released, bool isTouch);
    void ProcessDrag(PointerEventData& data);
    void HandleEnterExit(PointerEventData& data, GameObject* newEnter);
    void ReleasePointer(PointerEventData& data, GameObject* over);
    void ProcessSelectionKeys();

    std::map<int, std::unique_ptr<PointerEventData>> pointers_;
    Ref<GameObject> selected_;
    int dragThreshold_ = 10;
    bool enabled_ = true;
    bool touchesSeen_ = false;
};

}  // namespace engine
