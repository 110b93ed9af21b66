/*
 * Turns camera settings into view and projection matrices, converts points between screen,
 * viewport and world, and draws world renderers into a target texture. Pixel sizes come from the
 * target when there is one and from the screen otherwise, and aspect, projection and the
 * conversions all build on them. The cameras share a version counter, which tells main() when its
 * remembered answer is out of date. Code that changes a camera's depth, target or enabled state
 * has to move that counter.
 */
#include "engine/ui/Camera.h"

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RenderTexture.h"
#include "engine/ui/WorldRenderers.h"

namespace engine {

float Camera::pixelWidth() const {
    return target_ ? static_cast<float>(target_->width()) : Canvas::screenSize().x;
}
float Camera::pixelHeight() const {
    return target_ ? static_cast<float>(target_->height()) : Canvas::screenSize().y;
}

void Camera::SetFieldOfView(float degrees) {
    fieldOfView_ = std::clamp(degrees, 1.0f, 179.0f);
}

// Both planes are checked as a pair and stored together, so a refused call leaves the old pair in
// place. The negated comparison also refuses NaN.
void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    if (!(farPlane > nearPlane)) {
        Log::Error("Camera " + gameObject()->name() + ": the far plane must lie beyond the near plane");
        return;
    }
    near_ = nearPlane;
    far_ = farPlane;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    const Matrix4x4 placement = Matrix4x4::TRS(t->position(), Quaternion::Euler(t->eulerAngles()), Vector3::one());
    // The inverse placement leaves points in front of the camera at positive z; the flip then
    // makes them negative, as the projection expects. For an unturned camera at the origin, a
    // point at z 5 ends at z -5.
    return Matrix4x4::Scale({1, 1, -1}) * placement.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    const float a = aspect();
    if (orthographic_) {
        const float halfH = orthographicSize_;
        const float halfW = halfH * a;
        return Matrix4x4::Ortho(-halfW, halfW, -halfH, halfH, near_, far_);
    }
    return Matrix4x4::Perspective(fieldOfView_, a, near_, far_);
}

// Undoes projection and view for two points under the same pixel, one on the near plane (clip z
// -1) and one on the far plane (clip z 1), and joins them. Viewport 0..1 is stretched to clip
// -1..1, so 0.25 becomes -0.5. This goes through the matrices, so it holds for turned and
// perspective cameras too.
Ray Camera::ScreenPointToRay(Vector3 screen) const {
    const Vector3 v = ScreenToViewportPoint(screen);
    const Matrix4x4 clipToWorld = (projectionMatrix() * worldToCameraMatrix()).inverse();
    const Vector3 nearPoint = clipToWorld.MultiplyPoint({v.x * 2.0f - 1.0f, v.y * 2.0f - 1.0f, -1.0f});
    const Vector3 farPoint = clipToWorld.MultiplyPoint({v.x * 2.0f - 1.0f, v.y * 2.0f - 1.0f, 1.0f});
    return Ray{nearPoint, (farPoint - nearPoint).normalized()};
}
float Camera::aspect() const {
    float h = pixelHeight();
    // A target or screen without height gives a square aspect instead of a division by zero.
    return h > 0.0f ? pixelWidth() / h : 1.0f;
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    Vector3 pos = transform()->position();
    float halfH = orthographicSize_;
    float halfW = halfH * aspect();
    return {pos.x + (v.x - 0.5f) * 2.0f * halfW, pos.y + (v.y - 0.5f) * 2.0f * halfH, pos.z + v.z};
}

// Exact reverse of ViewportToWorldPoint; change both together. With orthographic size 5 and aspect
// 2 the half width is 10, so a point 5 units right of the camera lands at 5 / 20 + 0.5 = 0.75.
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
    // The quads of all renderers are gathered first and then filled in that order, so later ones
    // land over earlier ones.
    for (IWorldRenderer* r : WorldRenderers::OutsideCanvases(cullingMask_)) {
        r->CollectQuads(view, quads);
    }
    for (const WorldQuad& q : quads) {
        if (q.texture) {
            target_->FillTexturedQuad(q.corners, q.uv, *q.texture, q.colors[0]);
        } else {
            target_->FillQuad(q.corners, q.colors[0]);
        }
    }
}

void Camera::SetDepth(int d) {
    depth_ = d;
    ++choiceVersion_;
}

void Camera::SetTargetTexture(std::shared_ptr<RenderTexture> target) {
    target_ = std::move(target);
    ++choiceVersion_;
}

// main() may still hold a pointer to this camera; moving the counter makes the next call search
// again instead of returning it.
Camera::~Camera() {
    ++choiceVersion_;
}

Camera* Camera::main() {
    // A scene search per call made a thousand widgets starting at once quadratic, and only a
    // camera's own changes can change the answer.
    static std::uint64_t choice = 0;
    // The counter starts at 1 and the remembered choice at 0, so the first call always searches. A
    // null result is remembered as well.
    static Camera* cached = nullptr;
    if (choice == choiceVersion_) {
        return cached;
    }
    Camera* best = nullptr;
    for (Camera* c : Scene::FindObjectsOfType<Camera>()) {
        // The strict comparison keeps the first camera found when depths are equal.
        if (c->isActiveAndEnabled() && !c->target_ && (best == nullptr || c->depth_ < best->depth_)) {
            best = c;
        }
    }
    choice = choiceVersion_;
    cached = best;
    return best;
}

void Camera::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    float size = orthographicSize_;
    if (ctx.Read(fields, "orthographicSize", size)) {
        SetOrthographicSize(size);
    }
    Graphic::ReadColor(fields, "backgroundColor", background_, ctx);
    // The depth is read straight into the field, past SetDepth, so the counter has to be moved
    // here.
    if (ctx.Read(fields, "depth", depth_)) {
        ++choiceVersion_;
    }
    ctx.Read(fields, "orthographic", orthographic_);
    float fov = fieldOfView_;
    if (ctx.Read(fields, "fieldOfView", fov)) {
        SetFieldOfView(fov);
    }
    float nearPlane = near_;
    float farPlane = far_;
    // The single bar is deliberate: a short-circuiting or would skip reading the far plane once
    // the near plane was found. A plane that is not given keeps its present value for the pair
    // check.
    if (ctx.Read(fields, "nearClipPlane", nearPlane) | ctx.Read(fields, "farClipPlane", farPlane)) {
        SetClipPlanes(nearPlane, farPlane);
    }
    ctx.Read(fields, "cullingMask", cullingMask_);
    int clear = static_cast<int>(clearFlags_);
    if (ctx.Read(fields, "clearFlags", clear)) {
        if (clear == 0 || clear == 1) {
            clearFlags_ = static_cast<ClearFlags>(clear);
        } else {
            Log::Error(ctx.sourceName() + ": Camera.clearFlags must be 0 (solid colour) or 1 (nothing)");
        }
    }
    std::string target;
    if (ctx.Read(fields, "targetTexture", target)) {
        SetTargetTexture(RenderTexture::Load(target));
    }
}

}  // namespace engine
