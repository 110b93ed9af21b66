#pragma once

#include <functional>

#include "engine/core/Component.h"

// Relays the end event of its object's animation clip to stored callbacks.
class AnimatorEvent : public engine::Component {
public:
    AnimatorEvent() = default;
    AnimatorEvent(const AnimatorEvent& other) : engine::Component(other), isRight(other.isRight) {}

    void SetData(std::function<void(bool)> callback, bool isRight);
    void SetData(std::function<void()> callback);
    // Raised at the end of the clip: callBack(isRight), then callback, each when set.
    void EndOfGuessing();

    std::function<void(bool)> callBack;
    std::function<void()> callback;
    bool isRight = false;
};
