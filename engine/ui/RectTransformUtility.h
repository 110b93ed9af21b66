#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Camera;

// Conversions between screen pixels (bottom-left origin) and rect transforms, through the
// canvas the rect belongs to. The camera argument is accepted for call sites that pass the
// press camera; overlay canvases need none.
class RectTransformUtility {
public:
    // False when the rect is not on a canvas.
    static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector2& localPoint);
    static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                   const Camera* camera, Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint,
                                             const Camera* camera = nullptr);
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 worldPoint);

    // The box, in `root`'s local space, around the rectangles of `child` and of every active
    // rect transform below it (an inactive `child` still counts itself). An empty box at the
    // origin when there is none of them or either transform is missing.
    static Bounds CalculateRelativeRectTransformBounds(const Transform* root, const Transform* child);
    // The same with the transform as its own root.
    static Bounds CalculateRelativeRectTransformBounds(const Transform* trans);
};

}  // namespace engine
