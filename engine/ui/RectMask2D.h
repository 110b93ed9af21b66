#pragma once

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiInterfaces.h"

namespace engine {

class RectTransform;

// Clips everything drawn below it (its own graphic included) to its rectangle, and lets pointer
// rays hit only inside it. Nested masks clip to their overlap. The clip is the axis-aligned box
// around the rectangle's world corners.
class RectMask2D : public Component, public ICanvasRaycastFilter {
public:
    RectTransform* rectTransform() const;
    // The clip in the canvas's world space.
    Rect worldRect() const;
    bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;
};

}  // namespace engine
