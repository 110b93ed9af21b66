#pragma once

#include <string>

// What the screen manager needs of the toast screen (the game's UITips, which implements this
// next to UIBase): show one message and hide it when its time is up.
class IToastScreen {
public:
    virtual ~IToastScreen() = default;
    virtual void SetTips(const std::string& tips, float stayTime) = 0;
};
