/*
 * Folds the host's input events into one shared snapshot of keys, mouse, wheel, typed text and
 * touches, which the game polls. Each frame BeginFrame drops what held for the last frame only,
 * then Apply works the new events in one by one, and the getters read the result. Held state lives
 * on across frames, while the down and up flags mark changes within the current one.
 */
#include "engine/ui/Input.h"

#include <algorithm>
#include <map>
#include <set>

namespace engine {

namespace {

// Keys and buttons are kept three ways: held until released, and down and up for the current
// frame. A press and release within one frame leaves both down and up set with held already false,
// so a quick tap is still seen.
struct InputData {
    std::set<KeyCode> held;
    std::set<KeyCode> down;
    std::set<KeyCode> up;
    bool buttons[3] = {false, false, false};
    bool buttonsDown[3] = {false, false, false};
    bool buttonsUp[3] = {false, false, false};
    Vector2 mouse{};
    bool mouseSeen = false;
    Vector2 scroll{};
    std::vector<Input::Touch> touches;
    std::map<std::int64_t, int> fingerIds;  // platform finger id -> small id
    bool multiTouch = true;
    std::string typed;
};

InputData& D() {
    static InputData d;
    return d;
}

// Gives a finger the lowest small id that no tracked finger has, and the same id again until its
// entry is erased. With ids 0 and 2 taken, the loop tries 0, then 1, and returns 1.
int SmallFingerId(std::int64_t platformId) {
    auto& ids = D().fingerIds;
    auto it = ids.find(platformId);
    if (it != ids.end()) {
        return it->second;
    }
    int id = 0;
    while (std::any_of(ids.begin(), ids.end(), [id](const auto& p) { return p.second == id; })) {
        ++id;
    }
    ids[platformId] = id;
    return id;
}

// The pointer aims into the touches vector, so it holds only until a touch is added or removed.
// Null when no touch has the id.
Input::Touch* FindTouch(int fingerId) {
    for (Input::Touch& t : D().touches) {
        if (t.fingerId == fingerId) {
            return &t;
        }
    }
    return nullptr;
}

}  // namespace

bool Input::GetKey(KeyCode key) {
    return D().held.count(key) != 0;
}
bool Input::GetKeyDown(KeyCode key) {
    return D().down.count(key) != 0;
}
bool Input::GetKeyUp(KeyCode key) {
    return D().up.count(key) != 0;
}
bool Input::anyKey() {
    return !D().held.empty() || D().buttons[0] || D().buttons[1] || D().buttons[2];
}

bool Input::GetMouseButton(int b) {
    return b >= 0 && b < 3 && D().buttons[b];
}
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < 3 && D().buttonsDown[b];
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < 3 && D().buttonsUp[b];
}
Vector3 Input::mousePosition() {
    return {D().mouse.x, D().mouse.y, 0.0f};
}
Vector2 Input::mouseScrollDelta() {
    return D().scroll;
}
// Turns true with the first mouse press, release or move and stays so, even through Reset; a wheel
// event alone does not set it.
bool Input::mousePresent() {
    return D().mouseSeen;
}

int Input::touchCount() {
    return static_cast<int>(D().touches.size());
}
// An index out of range gives a default Touch, with fingerId 0 and phase Began, so check against
// touchCount first.
Input::Touch Input::GetTouch(int index) {
    const auto& t = D().touches;
    return index >= 0 && index < static_cast<int>(t.size()) ? t[static_cast<size_t>(index)] : Touch{};
}
const std::vector<Input::Touch>& Input::touches() {
    return D().touches;
}
bool Input::multiTouchEnabled() {
    return D().multiTouch;
}
void Input::SetMultiTouchEnabled(bool value) {
    D().multiTouch = value;
}
const std::string& Input::inputString() {
    return D().typed;
}

void Input::BeginFrame() {
    InputData& d = D();
    d.down.clear();
    d.up.clear();
    for (int i = 0; i < 3; ++i) {
        d.buttonsDown[i] = false;
        d.buttonsUp[i] = false;
    }
    d.scroll = {};
    d.typed.clear();
    // Touches that ended last frame are gone; the rest stand still until they move.
    std::erase_if(d.touches, [](const Touch& t) { return t.releasedThisFrame; });
    // Without this, a finger that sends no event would keep last frame's phase and movement.
    for (Touch& t : d.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
        t.pressedThisFrame = false;
    }
}

void Input::Apply(const InputEvent& e, int screenHeight) {
    InputData& d = D();
    // With a screen height of 600, an event on row 100 becomes y 500.
    Vector2 pos{e.position.x, static_cast<float>(screenHeight) - e.position.y};
    switch (e.type) {
        case InputEvent::Type::KeyDown:
            // The insert reports whether the key was new, so a second down event for a held key is
            // no fresh press.
            if (!e.repeat && d.held.insert(e.key).second) {
                d.down.insert(e.key);
            }
            break;
        case InputEvent::Type::KeyUp:
            // Only a key known to be held can be released; a late key-up after Reset adds nothing.
            if (d.held.erase(e.key) != 0) {
                d.up.insert(e.key);
            }
            break;
        case InputEvent::Type::TextInput:
            d.typed += e.text;
            break;
        case InputEvent::Type::MouseDown:
            d.mouse = pos;
            d.mouseSeen = true;
            if (e.button >= 0 && e.button < 3 && !d.buttons[e.button]) {
                d.buttons[e.button] = true;
                d.buttonsDown[e.button] = true;
            }
            break;
        case InputEvent::Type::MouseUp:
            d.mouse = pos;
            d.mouseSeen = true;
            if (e.button >= 0 && e.button < 3 && d.buttons[e.button]) {
                d.buttons[e.button] = false;
                d.buttonsUp[e.button] = true;
            }
            break;
        case InputEvent::Type::MouseMove:
            d.mouse = pos;
            d.mouseSeen = true;
            break;
        case InputEvent::Type::Wheel:
            d.scroll += e.wheel;
            break;
        case InputEvent::Type::FingerDown: {
            if (!d.multiTouch && !d.touches.empty()) {
                break;  // a second finger is ignored while multi-touch is off
            }
            int id = SmallFingerId(e.fingerId);
            if (Touch* t = FindTouch(id)) {
                t->position = pos;
                break;
            }
            Touch t;
            t.fingerId = id;
            t.position = pos;
            t.phase = TouchPhase::Began;
            t.pressedThisFrame = true;
            d.touches.push_back(t);
            break;
        }
        case InputEvent::Type::FingerMove: {
            auto it = d.fingerIds.find(e.fingerId);
            Touch* t = it != d.fingerIds.end() ? FindTouch(it->second) : nullptr;
            if (t != nullptr && !t->releasedThisFrame) {
                // Movement adds up over all the frame's events, and a touch that began in this
                // frame stays Began so its start is not missed.
                t->deltaPosition += pos - t->position;
                t->position = pos;
                if (t->phase != TouchPhase::Began) {
                    t->phase = TouchPhase::Moved;
                }
            }
            break;
        }
        case InputEvent::Type::FingerUp: {
            auto it = d.fingerIds.find(e.fingerId);
            Touch* t = it != d.fingerIds.end() ? FindTouch(it->second) : nullptr;
            if (t != nullptr) {
                t->deltaPosition += pos - t->position;
                t->position = pos;
                t->phase = TouchPhase::Ended;
                // The touch stays listed until the next BeginFrame so the game can see it end.
                t->releasedThisFrame = true;
            }
            if (it != d.fingerIds.end()) {
                d.fingerIds.erase(it);
            }
            break;
        }
        case InputEvent::Type::FocusLost:
            Reset();
            break;
        default:
            break;
    }
}

// Reports the release of held keys and buttons through the usual up flags, so code waiting for a
// key-up gets one. Touches become Canceled and leave the list at the next BeginFrame.
void Input::Reset() {
    InputData& d = D();
    for (KeyCode k : d.held) {
        d.up.insert(k);
    }
    d.held.clear();
    for (int i = 0; i < 3; ++i) {
        if (d.buttons[i]) {
            d.buttonsUp[i] = true;
        }
        d.buttons[i] = false;
    }
    for (Touch& t : d.touches) {
        t.phase = TouchPhase::Canceled;
        t.releasedThisFrame = true;
    }
    d.fingerIds.clear();
}

}  // namespace engine
