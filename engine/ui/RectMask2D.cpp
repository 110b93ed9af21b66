/*
 * Computes a mask's clip box from the world corners of its RectTransform and tests pointer
 * positions against that same box.
 */
#include "engine/ui/RectMask2D.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* RectMask2D::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Rect RectMask2D::worldRect() const {
    RectTransform* rt = rectTransform();
    if (rt == nullptr) {
        // The empty rectangle contains no point, so an enabled mask without a RectTransform
        // rejects every hit under a canvas.
        return {};
    }
    auto corners = rt->GetWorldCorners();
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vector3& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, const Camera*) const {
    // A disabled mask, or one without a canvas, filters nothing.
    if (!isActiveAndEnabled()) {
        return true;
    }
    Canvas* canvas = GetComponentInParent<Canvas>(true);
    if (canvas == nullptr) {
        return true;
    }
    return worldRect().Contains(canvas->ScreenToWorld(screenPoint));
}

}  // namespace engine
