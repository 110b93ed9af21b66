/*
 * Keeps the list of enabled canvases, finds the root of nested ones and fits a root's rectangle to
 * the screen. Scale and placement belong to the root: a nested canvas asks it for the scale
 * factor, and UpdateRootRect leaves nested canvases alone. The scale factor must be set before
 * UpdateRootRect, which derives the rectangle's size from it.
 */
#include "engine/ui/Canvas.h"

#include <nlohmann/json.hpp>

#include "engine/base/Application.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

void Forget(Canvas* c) {
    std::erase(Registry(), c);
}

}  // namespace

const std::vector<Canvas*>& Canvas::allCanvases() {
    return Registry();
}

void Canvas::OnEnable() {
    // Removing first keeps the list free of duplicates and puts a canvas that is enabled again at
    // the end.
    Forget(this);
    Registry().push_back(this);
}

void Canvas::OnDisable() {
    Forget(this);
}

void Canvas::OnDestroy() {
    Forget(this);
}

void Canvas::Awake() {
    // A canvas needs a rect transform; objects made by code get one here.
    if (dynamic_cast<RectTransform*>(transform()) == nullptr) {
        gameObject()->AddComponent<RectTransform>();
    }
}

// Climbs to the top of the hierarchy without stopping at the first hit, so the topmost enabled
// canvas wins. With none above, the canvas is its own root, even when it is itself disabled.
Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (Transform* t = transform()->parent(); t != nullptr; t = t->parent()) {
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>()) {
            if (c->enabled()) {
                root = c;
            }
        }
    }
    return const_cast<Canvas*>(root);
}

bool Canvas::isRootCanvas() const {
    return rootCanvas() == this;
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    return root == this ? scaleFactor_ : root->scaleFactor_;
}

void Canvas::SetScaleFactor(float value) {
    // Zero, negative and NaN values become 1, because the conversions and the root's size divide
    // by this factor.
    const float next = value > 0.0f ? value : 1.0f;
    if (next != scaleFactor_) {
        scaleFactor_ = next;
        SceneChanges::PictureChanged();
    }
}

RectTransform* Canvas::rectTransform() const {
    return dynamic_cast<RectTransform*>(transform());
}

Vector2 Canvas::screenSize() {
    return {static_cast<float>(Application::screenWidth()), static_cast<float>(Application::screenHeight())};
}

// On a 1080 x 1920 screen at scale 2, pixel (1080, 960) becomes ((1080 - 540) / 2, 0) = (270, 0).
Vector2 Canvas::ScreenToWorld(Vector2 screen) const {
    float sf = scaleFactor();
    Vector2 half = screenSize() * 0.5f;
    return {(screen.x - half.x) / sf, (screen.y - half.y) / sf};
}

Vector2 Canvas::WorldToScreen(Vector3 world) const {
    float sf = scaleFactor();
    Vector2 half = screenSize() * 0.5f;
    return {world.x * sf + half.x, world.y * sf + half.y};
}

// Each value is written only when it differs, so a frame without changes calls no setter on the
// rect transform. The anchors are brought to one point first, since only then is the size delta
// the full size.
void Canvas::UpdateRootRect() {
    if (!isRootCanvas()) {
        return;
    }
    RectTransform* rt = rectTransform();
    if (rt == nullptr) {
        return;
    }
    Vector2 size = screenSize() / scaleFactor_;
    if (!(rt->anchorMin() == Vector2{0.5f, 0.5f}) || !(rt->anchorMax() == Vector2{0.5f, 0.5f})) {
        rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    }
    if (!(rt->pivot() == Vector2{0.5f, 0.5f})) {
        rt->SetPivot({0.5f, 0.5f});
    }
    if (!(rt->sizeDelta() == size)) {
        rt->SetSizeDelta(size);
    }
    if (!(rt->localScale() == Vector3::one())) {
        rt->SetLocalScale(Vector3::one());
    }
    if (!(rt->position() == Vector3{})) {
        rt->SetPosition({});
    }
}

void Canvas::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    int mode = static_cast<int>(renderMode_);
    if (ctx.Read(fields, "renderMode", mode)) {
        renderMode_ =
            (mode >= 0 && mode <= 2) ? static_cast<RenderMode>(mode) : RenderMode::ScreenSpaceOverlay;
    }
    ctx.Read(fields, "sortingOrder", sortingOrder_);
    ctx.Read(fields, "overrideSorting", overrideSorting_);
    ctx.Read(fields, "referencePixelsPerUnit", referencePixelsPerUnit_);
}

}  // namespace engine
