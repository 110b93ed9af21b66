// The pipe atlas: for every route colour an endpoint marker, a cell tint, a straight piece, a
// corner and an end cap, plus the cell frame. Every pipe piece uses one cross-section profile
// that depends only on the distance from the pipe's centre line, so pieces meet seamlessly at
// cell edges whatever their rotation.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>

#include "tools/assetgen/Outputs.h"

namespace assetgen {
namespace {

constexpr int kCell = 160;                   // sprite size in pixels
constexpr float kHalfWidth = kCell * 0.19f;  // half the pipe's width
constexpr float kKnob = kHalfWidth * 1.22f;  // radius of the end cap's knob
constexpr float kMarker = kCell * 0.34f;     // radius of the endpoint marker

struct RouteColour {
    const char* word;
    std::uint32_t rgb;
};

// Ten hues spread round the wheel, with lightness separating the close ones (purple and the
// light "bpurple", orange and brown).
constexpr RouteColour kColours[] = {
    {"yellow", 0xFFD21F}, {"red", 0xF03A3A},     {"blue", 0x2F6BFF},   {"cyan", 0x1FD3E8},
    {"pink", 0xFF6EC4},   {"green", 0x35C94B},   {"purple", 0x8E44E6}, {"orange", 0xFF7A14},
    {"brown", 0x9A5B2A},  {"bpurple", 0xC9A8FF},
};

// Pipe colour across its width: t = 0 on the centre line, 1 at the edge.
Rgba PipeShade(Rgba base, float t) {
    t = Clamp01(t);
    Rgba c = base;
    // Soft highlight along the centre, as on a rounded tube.
    c = Mix(c, Hex(0xFFFFFF), 0.34f * (1.0f - SmoothStep(0.0f, 0.55f, t)));
    // Darker towards the sides, then a crisp rim that keeps the pipe readable on any cell.
    c = Mix(c, Scale(base, 0.78f), SmoothStep(0.45f, 0.8f, t));
    c = Mix(c, Scale(base, 0.55f), SmoothStep(0.8f, 0.92f, t));
    return c;
}

Canvas Straight(Rgba base) {
    Canvas c(kCell, kCell);
    const float mid = kCell / 2.0f;
    c.Fill([&](float x, float) { return std::fabs(x - mid) - kHalfWidth; },
           [&](float x, float, float) { return PipeShade(base, std::fabs(x - mid) / kHalfWidth); });
    return c;
}

Canvas Corner(Rgba base) {
    // Quarter circle about the bottom-right corner: joins the right and bottom edge centres.
    Canvas c(kCell, kCell);
    const float r = kCell / 2.0f;
    auto dist = [&](float x, float y) { return std::fabs(std::hypot(x - kCell, y - kCell) - r); };
    c.Fill([&](float x, float y) { return dist(x, y) - kHalfWidth; },
           [&](float x, float y, float) { return PipeShade(base, dist(x, y) / kHalfWidth); });
    return c;
}

Canvas EndCap(Rgba base) {
    // From the left edge to the centre, ending in a round knob.
    Canvas c(kCell, kCell);
    const float mid = kCell / 2.0f;
    auto bandT = [&](float x, float y) {
        const float d = x <= mid ? std::fabs(y - mid) : std::hypot(x - mid, y - mid);
        return d / kHalfWidth;
    };
    auto knobT = [&](float x, float y) { return std::hypot(x - mid, y - mid) / kKnob; };
    c.Fill([&](float x,
               float y) { return std::min((bandT(x, y) - 1.0f) * kHalfWidth, (knobT(x, y) - 1.0f) * kKnob); },
           [&](float x, float y, float) { return PipeShade(base, std::min(bandT(x, y), knobT(x, y))); });
    return c;
}

Canvas Marker(Rgba base) {
    // A glossy ball with a dark rim and a soft shadow under it.
    Canvas c(kCell, kCell);
    const float mid = kCell / 2.0f;
    c.Fill([&](float x, float y) { return sdf::Circle(x, y, mid, mid + 4.0f, kMarker + 3.0f); },
           [&](float x, float y, float) {
               const float t = std::hypot(x - mid, y - mid - 4.0f) / (kMarker + 3.0f);
               return Rgba{0, 0, 0, 0.35f * (1.0f - SmoothStep(0.7f, 1.0f, t))};
           });
    c.Fill([&](float x, float y) { return sdf::Circle(x, y, mid, mid, kMarker); },
           [&](float x, float y, float) {
               const float t = std::hypot(x - mid, y - mid) / kMarker;
               // Light from the upper left.
               const float hl = std::hypot(x - (mid - kMarker * 0.35f), y - (mid - kMarker * 0.4f)) / kMarker;
               Rgba col = Mix(Scale(base, 0.82f), base, 1.0f - SmoothStep(0.2f, 0.9f, t));
               col = Mix(col, Hex(0xFFFFFF), 0.55f * (1.0f - SmoothStep(0.0f, 0.45f, hl)));
               col = Mix(col, Scale(base, 0.5f), SmoothStep(0.86f, 0.95f, t));
               return col;
           });
    return c;
}

constexpr float kInset = 3.0f;
constexpr float kCorner = 16.0f;

Canvas Tint(Rgba base) {
    Canvas c(kCell, kCell);
    const float mid = kCell / 2.0f;
    Rgba col = Mix(base, Hex(0xFFFFFF), 0.1f);
    col.a = 0.42f;
    c.Fill([&](float x, float y) { return sdf::Box(x, y, mid, mid, mid - kInset, mid - kInset, kCorner); },
           col);
    return c;
}

Canvas Frame() {
    Canvas c(kCell, kCell);
    const float mid = kCell / 2.0f;
    auto box = [&](float x, float y) {
        return sdf::Box(x, y, mid, mid, mid - kInset, mid - kInset, kCorner);
    };
    c.Fill(box, Rgba{0.0f, 0.0f, 0.05f, 0.14f});
    c.Fill([&](float x, float y) { return std::fabs(box(x, y) + 1.5f) - 1.5f; }, Rgba{1, 1, 1, 0.22f});
    return c;
}

// The endpoint markers the home screen shows (assets/Prefabs/UI/UIHome.json).
constexpr const char* kHomeMarkers[] = {"yellow", "red", "blue", "green", "purple"};

bool IsHomeMarker(const char* word) {
    return std::any_of(std::begin(kHomeMarkers), std::end(kHomeMarkers),
                       [&](const char* w) { return std::string_view(w) == word; });
}

}  // namespace

bool BuildPipeAtlas(Outputs& out, std::string& error) {
    // The renderer decodes an atlas only as far down as it draws, each row across the whole
    // width: the home screen's five markers make the top row of an atlas five sprites wide,
    // then come the other markers, the cell frame every board draws, and each colour's pieces
    // in the order levels take up colours.
    AtlasBuilder atlas(static_cast<int>(std::size(kHomeMarkers)) * (kCell + 4));
    for (bool home : {true, false}) {
        for (const auto& rc : kColours) {
            if (IsHomeMarker(rc.word) == home) {
                atlas.Add(std::string(rc.word) + "_init", Marker(Hex(rc.rgb)));
            }
        }
    }
    atlas.Add("kuang", Frame());
    for (const auto& rc : kColours) {
        const Rgba base = Hex(rc.rgb);
        const std::string w = rc.word;
        atlas.Add(w + "_bg", Tint(base));
        atlas.Add(w + "_zhi", Straight(base));
        atlas.Add(w + "_wan", Corner(base));
        atlas.Add(w + "_middle", EndCap(base));
    }
    return atlas.Write("Atlas/Pipe", out, error);
}

}  // namespace assetgen
