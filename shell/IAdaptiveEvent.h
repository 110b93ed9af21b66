#pragma once

#include "engine/core/Component.h"

// Fits a screen to a fixed 1080 x 1920 rectangle in the middle of the canvas on devices of
// 7 inches or more (tablets), so that a phone layout is not stretched.
class IAdaptiveEvent : public engine::Component {
public:
    // Physical size from which a device counts as a tablet, in inches of screen diagonal.
    static constexpr float kTabletInches = 7.0f;

    // Centres obj's rectangle at 1080 x 1920 when the screen is a tablet's; else nothing.
    virtual void Adaptive(engine::GameObject* obj);

    // The screen diagonal in inches for a screen of that size and density. A density of 0 gives
    // infinity (counts as a tablet).
    static float DiagonalInches(int screenWidth, int screenHeight, float dpi);

protected:
    IAdaptiveEvent() = default;
    IAdaptiveEvent(const IAdaptiveEvent&) = default;
};
