#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Matrix4x4.h"
#include "engine/ui/Physics.h"

namespace engine {

// A camera over the world space of non-UI objects (lines, particles, sprites, colliders).
// It looks along its forward axis (+z unturned) from its position; an orthographic camera
// (the default) sees orthographicSize world units above and below its centre, a perspective one
// fieldOfView degrees from bottom to top; the width follows the aspect of its target (the
// screen without one). It draws the renderers on the layers of its culling mask. Screen points
// are pixels from the bottom-left corner, viewport points 0..1 from the bottom-left; the
// viewport conversions below are those of an unturned orthographic camera.
class RenderTexture;

class Camera : public Component {
public:
    enum class ClearFlags { SolidColor = 0, Nothing = 1 };

    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float v) { orthographicSize_ = v > 0.0f ? v : 0.0001f; }
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    int depth() const { return depth_; }
    void SetDepth(int d);

    bool orthographic() const { return orthographic_; }
    void SetOrthographic(bool v) { orthographic_ = v; }
    // Vertical angle of view of a perspective camera, degrees, held within 1..179.
    float fieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return near_; }
    float farClipPlane() const { return far_; }
    // A far plane not beyond the near one is refused (logged).
    void SetClipPlanes(float nearPlane, float farPlane);
    // Layers drawn (bit n for layer n); everything by default.
    int cullingMask() const { return cullingMask_; }
    void SetCullingMask(int mask) { cullingMask_ = mask; }

    // Camera space from the world: the inverse of the camera's placement (position and
    // rotation, no scale), with z turned round so that the camera looks down -z.
    Matrix4x4 worldToCameraMatrix() const;
    // Clip space from camera space, for the camera's aspect.
    Matrix4x4 projectionMatrix() const;
    // The projection without the sub-pixel jitter some render passes add; this engine adds none.
    Matrix4x4 nonJitteredProjectionMatrix() const { return projectionMatrix(); }
    // The ray from the near plane through a screen point (z ignored).
    Ray ScreenPointToRay(Vector3 screen) const;

    float pixelWidth() const;
    float pixelHeight() const;
    float aspect() const;

    // z of the result is the camera's z plus the given depth.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // z of the result is the point's distance in front of the camera.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    // Off-screen rendering: with a target, Render() draws the world renderers outside canvases
    // on the layers of the culling mask into it, after clearing it to the background colour
    // with SolidColor.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return target_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target);
    ClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(ClearFlags f) { clearFlags_ = f; }
    void Render();

    // The first active camera without a target (lowest depth first); null when there is none.
    // Kept until a camera is enabled, disabled or destroyed or changes its depth or target:
    // widgets ask for it often. Among cameras of one depth it stays the one found first.
    static Camera* main();

    // Fields: orthographicSize, backgroundColor, depth, orthographic, fieldOfView,
    // nearClipPlane, farClipPlane, cullingMask, clearFlags (0 solid colour, 1 nothing),
    // targetTexture (a render target asset path, RenderTexture::Load).
    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override;

    ~Camera() override;

protected:
    void OnEnable() override { ++choiceVersion_; }
    void OnDisable() override { ++choiceVersion_; }

private:
    float orthographicSize_ = 5.0f;
    Color background_{0.19f, 0.30f, 0.47f, 1.0f};
    int depth_ = 0;
    bool orthographic_ = true;
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    int cullingMask_ = Layers::kEverything;
    ClearFlags clearFlags_ = ClearFlags::SolidColor;
    std::shared_ptr<RenderTexture> target_;

    // Moves whenever main() may choose another camera.
    static inline std::uint64_t choiceVersion_ = 1;
};

}  // namespace engine
