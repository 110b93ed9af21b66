// Sprites the screens share. Shapes are white (screens tint them) except the coin.
#include <cmath>

#include "tools/assetgen/Outputs.h"

namespace assetgen {
namespace {

// Draws each picture from signed distances: a function gives, for a point, how far it lies from
// the edge, negative inside, with y growing downwards. The icon functions combine simple shapes
// into one such function and let Shape paint it in a single colour. Button, Panel and Switch call
// Fill several times instead, back layer first, since later layers cover earlier ones.
// BuildUiSprites draws the whole set, then passes each picture with its slice border to AddSprite
// and stops at the first failure.
constexpr float kPi = 3.14159265358979f;
constexpr int kIcon = 128;
const Rgba kWhite{1, 1, 1, 1};

Canvas Shape(int w, int h, const Canvas::Sdf& f, Rgba col = kWhite) {
    Canvas c(w, h);
    c.Fill(f, col);
    return c;
}

// Rotated point about (cx, cy).
void Turn(float& x, float& y, float cx, float cy, float a) {
    // Both offsets are taken before x is overwritten, because y needs the old x. With y pointing
    // down, a positive angle turns clockwise on screen: a quarter turn moves a point from the
    // right of the centre to below it.
    const float dx = x - cx, dy = y - cy;
    x = cx + dx * std::cos(a) - dy * std::sin(a);
    y = cy + dx * std::sin(a) + dy * std::cos(a);
}

// 0 points right, -pi/2 up and pi/2 down; the range is -pi to pi, with the jump on the left side.
float Angle(float x, float y, float cx, float cy) {
    return std::atan2(y - cy, x - cx);
}

Canvas Button() {
    // A raised rounded button: lighter top, a darker lip along the bottom.
    const float s = 96, r = 34;
    Canvas c(96, 96);
    // The back layer spans y 8 to 94 and the face painted over it 2 to 90, so 4 px of the darker
    // grey stay visible as the lip.
    c.Fill([&](float x, float y) { return sdf::Box(x, y, s / 2, s / 2 + 3, s / 2 - 2, s / 2 - 5, r); },
           Rgba{0.72f, 0.72f, 0.72f, 1});
    c.Fill([&](float x, float y) { return sdf::Box(x, y, s / 2, s / 2 - 2, s / 2 - 2, s / 2 - 4, r); },
           [&](float, float y, float) {
               // White down to y = 8, then easing to 0.88 grey at y = 88.
               return Mix(kWhite, Rgba{0.88f, 0.88f, 0.88f, 1}, SmoothStep(8, s - 8, y));
           });
    return c;
}

Canvas Panel() {
    const float s = 128, r = 40;
    Canvas c(128, 128);
    // A soft shadow that shows 5 px below the white face and 2 px at each side. At the top it
    // starts 1 px lower than the face and stays hidden.
    c.Fill([&](float x, float y) { return sdf::Box(x, y, s / 2, s / 2 + 2, s / 2 - 4, s / 2 - 5, r); },
           Rgba{0, 0, 0, 0.18f});
    c.Fill([&](float x, float y) { return sdf::Box(x, y, s / 2, s / 2 - 1, s / 2 - 6, s / 2 - 7, r - 2); },
           kWhite);
    return c;
}

Canvas Restart() {
    const float m = kIcon / 2.0f, R = 36, w = 9;
    return Shape(kIcon, kIcon, [=](float x, float y) {
        // An open ring (gap at the top right) with an arrow head at its end.
        float ring = std::fabs(std::hypot(x - m, y - m) - R) - w;
        const float a = Angle(x, y, m, m);
        // Starts straight up and runs 0.9 radians, about 52 degrees, clockwise.
        const bool gap = a > -kPi / 2 && a < -kPi / 2 + 0.9f;
        if (gap) {
            // Raising the distance to at least 4 px counts the wedge as outside, so nothing is
            // painted there.
            ring = std::max(ring, 4.0f);
        }
        // A triangle pointing right, centred on the ring's top at y = 28, where the gap begins.
        std::vector<float> head = {m - 4, m - R - 24, m + 24, m - R, m - 4, m - R + 24};
        return sdf::Union(ring, sdf::Polygon(x, y, head));
    });
}

Canvas Hint() {
    const float m = kIcon / 2.0f;
    return Shape(kIcon, kIcon, [=](float x, float y) {
        float bulb = sdf::Circle(x, y, m, m - 12, 32);
        // The neck starts at y = 72, inside the bulb, which reaches down to 84. It ends at 100 and
        // the base starts at 102; the cut below runs from 97.5 to 102.5 and widens that slit to 5
        // px.
        float neck = sdf::Box(x, y, m, m + 22, 16, 14, 4);
        float base = sdf::Box(x, y, m, m + 44, 14, 6, 5);
        float shape = sdf::Union(sdf::Union(bulb, neck), base);
        // A gap between neck and base reads as the screw thread.
        shape = sdf::Subtract(shape, sdf::Box(x, y, m, m + 36, 20, 2.5f));
        // Shine inside the bulb.
        shape = sdf::Subtract(shape, sdf::Segment(x, y, m - 16, m - 16, m - 6, m - 30, 4));
        return shape;
    });
}

Canvas Skip() {
    const float m = kIcon / 2.0f;
    return Shape(kIcon, kIcon, [=](float x, float y) {
        std::vector<float> t1 = {m - 44, m - 30, m - 8, m, m - 44, m + 30};
        std::vector<float> t2 = {m - 10, m - 30, m + 26, m, m - 10, m + 30};
        // Taking 2 off the distance grows each triangle by 2 px and rounds its corners.
        float d = sdf::Union(sdf::Polygon(x, y, t1) - 2, sdf::Polygon(x, y, t2) - 2);
        return sdf::Union(d, sdf::Box(x, y, m + 38, m, 6, 30, 3));
    });
}

Canvas Settings() {
    const float m = kIcon / 2.0f;
    return Shape(kIcon, kIcon, [=](float x, float y) {
        float d = sdf::Circle(x, y, m, m, 36);
        for (int i = 0; i < 8; ++i) {
            // Turn changes its arguments, so each tooth starts from a fresh copy of the point.
            float px = x, py = y;
            // The point is turned backwards instead of the shape forwards: one box on the right
            // side then appears at all eight 45-degree steps. It begins at radius 30, inside the
            // body of radius 36, so no seam shows.
            Turn(px, py, m, m, -static_cast<float>(i) * kPi / 4);
            d = sdf::Union(d, sdf::Box(px, py, m + 42, m, 12, 10, 3));
        }
        return sdf::Subtract(d, sdf::Circle(x, y, m, m, 15));
    });
}

Canvas Close() {
    const float m = kIcon / 2.0f;
    return Shape(kIcon, kIcon, [=](float x, float y) {
        return sdf::Union(sdf::Segment(x, y, m - 34, m - 34, m + 34, m + 34, 10),
                          sdf::Segment(x, y, m - 34, m + 34, m + 34, m - 34, 10));
    });
}

Canvas Star() {
    const float m = kIcon / 2.0f;
    std::vector<float> xy;
    for (int i = 0; i < 10; ++i) {
        // Begins straight up and steps 36 degrees, so even corners are the tips and odd ones the
        // notches.
        const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
        const float r = (i % 2 == 0) ? 58.0f : 25.0f;
        xy.push_back(m + std::cos(a) * r);
        // Moved down 5 px to look centred: the top tip reaches 58 px up, but the lowest tips only
        // about 47 px down.
        xy.push_back(m + 5 + std::sin(a) * r);
    }
    // The corners are computed once and copied into the function, not rebuilt for each point.
    return Shape(kIcon, kIcon, [=](float x, float y) { return sdf::Polygon(x, y, xy) - 3; });
}

Canvas Music() {
    const float m = kIcon / 2.0f;
    return Shape(kIcon, kIcon, [=](float x, float y) {
        float heads = sdf::Union(sdf::Ellipse(x, y, m - 26, m + 30, 17, 13),
                                 sdf::Ellipse(x, y, m + 30, m + 20, 17, 13));
        // Each stem runs down to the middle height of its note head and overlaps its right side.
        // The beam's corners match the outer edges of the stems and cover their tops.
        float stems = sdf::Union(sdf::Box(x, y, m - 12, m - 6, 5, 36), sdf::Box(x, y, m + 44, m - 16, 5, 36));
        std::vector<float> beam = {m - 17, m - 52, m + 49, m - 62, m + 49, m - 44, m - 17, m - 34};
        return sdf::Union(sdf::Union(heads, stems), sdf::Polygon(x, y, beam));
    });
}

Canvas Sound() {
    const float m = kIcon / 2.0f;
    return Shape(kIcon, kIcon, [=](float x, float y) {
        std::vector<float> cone = {m - 48, m - 16, m - 28, m - 16, m - 2,  m - 42,
                                   m - 2,  m + 42, m - 28, m + 16, m - 48, m + 16};
        float d = sdf::Polygon(x, y, cone) - 2;
        for (float R : {22.0f, 42.0f}) {
            float arc = std::fabs(std::hypot(x - (m - 4), y - m) - R) - 5;
            const float a = Angle(x, y, m - 4, m);
            // Keeps just the part of each ring within 0.8 radians, about 46 degrees, of straight
            // right.
            if (std::fabs(a) > 0.8f) {
                arc = std::max(arc, 3.0f);
            }
            d = sdf::Union(d, arc);
        }
        return d;
    });
}

Canvas Vibrate() {
    const float m = kIcon / 2.0f;
    return Shape(kIcon, kIcon, [=](float x, float y) {
        // The absolute value turns the filled box into an outline 10 px thick, half of it on each
        // side of the edge.
        float phone = std::fabs(sdf::Box(x, y, m, m, 22, 40, 8)) - 5;
        phone = sdf::Union(phone, sdf::Box(x, y, m, m + 28, 6, 3, 2));
        // Mirrors the zigzag to the left and right of the phone.
        for (float s : {-1.0f, 1.0f}) {
            std::vector<float> zig = {m + s * 34, m - 26,     m + s * 44, m - 13,     m + s * 34,
                                      m,          m + s * 44, m + 13,     m + s * 34, m + 26};
            // The list holds x, y pairs, so the step is 2: five points give four segments, with i
            // = 0, 2, 4 and 6.
            for (int i = 0; i + 3 < static_cast<int>(zig.size()); i += 2) {
                phone =
                    sdf::Union(phone, sdf::Segment(x, y, zig[i], zig[i + 1], zig[i + 2], zig[i + 3], 3.5f));
            }
        }
        return phone;
    });
}

Canvas Video() {
    const float m = kIcon / 2.0f;
    return Shape(kIcon, kIcon, [=](float x, float y) {
        float screen = sdf::Box(x, y, m, m, 52, 38, 14);
        std::vector<float> play = {m - 14, m - 20, m + 22, m, m - 14, m + 20};
        return sdf::Subtract(screen, sdf::Polygon(x, y, play) - 2);
    });
}

Canvas NoAds() {
    const float m = kIcon / 2.0f;
    return Shape(kIcon, kIcon, [=](float x, float y) {
        float ring = std::fabs(sdf::Circle(x, y, m, m, 50)) - 7;
        float slash = sdf::Segment(x, y, m - 35, m - 35, m + 35, m + 35, 7);
        float screen = sdf::Box(x, y, m, m, 28, 20, 7);
        std::vector<float> play = {m - 7, m - 11, m + 12, m, m - 7, m + 11};
        screen = sdf::Subtract(screen, sdf::Polygon(x, y, play) - 1);
        // Cuts a wider stroke, radius 13 against 7, along the slash for a clear margin of 6 px on
        // both sides. It has to come before the union below, or it would remove the slash too.
        screen = sdf::Subtract(screen, sdf::Segment(x, y, m - 35, m - 35, m + 35, m + 35, 13));
        return sdf::Union(sdf::Union(ring, slash), screen);
    });
}

Canvas Check() {
    const float m = kIcon / 2.0f;
    return Shape(kIcon, kIcon, [=](float x, float y) {
        // Both strokes share the point (m - 12, m + 28), so they join without a gap.
        return sdf::Union(sdf::Segment(x, y, m - 38, m + 2, m - 12, m + 28, 10),
                          sdf::Segment(x, y, m - 12, m + 28, m + 40, m - 28, 10));
    });
}

Canvas Switch(bool on) {
    const float w = 120, h = 64;
    Canvas c(120, 64);
    const Rgba track = on ? Hex(0x35C94B) : Hex(0xB8BCC6);
    c.Fill([&](float x, float y) { return sdf::Box(x, y, w / 2, h / 2, w / 2 - 2, h / 2 - 2, h / 2 - 2); },
           track);
    // The knob's centre is at x = 88 when on and 32 when off. Its shadow goes first, 2 px lower
    // and 1 px larger.
    const float kx = on ? w - h / 2 : h / 2;
    c.Fill([&](float x, float y) { return sdf::Circle(x, y, kx, h / 2 + 2, h / 2 - 6); },
           Rgba{0, 0, 0, 0.2f});
    c.Fill([&](float x, float y) { return sdf::Circle(x, y, kx, h / 2, h / 2 - 7); }, kWhite);
    return c;
}

}  // namespace

bool BuildUiSprites(Outputs& out, std::string& error) {
    struct Item {
        const char* path;
        Canvas picture;
        engine::SpriteBorder border;
    };
    std::vector<Item> items;
    // A constant distance of -8 puts every pixel well inside, so the square is solid with no
    // softened edge.
    items.push_back({"Sprites/White", Shape(8, 8, [](float, float) { return -8.0f; }), {}});
    items.push_back({"Sprites/Circle",
                     Shape(kIcon, kIcon, [](float x, float y) { return sdf::Circle(x, y, 64, 64, 63); }),
                     {}});
    // The border has to hold the whole rounded corner, or stretching would distort it. Here the
    // face ends 6 px above the bottom and curves over 34 px, which makes 40.
    items.push_back({"Sprites/Button", Button(), {40, 40, 40, 40}});
    items.push_back({"Sprites/Panel", Panel(), {48, 48, 48, 48}});
    items.push_back({"Sprites/IconRestart", Restart(), {}});
    items.push_back({"Sprites/IconHint", Hint(), {}});
    items.push_back({"Sprites/IconSkip", Skip(), {}});
    items.push_back({"Sprites/IconSettings", Settings(), {}});
    items.push_back({"Sprites/IconClose", Close(), {}});
    items.push_back({"Sprites/IconCoin", DrawCoin(kIcon, 0.0f), {}});
    items.push_back({"Sprites/IconStar", Star(), {}});
    items.push_back({"Sprites/IconMusic", Music(), {}});
    items.push_back({"Sprites/IconSound", Sound(), {}});
    items.push_back({"Sprites/IconVibrate", Vibrate(), {}});
    items.push_back({"Sprites/IconVideo", Video(), {}});
    items.push_back({"Sprites/IconNoAds", NoAds(), {}});
    items.push_back({"Sprites/IconCheck", Check(), {}});
    items.push_back({"Sprites/SwitchOn", Switch(true), {}});
    items.push_back({"Sprites/SwitchOff", Switch(false), {}});
    for (const auto& it : items) {
        if (!AddSprite(it.path, it.picture, it.border, out, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace assetgen
