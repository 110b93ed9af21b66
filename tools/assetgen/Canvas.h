#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen {

// Linear RGBA colour with straight alpha, channels 0..1.
struct Rgba {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;
};

Rgba Hex(std::uint32_t rgb, float alpha = 1.0f);
Rgba Mix(Rgba x, Rgba y, float t);
Rgba Scale(Rgba c, float k);  // darker below 1 (alpha kept)
float Clamp01(float v);
float SmoothStep(float e0, float e1, float x);

// A picture drawn with anti-aliased shapes. Shapes are given as signed distance functions in
// pixels (negative inside) evaluated at pixel centres; the outermost pixel gets partial cover.
// Pixels are kept premultiplied so "over" composes exactly.
class Canvas {
public:
    using Sdf = std::function<float(float x, float y)>;
    // Colour of a point given its signed distance.
    using Shader = std::function<Rgba(float x, float y, float d)>;

    Canvas(int width, int height);

    int width() const { return w_; }
    int height() const { return h_; }

    // Paints the shape over what is there.
    void Fill(const Sdf& shape, const Shader& shader);
    void Fill(const Sdf& shape, Rgba color);
    // Copies another canvas in at (x, y), replacing the pixels there.
    void Blit(const Canvas& src, int x, int y);
    // Repeats the outer rows and columns of the rectangle `gutter` pixels outwards, so that
    // filtered sampling at a sprite's edge sees the sprite's own edge colour.
    void Extrude(int x, int y, int w, int h, int gutter);

    // 8-bit straight-alpha RGBA, rows from the top.
    std::vector<std::uint8_t> ToRgba8() const;

private:
    void Over(int x, int y, Rgba c, float cover);

    int w_;
    int h_;
    std::vector<float> px_;  // premultiplied RGBA
};

// Signed distance helpers (pixels, y down).
namespace sdf {
float Circle(float x, float y, float cx, float cy, float r);
float Box(float x, float y, float cx, float cy, float hw, float hh, float radius = 0.0f);
// Capsule around the segment a-b with radius r.
float Segment(float x, float y, float ax, float ay, float bx, float by, float r);
// Exact distance to a simple polygon (points in order).
float Polygon(float x, float y, const std::vector<float>& xy);
float Ellipse(float x, float y, float cx, float cy, float rx, float ry);
inline float Union(float a, float b) {
    return a < b ? a : b;
}
inline float Subtract(float a, float b) {
    return a > -b ? a : -b;
}
inline float Intersect(float a, float b) {
    return a > b ? a : b;
}
}  // namespace sdf

}  // namespace assetgen
