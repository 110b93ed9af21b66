/*
 * Measures the screen's physical diagonal and, from the tablet threshold up, gives the passed
 * object's rectangle a fixed centred layout; below it the object is left untouched.
 */
#include "shell/IAdaptiveEvent.h"

#include <cmath>
#include <cstdint>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/ui/RectTransform.h"

float IAdaptiveEvent::DiagonalInches(int screenWidth, int screenHeight, float dpi) {
    // The sum is formed in 64 bits: 32 bits would overflow for very large screens.
    const std::int64_t w = screenWidth;
    const std::int64_t h = screenHeight;
    // 1080 x 1920 pixels have a diagonal of about 2203, so 320 dpi gives 6.9 inches (phone) and
    // 300 dpi gives 7.3 (tablet).
    const float diagonal = std::sqrt(static_cast<float>(w * w + h * h));
    return diagonal / dpi;
}

void IAdaptiveEvent::Adaptive(engine::GameObject* obj) {
    if (obj == nullptr) {
        return;
    }
    const float inches =
        DiagonalInches(engine::Application::screenWidth(), engine::Application::screenHeight(),
                       engine::Application::screenDpi());
    // Negated so that NaN, from a 0 x 0 screen with density 0, also leaves the layout alone.
    if (!(inches >= kTabletInches)) {
        return;  // phones keep their layout, whatever the object is
    }
    auto* rect = dynamic_cast<engine::RectTransform*>(obj->transform());
    if (rect == nullptr) {
        engine::Log::Error("IAdaptiveEvent: " + obj->name() + " has no rect transform to centre");
        return;
    }
    rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect->SetPivot({0.5f, 0.5f});
    rect->SetLocalPosition({0, 0, 0});
    rect->SetSizeDelta({1080.0f, 1920.0f});
}
