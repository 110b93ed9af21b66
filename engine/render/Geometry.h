#pragma once

#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

// Pixel rectangle of an image or a target: origin top-left, y down.
struct RectI {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    constexpr bool operator==(const RectI&) const = default;
};

// Rectangle in target pixels (origin top-left, y down); fractional positions are allowed.
struct RectF {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    constexpr bool operator==(const RectF&) const = default;

    constexpr bool empty() const { return w <= 0.0f || h <= 0.0f; }
    constexpr float right() const { return x + w; }
    constexpr float bottom() const { return y + h; }
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }

    // The overlap of two rectangles; an empty rectangle (w or h 0) when they do not overlap.
    static RectF Intersect(const RectF& a, const RectF& b) {
        float l = std::max(a.x, b.x);
        float t = std::max(a.y, b.y);
        float r = std::min(a.right(), b.right());
        float btm = std::min(a.bottom(), b.bottom());
        if (r <= l || btm <= t) {
            return {l, t, 0.0f, 0.0f};
        }
        return {l, t, r - l, btm - t};
    }
};

}  // namespace engine
