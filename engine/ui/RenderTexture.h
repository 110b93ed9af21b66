#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// A texture that can be drawn into on the CPU: cleared, filled with convex shapes (alpha blended
// in straight alpha), composited from another target and copied. A camera with this as its
// target renders its world renderers into it. Pixel rows from the top, as Texture.
class RenderTexture {
public:
    // Sizes must be positive; a bad size gives a 1 x 1 target (and a logged error).
    RenderTexture(int width, int height);

    int width() const { return texture_->width(); }
    int height() const { return texture_->height(); }
    // The pixels as a texture (images can show it; it changes as the target is drawn into).
    const std::shared_ptr<Texture>& texture() const { return texture_; }

    void Clear(Color color);
    // A convex polygon in target pixels (top-left origin), blended over the pixels.
    void FillConvex(const std::vector<Vector2>& points, Color color);
    void FillQuad(const std::array<Vector2, 4>& corners, Color color);
    void FillCircle(Vector2 centre, float radius, Color color);
    // Draws `source` over the whole target (scaled, nearest pixel), blended.
    void DrawOver(const RenderTexture& source);
    // Replaces this target's pixels with `source`'s (same size; otherwise scaled).
    void CopyFrom(const RenderTexture& source);
    // A parallelogram (corners in order round it) showing `texture`
    // through the corners' texture coordinates (v from the top), tinted and blended.
    void FillTexturedQuad(const std::array<Vector2, 4>& corners, const std::array<Vector2, 4>& uv,
                          const Texture& texture, Color tint);
    // Replaces every pixel by what `shade` gives for it (x, y from the top-left), with the
    // pixel's present colour; the target changes once, after the last pixel.
    void Shade(const std::function<Color(int x, int y, Color present)>& shade);
    Color32 GetPixel(int x, int y) const { return texture_->GetPixel(x, y); }

    // A render target asset: <resource root>/<path>.json holding {"width": w, "height": h}
    // (1..4096 each), cleared to transparent black. The same path gives the same target while
    // anything holds it; null (and a logged error) when the file is wrong.
    static std::shared_ptr<RenderTexture> Load(std::string_view path);
    static constexpr int kMaxSide = 4096;

private:
    // The target pixels a shape's bounding box covers, both ends included (clipped).
    struct Box {
        int x0, x1, y0, y1;
    };
    Box PixelBox(const Vector2* points, size_t count) const;
    void Commit();
    void Blend(int x, int y, Color32 c);

    std::vector<std::uint8_t> pixels_;
    std::shared_ptr<Texture> texture_;
};

}  // namespace engine
