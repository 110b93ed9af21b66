#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Input.h"

namespace engine {

// Key, mouse-button and touch state of the current frame, as the game reads it. Positions are
// screen pixels from the bottom-left corner, y up. The UI host feeds the platform's events in at
// the start of every frame (Apply), after BeginFrame cleared the per-frame flags.
class Input {
public:
    enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };
    struct Touch {
        int fingerId = 0;
        Vector2 position{};
        Vector2 deltaPosition{};
        TouchPhase phase = TouchPhase::Began;
        bool pressedThisFrame = false;
        bool releasedThisFrame = false;
    };

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();

    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    static bool mousePresent();

    // Touches on the screen this frame, including those that ended in it. With multi-touch off
    // only the first finger counts until it lifts.
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool value);

    // Text typed during this frame (UTF-8).
    static const std::string& inputString();

    // Frame protocol of the host: BeginFrame, then Apply for each event of the frame.
    static void BeginFrame();
    // `screenHeight` turns the event's top-down pixel rows into bottom-up positions.
    static void Apply(const InputEvent& event, int screenHeight);
    // Lets go of everything (focus loss, tests).
    static void Reset();
};

}  // namespace engine
