// The spinning coin: nine frames of half a turn (the coin looks the same from both sides, so
// frame 9 runs on into frame 1).
#include <cmath>

#include "tools/assetgen/Outputs.h"

namespace assetgen {
namespace {

constexpr float kPi = 3.14159265358979f;

// Ten points 36 degrees apart, alternately outer and inner, as the x, y pairs that sdf::Polygon
// reads. The first is at -90 degrees, which is up because y grows downwards. Only x is squeezed,
// to match the turned face.
std::vector<float> StarPoints(float cx, float cy, float outer, float inner, float squeeze) {
    std::vector<float> xy;
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
        const float r = (i % 2 == 0) ? outer : inner;
        xy.push_back(cx + std::cos(a) * r * squeeze);
        xy.push_back(cy + std::sin(a) * r);
    }
    return xy;
}

}  // namespace

// Paints back to front: body, face, star. Facing (angle 0), squeeze is 1 and edge 0; at a quarter
// turn squeeze is near 0 and edge is 0.16 r, about 8.6 pixels for size 128.
Canvas DrawCoin(int size, float angle) {
    Canvas c(size, size);
    const float mid = static_cast<float>(size) / 2.0f;
    const float r = static_cast<float>(size) * 0.42f;
    const float squeeze = std::fabs(std::cos(angle));
    // At least one pixel, so the coin does not vanish edge-on and the face shader can divide by
    // rx.
    const float rx = std::max(r * squeeze, 1.0f);
    const float edge = r * 0.16f * std::fabs(std::sin(angle));
    const float side = std::sin(angle) >= 0 ? 1.0f : -1.0f;
    const float faceX = mid + side * edge / 2;
    const float backX = mid - side * edge / 2;

    const Rgba rim = Hex(0xB8740C);
    const Rgba gold = Hex(0xFFC928);
    const Rgba deep = Hex(0xE89A06);

    // The coin's edge: the back ellipse and the band joining it to the face.
    auto body = [&](float x, float y) {
        float d = sdf::Ellipse(x, y, backX, mid, rx, r);
        const float lo = std::min(faceX, backX);
        const float hi = std::max(faceX, backX);
        // Facing, both centres coincide and there is no band to add.
        if (hi > lo) {
            d = sdf::Union(d, sdf::Box(x, y, (lo + hi) / 2, mid, (hi - lo) / 2, r * 0.995f));
        }
        return d;
    };
    c.Fill(body, [&](float, float y, float) {
        const float t = (y - (mid - r)) / (2 * r);
        return Mix(Scale(rim, 1.15f), Scale(rim, 0.7f), t);
    });
    // The face.
    c.Fill([&](float x, float y) { return sdf::Ellipse(x, y, faceX, mid, rx, r); },
           [&](float x, float y, float) {
               const float nx = (x - faceX) / rx;
               const float ny = (y - mid) / r;
               const float t = std::sqrt(nx * nx + ny * ny);
               Rgba col = Mix(Hex(0xFFE27A), gold, SmoothStep(0.0f, 0.75f, t));
               // A darker ring: full strength from t = 0.78 to 0.84, gone below 0.72 and above
               // 0.9, where the rim colour takes over.
               col = Mix(col, deep, SmoothStep(0.72f, 0.78f, t) * (1.0f - SmoothStep(0.84f, 0.9f, t)));
               col = Mix(col, Scale(rim, 1.05f), SmoothStep(0.9f, 0.97f, t));
               // Sheen that sweeps across as the coin turns.
               const float band = std::fabs(nx + ny * 0.6f - std::cos(angle) * 0.6f);
               // At most 35% white, fading with squeeze as the face turns away.
               col = Mix(col, Hex(0xFFFFFF), 0.35f * (1.0f - SmoothStep(0.0f, 0.25f, band)) * squeeze);
               return col;
           });
    // Too narrow for a star. In the atlas this drops it from the frames at 80 and 100 degrees,
    // where squeeze is about 0.174.
    if (squeeze > 0.18f) {
        const auto star = StarPoints(faceX, mid + r * 0.02f, r * 0.48f, r * 0.2f, squeeze);
        // A factor below 1 leaves the outline in place but widens its soft edge: at squeeze 0.5
        // the ramp covers two pixels instead of one.
        c.Fill([&](float x, float y) { return sdf::Polygon(x, y, star) * std::max(squeeze, 0.35f); },
               [&](float, float y, float) {
                   return Mix(Hex(0xFFF1B0), deep, SmoothStep(mid - r * 0.5f, mid + r * 0.5f, y));
               });
    }
    return c;
}

bool BuildCoinAtlas(Outputs& out, std::string& error) {
    // Three frames to a row, each with the default gutter of 2 pixels on both sides.
    AtlasBuilder atlas(3 * (128 + 4));
    for (int k = 1; k <= 9; ++k) {
        // Steps of 20 degrees, from 0 for "1" to 160 for "9".
        atlas.Add(std::to_string(k), DrawCoin(128, static_cast<float>(k - 1) * kPi / 9.0f));
    }
    return atlas.Write("Atlas/AniCoin", out, error);
}

}  // namespace assetgen
