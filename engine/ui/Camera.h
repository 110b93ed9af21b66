#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// An orthographic camera over the world space of non-UI objects (lines, particles, colliders).
// It looks along +z from its position; orthographicSize is half the visible height in world
// units, and the width follows the screen's aspect. Screen points are pixels from the
// bottom-left corner, viewport points 0..1 from the bottom-left.
class RenderTexture;

class Camera : public Component {
public:
    enum class ClearFlags { SolidColor = 0, Nothing = 1 };

    float orthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float v) { orthographicSize_ = v > 0.0f ? v : 0.0001f; }
    Color backgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    int depth() const { return depth_; }
    void SetDepth(int d) { depth_ = d; }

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
    // (colours only) into it, after clearing it to the background colour with SolidColor.
    const std::shared_ptr<RenderTexture>& targetTexture() const { return target_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { target_ = std::move(target); }
    ClearFlags clearFlags() const { return clearFlags_; }
    void SetClearFlags(ClearFlags f) { clearFlags_ = f; }
    void Render();

    // The first active camera without a target (lowest depth first); null when there is none.
    static Camera* main();

    // Fields: orthographicSize, backgroundColor, depth.
    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override;

private:
    float orthographicSize_ = 5.0f;
    Color background_{0.19f, 0.30f, 0.47f, 1.0f};
    int depth_ = 0;
    ClearFlags clearFlags_ = ClearFlags::SolidColor;
    std::shared_ptr<RenderTexture> target_;
};

}  // namespace engine
