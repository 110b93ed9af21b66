/*
 * Rasterises distance functions into a float buffer and turns that into bytes. Fill samples a
 * shape at each pixel centre, converts the distance to cover and lets Over blend the shader's
 * colour into the premultiplied pixels. Blit and Extrude copy pixels without blending, and Extrude
 * repeats what is already there, so it has to come after the drawing or Blit it extends. ToRgba8
 * divides the alpha out again at the end.
 */
#include "tools/assetgen/Canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

// Reads 0xRRGGBB: 0xFFC928 gives r = 1, g = 201/255 and b = 40/255. Bits above the low 24 are
// ignored.
Rgba Hex(std::uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// t is not clamped, so values outside 0..1 run past the two colours; Over clamps the channels when
// the colour is painted.
Rgba Mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Rgba Scale(Rgba c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// e0 and e1 must differ, since their difference is the divisor. A quarter of the way along gives
// 0.0625 * 2.5, about 0.16; halfway gives 0.5.
float SmoothStep(float e0, float e1, float x) {
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

Canvas::Canvas(int width, int height)
    : w_(width), h_(height), px_(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

// There is no bounds check, so x and y must lie inside the canvas. White at half cover over opaque
// black has a = 0.5, giving channels of 0.5 and an alpha of 0.5 + 1 * 0.5 = 1.
void Canvas::Over(int x, int y, Rgba c, float cover) {
    const float a = Clamp01(c.a) * cover;
    if (a <= 0.0f) {
        return;
    }
    float* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 4];
    p[0] = Clamp01(c.r) * a + p[0] * (1.0f - a);
    p[1] = Clamp01(c.g) * a + p[1] * (1.0f - a);
    p[2] = Clamp01(c.b) * a + p[2] * (1.0f - a);
    p[3] = a + p[3] * (1.0f - a);
}

void Canvas::Fill(const Sdf& shape, const Shader& shader) {
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            const float fx = static_cast<float>(x) + 0.5f;
            const float fy = static_cast<float>(y) + 0.5f;
            const float d = shape(fx, fy);
            // The edge is a ramp one pixel wide: d = -0.5 gives full cover, 0 gives half and 0.5
            // gives none. A shape whose distances are not in pixels gets a softer or harder edge.
            const float cover = Clamp01(0.5f - d);
            if (cover > 0.0f) {
                Over(x, y, shader(fx, fy, d), cover);
            }
        }
    }
}

void Canvas::Fill(const Sdf& shape, Rgba color) {
    Fill(shape, [color](float, float, float) { return color; });
}

void Canvas::Blit(const Canvas& src, int x, int y) {
    for (int j = 0; j < src.h_; ++j) {
        for (int i = 0; i < src.w_; ++i) {
            const int tx = x + i;
            const int ty = y + j;
            // Parts that fall outside this canvas are dropped.
            if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) {
                continue;
            }
            std::copy_n(&src.px_[(static_cast<std::size_t>(j) * src.w_ + i) * 4], 4,
                        &px_[(static_cast<std::size_t>(ty) * w_ + tx) * 4]);
        }
    }
}

// Only the gutter is clipped to the canvas; the rectangle itself must lie inside it and not be
// empty.
void Canvas::Extrude(int x, int y, int w, int h, int gutter) {
    auto at = [this](int i, int j) { return &px_[(static_cast<std::size_t>(j) * w_ + i) * 4]; };
    for (int g = 1; g <= gutter; ++g) {
        for (int j = y; j < y + h; ++j) {
            if (x - g >= 0) {
                std::copy_n(at(x, j), 4, at(x - g, j));
            }
            if (x + w - 1 + g < w_) {
                std::copy_n(at(x + w - 1, j), 4, at(x + w - 1 + g, j));
            }
        }
    }
    // Rows come second and span the side gutters as well, so the corner blocks are filled from the
    // columns just copied. In the other order the corners would be left out.
    for (int g = 1; g <= gutter; ++g) {
        for (int i = std::max(0, x - gutter); i < std::min(w_, x + w + gutter); ++i) {
            if (y - g >= 0) {
                std::copy_n(at(i, y), 4, at(i, y - g));
            }
            if (y + h - 1 + g < h_) {
                std::copy_n(at(i, y + h - 1), 4, at(i, y + h - 1 + g));
            }
        }
    }
}

std::vector<std::uint8_t> Canvas::ToRgba8() const {
    std::vector<std::uint8_t> out(px_.size());
    for (std::size_t i = 0; i < px_.size(); i += 4) {
        const float a = px_[i + 3];
        const auto to8 = [](float v) { return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
        // Avoids dividing by zero and gives fully transparent pixels one fixed value.
        if (a <= 0.0f) {
            out[i] = out[i + 1] = out[i + 2] = out[i + 3] = 0;
            continue;
        }
        // A premultiplied 0.5 under alpha 0.5 is full strength again, 255, with 128 stored as
        // alpha.
        out[i] = to8(px_[i] / a);
        out[i + 1] = to8(px_[i + 1] / a);
        out[i + 2] = to8(px_[i + 2] / a);
        out[i + 3] = to8(a);
    }
    return out;
}

namespace sdf {

float Circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

// The first term measures outside the box, the second inside. With half sizes 10 and radius 2, a
// point 15 right of the centre has qx = 7 and qy = -8, giving 7 + 0 - 2 = 5.
float Box(float x, float y, float cx, float cy, float hw, float hh, float radius) {
    const float qx = std::fabs(x - cx) - hw + radius;
    const float qy = std::fabs(y - cy) - hh + radius;
    const float ox = std::max(qx, 0.0f);
    const float oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Segment(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax;
    const float py = y - ay;
    const float dx = bx - ax;
    const float dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    // Clamping keeps the nearest point between the ends, which makes them round. A segment of zero
    // length becomes a circle about a.
    const float t = len2 > 0.0f ? Clamp01((px * dx + py * dy) / len2) : 0.0f;
    return std::hypot(px - dx * t, py - dy * t) - r;
}

// Keeps the smallest squared distance to an edge in d and flips s at each edge crossed, so an odd
// number of crossings means inside, negative. At least one point is required, as the first is read
// at once.
float Polygon(float x, float y, const std::vector<float>& xy) {
    const std::size_t n = xy.size() / 2;
    float d = (x - xy[0]) * (x - xy[0]) + (y - xy[1]) * (y - xy[1]);
    float s = 1.0f;
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        const float vix = xy[2 * i], viy = xy[2 * i + 1];
        const float vjx = xy[2 * j], vjy = xy[2 * j + 1];
        const float ex = vjx - vix, ey = vjy - viy;
        const float wx = x - vix, wy = y - viy;
        const float t = Clamp01((wx * ex + wy * ey) / (ex * ex + ey * ey));
        const float bx = wx - ex * t, by = wy - ey * t;
        d = std::min(d, bx * bx + by * by);
        // One end of the edge's height range is included and the other is not, so a corner level
        // with the point is not counted for both edges that meet there.
        const bool c1 = y >= viy;
        const bool c2 = y < vjy;
        const bool c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) {
            s = -s;
        }
    }
    return s * std::sqrt(d);
}

// An estimate, the implicit value divided by its gradient length, which is close near the outline,
// where Fill needs it. For radii of 10 and a point 11 from the centre it gives 0.21 / 0.22, about
// 0.95 instead of 1.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    rx = std::max(rx, 0.01f);
    ry = std::max(ry, 0.01f);
    const float px = (x - cx) / rx;
    const float py = (y - cy) / ry;
    const float f = px * px + py * py - 1.0f;
    const float gx = 2.0f * px / rx;
    const float gy = 2.0f * py / ry;
    const float g = std::hypot(gx, gy);
    // The gradient vanishes at the centre, so the smaller radius stands in for the depth there.
    return g > 1e-6f ? f / g : -std::min(rx, ry);
}

}  // namespace sdf
}  // namespace assetgen
