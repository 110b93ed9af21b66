#include "engine/ui/Camera.h"

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RenderTexture.h"
#include "engine/ui/WorldRenderers.h"

namespace engine {

float Camera::pixelWidth() const {
    return Canvas::screenSize().x;
}
float Camera::pixelHeight() const {
    return Canvas::screenSize().y;
}
float Camera::aspect() const {
    float h = pixelHeight();
    return h > 0.0f ? pixelWidth() / h : 1.0f;
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    Vector3 pos = transform()->position();
    float halfH = orthographicSize_;
    float halfW = halfH * aspect();
    return {pos.x + (v.x - 0.5f) * 2.0f * halfW, pos.y + (v.y - 0.5f) * 2.0f * halfH, pos.z + v.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
    Vector3 pos = transform()->position();
    float halfH = orthographicSize_;
    float halfW = halfH * aspect();
    return {(w.x - pos.x) / (2.0f * halfW) + 0.5f, (w.y - pos.y) / (2.0f * halfH) + 0.5f, w.z - pos.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    float w = pixelWidth();
    float h = pixelHeight();
    return {w > 0 ? s.x / w : 0.0f, h > 0 ? s.y / h : 0.0f, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    return {v.x * pixelWidth(), v.y * pixelHeight(), v.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
    return ViewportToScreenPoint(WorldToViewportPoint(w));
}

void Camera::Render() {
    if (!target_) {
        return;
    }
    if (clearFlags_ == ClearFlags::SolidColor) {
        target_->Clear(background_);
    }
    WorldView view = WorldRenderers::CameraView(*this, static_cast<float>(target_->width()),
                                                static_cast<float>(target_->height()));
    std::vector<WorldQuad> quads;
    for (IWorldRenderer* r : WorldRenderers::OutsideCanvases()) {
        r->CollectQuads(view, quads);
    }
    for (const WorldQuad& q : quads) {
        Color c = q.colors[0];
        target_->FillQuad(q.corners, c);
    }
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : Scene::FindObjectsOfType<Camera>()) {
        if (c->isActiveAndEnabled() && !c->target_ && (best == nullptr || c->depth_ < best->depth_)) {
            best = c;
        }
    }
    return best;
}

void Camera::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    float size = orthographicSize_;
    if (ctx.Read(fields, "orthographicSize", size)) {
        SetOrthographicSize(size);
    }
    Graphic::ReadColor(fields, "backgroundColor", background_, ctx);
    ctx.Read(fields, "depth", depth_);
}

}  // namespace engine
