#pragma once

#include <functional>

// What the screen manager needs of the no-network pop-up (the game's UINoNetwork, which
// implements this next to UIBase): the action its retry button runs.
class INoNetworkScreen {
public:
    virtual ~INoNetworkScreen() = default;
    virtual void SetCallBack(std::function<void()> retry) = 0;
};
