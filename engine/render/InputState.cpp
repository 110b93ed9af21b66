/*
 * Folds input events one by one into the held keys, buttons and touches; losing focus empties all
 * three.
 */
#include "engine/render/Input.h"

namespace engine {

void InputState::Apply(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
        case T::MouseDown:
            mouse_ = e.position;
            buttons_.insert(e.button);
            break;
        case T::MouseUp:
            mouse_ = e.position;
            buttons_.erase(e.button);
            break;
        case T::MouseMove:
            mouse_ = e.position;
            break;
        case T::FingerDown:
        case T::FingerMove:
            // A move also adds an id not in the map, so a finger still down after ReleaseAll
            // returns with its next move.
            touches_[e.fingerId] = e.position;
            break;
        case T::FingerUp:
            touches_.erase(e.fingerId);
            break;
        case T::KeyDown:
            // Key repeats change nothing here, as the set holds a key once.
            keys_.insert(e.key);
            break;
        case T::KeyUp:
            keys_.erase(e.key);
            break;
        case T::FocusGained:
            focus_ = true;
            break;
        case T::FocusLost:
            focus_ = false;
            ReleaseAll();
            break;
        default:
            break;
    }
}

// The mouse position and focus flag keep their values.
void InputState::ReleaseAll() {
    keys_.clear();
    buttons_.clear();
    touches_.clear();
}

}  // namespace engine
