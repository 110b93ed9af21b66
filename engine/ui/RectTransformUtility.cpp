/*
 * Screen points are turned into a rect's space by way of its canvas: screen to world first, then
 * world to local, and the containment test builds on that local point. A failure to find a canvas
 * passes up the chain as false, and the output argument is then left unwritten. The bounds
 * functions work apart from this, gathering world corners and boxing them in the root's space.
 */
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <vector>

#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"

namespace engine {

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, Vector2 screen,
                                                              const Camera*, Vector3& world) {
    Canvas* canvas = rect != nullptr ? rect->gameObject()->GetComponentInParent<Canvas>(true) : nullptr;
    if (canvas == nullptr) {
        return false;
    }
    Vector2 w = canvas->ScreenToWorld(screen);
    world = {w.x, w.y, 0.0f};
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screen,
                                                              const Camera* camera, Vector2& local) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, world)) {
        return false;
    }
    local = rect->InverseTransformPoint(world).xy();
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screen,
                                                        const Camera* camera) {
    Vector2 local;
    // The order matters: `local` holds a value only once the conversion has returned true.
    return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) && rect->rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
    if (camera != nullptr) {
        return camera->WorldToScreenPoint(world).xy();
    }
    // Without a camera, the first canvas in draw order does the conversion. With no canvas either,
    // the world origin is taken as the screen centre at one unit per pixel: on a 1920 x 1080
    // screen, world (10, -20) gives (970, 520).
    std::vector<Canvas*> canvases = CanvasWalker::DrawOrderCanvases();
    if (!canvases.empty()) {
        return canvases.front()->WorldToScreen(world);
    }
    return Canvas::screenSize() * 0.5f + world.xy();
}

Bounds RectTransformUtility::CalculateRelativeRectTransformBounds(const Transform* root, const Transform* child) {
    if (root == nullptr || child == nullptr) {
        return {};
    }
    std::vector<RectTransform*> rects = child->gameObject()->GetComponentsInChildren<RectTransform>(false);
    if (auto* own = dynamic_cast<const RectTransform*>(child); own != nullptr && rects.empty()) {
        rects.push_back(const_cast<RectTransform*>(own));
    }
    if (rects.empty()) {
        return {};
    }
    // The box starts inside out, so the first corner replaces both ends. The empty check above
    // guarantees at least one corner.
    constexpr float kBig = 3.4028235e38f;
    Vector3 lo{kBig, kBig, kBig};
    Vector3 hi{-kBig, -kBig, -kBig};
    for (const RectTransform* rect : rects) {
        for (const Vector3& world : rect->GetWorldCorners()) {
            // All four corners are converted, since under rotation any of them can be the
            // outermost.
            Vector3 p = root->InverseTransformPoint(world);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    }
    Bounds box;
    box.SetMinMax(lo, hi);
    return box;
}

Bounds RectTransformUtility::CalculateRelativeRectTransformBounds(const Transform* trans) {
    return CalculateRelativeRectTransformBounds(trans, trans);
}

}  // namespace engine
