#include "engine/ui/RectTransformUtility.h"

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
    return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) && rect->rect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
    if (camera != nullptr) {
        return camera->WorldToScreenPoint(world).xy();
    }
    std::vector<Canvas*> canvases = CanvasWalker::DrawOrderCanvases();
    if (!canvases.empty()) {
        return canvases.front()->WorldToScreen(world);
    }
    return Canvas::screenSize() * 0.5f + world.xy();
}

}  // namespace engine
