#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/core/Math.h"

namespace engine {

// Keys by platform-neutral code. Printable keys use their lower-case ASCII value.
enum class KeyCode : std::int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,
    Space = 32,
    Alpha0 = '0',
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    A = 'a',
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Delete = 127,
    UpArrow = 273,
    DownArrow,
    RightArrow,
    LeftArrow,
    Insert,
    Home,
    End,
    PageUp,
    PageDown,
    F1 = 282,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    RightShift = 303,
    LeftShift,
    RightControl,
    LeftControl,
    RightAlt,
    LeftAlt,
    Back = 400,  // the phone's back key
    Unknown = 999,
};

enum class MouseButton : int { Left = 0, Right = 1, Middle = 2 };

// One input or window event, in target pixels (origin top-left, y down).
struct InputEvent {
    enum class Type {
        MouseDown,
        MouseUp,
        MouseMove,
        FingerDown,
        FingerUp,
        FingerMove,
        Wheel,
        KeyDown,
        KeyUp,
        TextInput,
        WindowResized,
        FocusGained,
        FocusLost,
        Quit,
    };

    Type type = Type::Quit;
    Vector2 position;  // mouse and finger events
    int button = 0;    // MouseDown/MouseUp: MouseButton value
    std::int64_t fingerId = 0;
    Vector2 wheel;  // Wheel: x right, y away from the user
    KeyCode key = KeyCode::None;
    bool repeat = false;  // KeyDown from key repeat
    std::string text;     // TextInput: UTF-8
    int width = 0;        // WindowResized: the new target size
    int height = 0;
};

// Current state of keys, mouse buttons and touches, kept up to date from events.
class InputState {
public:
    void Apply(const InputEvent& e);

    bool IsKeyDown(KeyCode key) const { return keys_.count(key) != 0; }
    bool IsMouseButtonDown(MouseButton button) const { return buttons_.count(static_cast<int>(button)) != 0; }
    Vector2 mousePosition() const { return mouse_; }
    // Fingers on the screen and where they are, by id.
    const std::map<std::int64_t, Vector2>& touches() const { return touches_; }
    bool hasFocus() const { return focus_; }

    // Lets go of every key, button and touch (focus loss: their up events may never come).
    void ReleaseAll();

private:
    std::set<KeyCode> keys_;
    std::set<int> buttons_;
    std::map<std::int64_t, Vector2> touches_;
    Vector2 mouse_;
    bool focus_ = true;
};

}  // namespace engine
