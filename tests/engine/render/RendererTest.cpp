#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::DrawOptions;
using engine::RectF;
using engine::Sprite;
using engine::Texture;
using rendertest::Near;
using rendertest::PixelAt;

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};
constexpr Color32 kWhite{255, 255, 255, 255};

// A texture from rows of pixels, sampled without filtering so edges stay exact.
std::shared_ptr<Texture> Pixels(int w, int h, std::initializer_list<Color32> colours) {
    std::vector<std::uint8_t> rgba;
    for (Color32 c : colours) {
        rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
    }
    auto t = Texture::Create(w, h, rgba, "test");
    EXPECT_TRUE(t.ok()) << t.error();
    t.value()->SetFilter(Texture::Filter::Point);
    return t.value();
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        r = rendertest::Offscreen(64, 64);
        ASSERT_NE(r, nullptr);
        r->BeginFrame(Color::black());
    }
    std::unique_ptr<engine::Renderer> r;
};

TEST_F(RendererTest, FillRectCoversExactlyItsPixels) {
    r->FillRect({10, 20, 8, 4}, Color(1, 0, 0));
    struct Case {
        int x, y;
        Color32 expected;
    } cases[] = {{10, 20, kRed},   {17, 23, kRed},   {9, 20, kBlack},
                 {18, 20, kBlack}, {10, 19, kBlack}, {10, 24, kBlack}};
    auto px = r->ReadPixels();
    ASSERT_TRUE(px.ok()) << px.error();
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(px.value()->GetPixel(c.x, c.y), c.expected)) << "at " << c.x << "," << c.y;
    }
}

TEST_F(RendererTest, TranslucentFillBlendsOverTheTarget) {
    r->FillRect({0, 0, 64, 64}, Color(1, 1, 1));
    r->FillRect({0, 0, 32, 32}, Color(1, 0, 0, 0.5f));
    EXPECT_TRUE(Near(PixelAt(*r, 5, 5), Color32{255, 127, 127, 255}, 2));
    EXPECT_TRUE(Near(PixelAt(*r, 40, 40), kWhite));
}

TEST_F(RendererTest, SpriteIsTintedAndFaded) {
    auto tex = Texture::Filled(4, 4, kWhite);
    Sprite s("white", tex, {0, 0, 4, 4});
    DrawOptions tint;
    tint.color = Color(0, 1, 0);
    r->DrawSprite(s, {0, 0, 20, 20}, tint);
    DrawOptions fade;
    fade.color = Color(1, 1, 1, 0.5f);
    r->DrawSprite(s, {30, 30, 20, 20}, fade);
    EXPECT_TRUE(Near(PixelAt(*r, 10, 10), kGreen));
    EXPECT_TRUE(Near(PixelAt(*r, 40, 40), Color32{127, 127, 127, 255}, 2));
    EXPECT_TRUE(Near(PixelAt(*r, 25, 25), kBlack));
}

TEST_F(RendererTest, SpriteShowsOnlyItsRectangleOfTheTexture) {
    auto tex = Pixels(2, 1, {kRed, kBlue});
    Sprite s("right half", tex, {1, 0, 1, 1});
    r->DrawSprite(s, {0, 0, 16, 16});
    EXPECT_TRUE(Near(PixelAt(*r, 0, 0), kBlue));
    EXPECT_TRUE(Near(PixelAt(*r, 15, 15), kBlue));
}

// Quadrants red | green over blue | white; a quarter turn counter-clockwise on screen moves
// the top-right quadrant to the top-left, and so on.
TEST_F(RendererTest, RotationTurnsCounterClockwiseAboutThePivot) {
    auto tex = Pixels(2, 2, {kRed, kGreen, kBlue, kWhite});
    Sprite s("quad", tex, {0, 0, 2, 2});
    struct Case {
        float rotation;
        Color32 topLeft, topRight, bottomLeft, bottomRight;
    } cases[] = {
        {0, kRed, kGreen, kBlue, kWhite},   {90, kGreen, kWhite, kRed, kBlue},
        {180, kWhite, kBlue, kGreen, kRed}, {270, kBlue, kRed, kWhite, kGreen},
        {-90, kBlue, kRed, kWhite, kGreen},
    };
    for (const auto& c : cases) {
        r->BeginFrame(Color::black());
        DrawOptions o;
        o.rotation = c.rotation;
        r->DrawSprite(s, {12, 12, 40, 40}, o);
        auto px = r->ReadPixels();
        ASSERT_TRUE(px.ok());
        const Texture& t = *px.value();
        EXPECT_TRUE(Near(t.GetPixel(20, 20), c.topLeft)) << c.rotation;
        EXPECT_TRUE(Near(t.GetPixel(44, 20), c.topRight)) << c.rotation;
        EXPECT_TRUE(Near(t.GetPixel(20, 44), c.bottomLeft)) << c.rotation;
        EXPECT_TRUE(Near(t.GetPixel(44, 44), c.bottomRight)) << c.rotation;
        r->EndFrame();
    }
}

TEST_F(RendererTest, RotationAboutAnOffCentrePivotMovesTheRectangle) {
    auto tex = Texture::Filled(2, 2, kWhite);
    Sprite s("w", tex, {0, 0, 2, 2});
    DrawOptions o;
    o.rotation = 90;
    o.pivot = engine::Vector2{10, 10};  // the rectangle's top-left corner
    // 20 x 10 to the right of the pivot turns to 10 x 20 above it.
    r->DrawSprite(s, {10, 10, 20, 10}, o);
    EXPECT_TRUE(Near(PixelAt(*r, 15, 2), kWhite));
    EXPECT_TRUE(Near(PixelAt(*r, 20, 15), kBlack));
}

// 3 x 3 texture, one colour per slice; border of one pixel drawn ten pixels wide.
TEST_F(RendererTest, SlicedSpriteKeepsCornersAndStretchesTheCentre) {
    const Color32 c1{10, 0, 0, 255}, c2{20, 0, 0, 255}, c3{30, 0, 0, 255}, c4{40, 0, 0, 255},
        mid{0, 200, 0, 255}, c6{60, 0, 0, 255}, c7{70, 0, 0, 255}, c8{80, 0, 0, 255}, c9{90, 0, 0, 255};
    auto tex = Pixels(3, 3, {c1, c2, c3, c4, mid, c6, c7, c8, c9});
    Sprite s("nine", tex, {0, 0, 3, 3}, {1, 1, 1, 1});
    DrawOptions o;
    o.sliced = true;
    o.borderScale = 10;
    r->DrawSprite(s, {0, 0, 60, 40}, o);
    struct Case {
        int x, y;
        Color32 expected;
    } cases[] = {{2, 2, c1},   {30, 2, c2}, {57, 2, c3},  {2, 20, c4},  {30, 20, mid},
                 {57, 20, c6}, {2, 37, c7}, {30, 37, c8}, {57, 37, c9}, {11, 11, mid}};
    auto px = r->ReadPixels();
    ASSERT_TRUE(px.ok());
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(px.value()->GetPixel(c.x, c.y), c.expected)) << "at " << c.x << "," << c.y;
    }
}

TEST_F(RendererTest, SlicedSpriteSmallerThanItsBordersShrinksThem) {
    const Color32 a{200, 0, 0, 255}, b{0, 0, 200, 255};
    auto tex = Pixels(3, 1, {a, kWhite, b});
    Sprite s("bar", tex, {0, 0, 3, 1}, {1, 0, 1, 0});
    DrawOptions o;
    o.sliced = true;
    o.borderScale = 20;  // 40 pixels of borders into 20
    r->DrawSprite(s, {0, 0, 20, 10}, o);
    EXPECT_TRUE(Near(PixelAt(*r, 4, 5), a));
    EXPECT_TRUE(Near(PixelAt(*r, 15, 5), b));
    EXPECT_TRUE(Near(PixelAt(*r, 25, 5), kBlack));
}

TEST_F(RendererTest, ClipRectanglesNestByIntersection) {
    r->PushClip({0, 0, 32, 32});
    r->PushClip({16, 16, 32, 32});
    ASSERT_TRUE(r->clip().has_value());
    EXPECT_EQ(*r->clip(), (RectF{16, 16, 16, 16}));
    r->FillRect({0, 0, 64, 64}, Color(1, 0, 0));
    r->PopClip();
    r->FillRect({0, 0, 64, 8}, Color(0, 0, 1));
    r->PopClip();
    EXPECT_FALSE(r->clip().has_value());
    r->FillRect({0, 56, 64, 8}, Color(0, 1, 0));
    struct Case {
        int x, y;
        Color32 expected;
    } cases[] = {{20, 20, kRed}, {31, 31, kRed},  {10, 20, kBlack}, {40, 20, kBlack},
                 {5, 4, kBlue},  {40, 4, kBlack}, {60, 60, kGreen}};
    auto px = r->ReadPixels();
    ASSERT_TRUE(px.ok());
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(px.value()->GetPixel(c.x, c.y), c.expected)) << "at " << c.x << "," << c.y;
    }
}

TEST_F(RendererTest, DisjointClipsHideEverything) {
    r->PushClip({0, 0, 10, 10});
    r->PushClip({30, 30, 10, 10});
    r->FillRect({0, 0, 64, 64}, Color(1, 0, 0));
    auto tex = Texture::Filled(2, 2, kWhite);
    r->DrawSprite(Sprite("w", tex, {0, 0, 2, 2}), {0, 0, 64, 64});
    r->PopClip();
    r->PopClip();
    auto px = r->ReadPixels();
    ASSERT_TRUE(px.ok());
    for (int y = 0; y < 64; y += 7) {
        for (int x = 0; x < 64; x += 7) {
            ASSERT_TRUE(Near(px.value()->GetPixel(x, y), kBlack)) << x << "," << y;
        }
    }
}

TEST_F(RendererTest, MeshDrawsVertexColours) {
    std::vector<engine::Vertex> v = {
        {{0, 0}, Color(1, 0, 0), {}}, {{64, 0}, Color(1, 0, 0), {}}, {{0, 64}, Color(1, 0, 0), {}}};
    r->DrawMesh(nullptr, v, {0, 1, 2});
    EXPECT_TRUE(Near(PixelAt(*r, 10, 10), kRed));
    EXPECT_TRUE(Near(PixelAt(*r, 60, 60), kBlack));
}

TEST_F(RendererTest, TexturedMeshSamplesByUv) {
    auto tex = Pixels(2, 1, {kRed, kBlue});
    // A quad showing only the right half of the texture.
    std::vector<engine::Vertex> v = {{{0, 0}, Color::white(), {0.75f, 0}},
                                     {{32, 0}, Color::white(), {1, 0}},
                                     {{32, 32}, Color::white(), {1, 1}},
                                     {{0, 32}, Color::white(), {0.75f, 1}}};
    r->DrawMesh(tex.get(), v, {0, 1, 2, 2, 3, 0});
    EXPECT_TRUE(Near(PixelAt(*r, 16, 16), kBlue));
}

// Quads whose texture is turned a quarter (the UI's pipe pieces at 90 and 270 degrees) must map
// their UVs exactly: the software renderer's rectangle shortcut used to turn them the wrong way.
TEST_F(RendererTest, QuarterTurnedTexturedQuadsKeepTheirUvMapping) {
    // Left half red, right half blue; top-left corner (uv 0,0) is the left side.
    std::vector<Color32> row(16, kRed);
    std::fill(row.begin() + 8, row.end(), kBlue);
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < 16; ++y) {
        for (Color32 c : row) {
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    auto tex = Texture::Create(16, 16, rgba, "halves").value();
    tex->SetFilter(Texture::Filter::Point);
    struct Case {
        const char* name;
        // UVs at the screen corners top-left, top-right, bottom-right, bottom-left.
        engine::Vector2 uv[4];
        Color32 top, bottom, left, right;
    };
    const Case cases[] = {
        // Turned 90 degrees counter-clockwise: the texture's left (red) lies at the bottom.
        {"ccw90", {{1, 0}, {1, 1}, {0, 1}, {0, 0}}, kBlue, kRed, kBlack, kBlack},
        // Turned 270 degrees counter-clockwise: the texture's left (red) lies at the top.
        {"ccw270", {{0, 1}, {0, 0}, {1, 0}, {1, 1}}, kRed, kBlue, kBlack, kBlack},
        // Unturned and half-turned quads for comparison.
        {"none", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, kBlack, kBlack, kRed, kBlue},
        {"half", {{1, 1}, {0, 1}, {0, 0}, {1, 0}}, kBlack, kBlack, kBlue, kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        r->BeginFrame(Color::black());
        const engine::Vector2 corners[4] = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
        std::vector<engine::Vertex> v;
        for (int i = 0; i < 4; ++i) {
            v.push_back({corners[i], Color::white(), c.uv[i]});
        }
        r->DrawMesh(tex.get(), v, {0, 1, 2, 2, 3, 0});
        if (c.top != kBlack) {
            EXPECT_TRUE(Near(PixelAt(*r, 32, 8), c.top));
            EXPECT_TRUE(Near(PixelAt(*r, 32, 56), c.bottom));
        } else {
            EXPECT_TRUE(Near(PixelAt(*r, 8, 32), c.left));
            EXPECT_TRUE(Near(PixelAt(*r, 56, 32), c.right));
        }
    }
}

// Two half-transparent quads that share an edge at a fractional pixel: every pixel of the row
// they cross is covered exactly once (no seam, no double blend), whatever corner a quad starts
// at and whether it is a fill or textured, clipped or not.
TEST_F(RendererTest, AdjacentQuadsShareTheirEdgeExactlyInAnyCornerOrder) {
    auto white = Pixels(1, 1, {kWhite});
    // Corner orders as index lists over the corners top-left, top-right, bottom-right, bottom-left.
    struct Order {
        const char* name;
        std::vector<int> indices;
    };
    const Order orders[] = {
        {"top-left first", {0, 1, 2, 2, 3, 0}},
        {"bottom-left first", {3, 0, 1, 1, 2, 3}},
        {"other diagonal", {0, 1, 3, 1, 2, 3}},
    };
    for (bool textured : {false, true}) {
        for (bool clipped : {false, true}) {
            for (const Order& order : orders) {
                SCOPED_TRACE(std::string(order.name) + (textured ? ", textured" : ", fill") +
                             (clipped ? ", clipped" : ""));
                r->BeginFrame(Color::black());
                if (clipped) {
                    r->PushClip({12, 0, 14, 64});
                }
                const float edges[3] = {10.4f, 20.6f, 30.2f};
                for (int q = 0; q < 2; ++q) {
                    const float x0 = edges[q];
                    const float x1 = edges[q + 1];
                    const engine::Vector2 corners[4] = {{x0, 5.5f}, {x1, 5.5f}, {x1, 15.5f}, {x0, 15.5f}};
                    const engine::Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                    std::vector<engine::Vertex> v;
                    for (int i = 0; i < 4; ++i) {
                        v.push_back({corners[i], Color(1, 0, 0, 0.5f), uvs[i]});
                    }
                    r->DrawMesh(textured ? white.get() : nullptr, v, order.indices);
                }
                auto px = r->ReadPixels();
                ASSERT_TRUE(px.ok()) << px.error();
                const int first = clipped ? 12 : 10;
                const int last = clipped ? 25 : 29;
                for (int x = 0; x < 64; ++x) {
                    const bool inside = x >= first && x <= last;
                    EXPECT_TRUE(Near(px.value()->GetPixel(x, 10), inside ? Color32{128, 0, 0, 255} : kBlack))
                        << "x " << x;
                }
                EXPECT_TRUE(Near(px.value()->GetPixel(15, 5), kBlack));
                EXPECT_TRUE(Near(px.value()->GetPixel(15, 6), Color32{128, 0, 0, 255}));
                EXPECT_TRUE(Near(px.value()->GetPixel(15, 15), Color32{128, 0, 0, 255}));
                EXPECT_TRUE(Near(px.value()->GetPixel(15, 16), kBlack));
                if (clipped) {
                    r->PopClip();
                }
            }
        }
    }
}

// Opaque fills go straight into the offscreen surface: they still respect the draw order and
// the clip, and cover what was drawn before them.
TEST_F(RendererTest, OpaqueFillsKeepDrawingOrderAndClip) {
    auto tex = Pixels(1, 1, {kBlue});
    const std::vector<engine::Vertex> under = {{{0, 0}, Color::white(), {0, 0}},
                                               {{40, 0}, Color::white(), {1, 0}},
                                               {{40, 40}, Color::white(), {1, 1}},
                                               {{0, 40}, Color::white(), {0, 1}}};
    r->DrawMesh(tex.get(), under, {0, 1, 2, 2, 3, 0});
    r->PushClip({0, 0, 20, 64});
    r->FillRect({10, 10, 40, 40}, Color(0, 1, 0));
    r->PopClip();
    r->DrawMesh(tex.get(), under, {0, 1, 2});  // the upper-right half over the fill
    EXPECT_TRUE(Near(PixelAt(*r, 5, 30), kBlue));    // under the fill's left edge
    EXPECT_TRUE(Near(PixelAt(*r, 15, 35), kGreen));  // fill, below the second triangle
    EXPECT_TRUE(Near(PixelAt(*r, 15, 12), kBlue));   // second triangle over the fill
    EXPECT_TRUE(Near(PixelAt(*r, 30, 35), kBlue));   // clipped away: the first quad shows
    EXPECT_TRUE(Near(PixelAt(*r, 45, 45), kBlack));
}

TEST_F(RendererTest, MeshWithAnIndexOutsideItsVerticesIsRefused) {
    std::vector<engine::Vertex> v = {
        {{0, 0}, Color(1, 0, 0), {}}, {{64, 0}, Color(1, 0, 0), {}}, {{0, 64}, Color(1, 0, 0), {}}};
    r->DrawMesh(nullptr, v, {0, 1, 3});
    r->DrawMesh(nullptr, v, {0, -1, 2});
    EXPECT_TRUE(Near(PixelAt(*r, 10, 10), kBlack));
}

TEST_F(RendererTest, ChangedTexturePixelsAreUploadedAgain) {
    auto tex = Texture::Filled(2, 2, kRed);
    Sprite s("t", tex, {0, 0, 2, 2});
    r->DrawSprite(s, {0, 0, 16, 16});
    EXPECT_TRUE(Near(PixelAt(*r, 8, 8), kRed));
    r->EndFrame();
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            tex->SetPixel(x, y, kBlue);
        }
    }
    r->BeginFrame(Color::black());
    r->DrawSprite(s, {0, 0, 16, 16});
    EXPECT_TRUE(Near(PixelAt(*r, 8, 8), kBlue));
}

// A texture that can decode itself again frees its pixels once uploaded; drawing it later, in
// this renderer or another, still shows them.
TEST_F(RendererTest, UploadedDeferredTexturesFreeTheirPixels) {
    const auto bytes = engine::Png::Encode(2, 2, std::vector<std::uint8_t>{255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0,
                                                                           255, 255, 0, 0, 255});
    ASSERT_TRUE(bytes.ok()) << bytes.error();
    auto tex = Texture::DecodeWhenNeeded(bytes.value(), "red").value();
    Sprite s("t", tex, {0, 0, 2, 2});
    r->DrawSprite(s, {0, 0, 16, 16});
    EXPECT_FALSE(tex->pixelsHeld());
    EXPECT_TRUE(Near(PixelAt(*r, 8, 8), kRed));
    auto other = rendertest::Offscreen(16, 16);
    other->BeginFrame(Color::black());
    other->DrawSprite(s, {0, 0, 16, 16});
    EXPECT_TRUE(Near(PixelAt(*other, 8, 8), kRed));
}

// An atlas of noise (every pixel different), 64 x 256, with a sprite at its top and one near its
// bottom, as a deferred texture (decoded as it is drawn) and as one decoded whole at once.
struct NoiseAtlas {
    static constexpr int kW = 64;
    static constexpr int kH = 256;
    std::string png = engine::Png::Encode(kW, kH, rendertest::Noise(kW, kH)).value();
    engine::RectI top{16, 0, 32, 40};
    engine::RectI low{8, 200, 40, 40};
};

// The ways the UI and the board draw a sprite: whole-pixel copies, scaled, quarter turned, and
// turned by any angle (triangles), through sprites and meshes.
enum class Way { Sprite, SpriteScaled, Mesh, MeshScaled, MeshQuarterTurned, MeshTurned };

void DrawWay(engine::Renderer& r, const Sprite& s, Way way, engine::Vector2 at) {
    if (way == Way::Sprite || way == Way::SpriteScaled) {
        const float k = way == Way::Sprite ? 1.0f : 0.6f;
        r.DrawSprite(s, {at.x, at.y, s.rect().w * k, s.rect().h * k});
        return;
    }
    // Texture coordinates as the UI's meshes give them: the sprite's, v from the top.
    const engine::UVRect uv = s.OuterUV();
    std::array<engine::Vector2, 4> uvs = {engine::Vector2{uv.xMin, 1 - uv.yMax}, {uv.xMax, 1 - uv.yMax},
                                          {uv.xMax, 1 - uv.yMin}, {uv.xMin, 1 - uv.yMin}};
    const float k = way == Way::MeshScaled ? 0.7f : 1.0f;
    const float w = s.rect().w * k;
    const float h = s.rect().h * k;
    std::array<engine::Vector2, 4> corners = {engine::Vector2{at.x, at.y}, {at.x + w, at.y}, {at.x + w, at.y + h},
                                              {at.x, at.y + h}};
    if (way == Way::MeshQuarterTurned) {
        std::rotate(uvs.begin(), uvs.begin() + 1, uvs.end());
        corners = {engine::Vector2{at.x, at.y}, {at.x + h, at.y}, {at.x + h, at.y + w}, {at.x, at.y + w}};
    } else if (way == Way::MeshTurned) {
        const float c = std::cos(0.5f);
        const float sn = std::sin(0.5f);
        for (auto& p : corners) {
            const float dx = p.x - at.x - w / 2;
            const float dy = p.y - at.y - h / 2;
            p = {at.x + w / 2 + dx * c - dy * sn, at.y + h / 2 + dx * sn + dy * c};
        }
    }
    std::vector<engine::Vertex> v;
    for (int i = 0; i < 4; ++i) {
        v.push_back({corners[i], Color::white(), uvs[i]});
    }
    r.DrawMesh(s.texture().get(), v, {0, 1, 2, 2, 3, 0});
}

using MakeRenderer = std::function<std::unique_ptr<engine::Renderer>()>;

// A renderer that has drawn the whole of `tex` once, so that it holds all its rows, then starts
// a clear frame: the reference that draws from a texture decoded and uploaded whole.
std::unique_ptr<engine::Renderer> WithWholeUpload(const Texture& tex,
                                                  const MakeRenderer& make = [] { return rendertest::Offscreen(96, 96); }) {
    auto r = make();
    r->BeginFrame(Color::black());
    r->DrawTexture(tex, {0, 0, tex.width(), tex.height()}, {0, 0, 4, 4});
    r->EndFrame();
    r->BeginFrame(Color::black());
    return r;
}

std::vector<std::uint8_t> Frame(const engine::Renderer& r) {
    auto px = r.ReadPixels();
    EXPECT_TRUE(px.ok()) << px.error();
    return px.ok() ? px.value()->pixels() : std::vector<std::uint8_t>{};
}

// How many channels of two frames differ by more than `tolerance`.
int Differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b, int tolerance) {
    if (a.size() != b.size()) {
        return -1;
    }
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        n += std::abs(a[i] - b[i]) > tolerance ? 1 : 0;
    }
    return n;
}

// A sprite drawn from an atlas decoded only as far down as it reaches has the pixels of the
// same atlas decoded whole (within `tolerance`), drawn in each of `ways`; a sprite lower down
// then decodes the rest, again with the same pixels, and the texture holds no pixels of its own
// throughout.
void ExpectPartlyDecodedDrawsAsWhole(const MakeRenderer& make, std::initializer_list<Way> ways, int tolerance) {
    const NoiseAtlas atlas;
    for (Way way : ways) {
        SCOPED_TRACE("way " + std::to_string(static_cast<int>(way)));
        auto deferred = Texture::DecodeWhenNeeded(atlas.png, "noise-atlas").value();
        auto whole = Texture::Decode(atlas.png, "noise-atlas").value();
        auto partly = make();
        auto full = WithWholeUpload(*whole, make);
        partly->BeginFrame(Color::black());
        DrawWay(*partly, Sprite("top", deferred, atlas.top), way, {8, 8});
        DrawWay(*full, Sprite("top", whole, atlas.top), way, {8, 8});
        EXPECT_EQ(Differing(Frame(*partly), Frame(*full), tolerance), 0);
        DrawWay(*partly, Sprite("low", deferred, atlas.low), way, {48, 48});
        DrawWay(*full, Sprite("low", whole, atlas.low), way, {48, 48});
        EXPECT_EQ(Differing(Frame(*partly), Frame(*full), tolerance), 0);
        EXPECT_FALSE(deferred->pixelsHeld());
        // The next frame draws both from what the first decoded.
        for (auto* r : {partly.get(), full.get()}) {
            r->EndFrame();
            r->BeginFrame(Color::black());
        }
        DrawWay(*partly, Sprite("low", deferred, atlas.low), way, {8, 8});
        DrawWay(*partly, Sprite("top", deferred, atlas.top), way, {48, 48});
        DrawWay(*full, Sprite("low", whole, atlas.low), way, {8, 8});
        DrawWay(*full, Sprite("top", whole, atlas.top), way, {48, 48});
        EXPECT_EQ(Differing(Frame(*partly), Frame(*full), tolerance), 0);
        for (auto* r : {partly.get(), full.get()}) {
            r->EndFrame();
        }
    }
}

// The software renderer (offscreen and the game's headless runs) draws the very same pixels.
TEST(RendererAtlasTest, PartlyDecodedAtlasesDrawTheWholeDecodesPixels) {
    ExpectPartlyDecodedDrawsAsWhole([] { return rendertest::Offscreen(96, 96); },
                                    {Way::Sprite, Way::SpriteScaled, Way::Mesh, Way::MeshScaled,
                                     Way::MeshQuarterTurned, Way::MeshTurned},
                                    0);
}

// A window's renderer, here OpenGL without a display where the system has it (SDL's offscreen
// video driver), else SDL's software one: its textures too hold only the rows drawn until a draw
// goes further down. A GPU samples the coordinates taken over the rows held a hair apart from
// the whole texture's, so a channel may differ by a step of filtering, no more.
TEST(RendererAtlasTest, PartlyDecodedAtlasesDrawInAWindowAsWholeOnes) {
    const char* previous = std::getenv("SDL_VIDEODRIVER");
    const std::string restore = previous != nullptr ? previous : "";
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ExpectPartlyDecodedDrawsAsWhole(
        [] {
            auto r = engine::Renderer::CreateWindowed("atlas", 96, 96);
            EXPECT_TRUE(r.ok()) << r.error();
            return r.ok() ? std::move(r).value() : nullptr;
        },
        {Way::Sprite, Way::Mesh, Way::MeshScaled, Way::MeshTurned}, 2);
    if (previous != nullptr) {
        ::setenv("SDL_VIDEODRIVER", restore.c_str(), 1);
    } else {
        ::unsetenv("SDL_VIDEODRIVER");
    }
}

// A sprite drawn turned half round as triangles (each half on its own, as a mesh that is no
// rectangle draws) samples the same texels wherever it lies in its atlas: texture coordinates
// that come a hair short of a texel's edge in float (x / 200 * 200 below x for some x) are
// taken as the edge.
TEST(RendererAtlasTest, ASpriteTurnedHalfRoundDrawsTheSameWhereverItLiesInItsAtlas) {
    constexpr int kW = 200;
    constexpr int kH = 16;
    const auto noise = rendertest::Noise(kW, kH);
    auto atlas = Texture::Create(kW, kH, noise, "strip").value();
    auto draw = [](const Sprite& s) {
        auto r = rendertest::Offscreen(32, 32);
        r->BeginFrame(Color::black());
        const engine::UVRect uv = s.OuterUV();
        const std::vector<engine::Vertex> v = {{{8, 8}, Color::white(), {uv.xMax, 1 - uv.yMin}},
                                               {{20, 8}, Color::white(), {uv.xMin, 1 - uv.yMin}},
                                               {{20, 20}, Color::white(), {uv.xMin, 1 - uv.yMax}},
                                               {{8, 20}, Color::white(), {uv.xMax, 1 - uv.yMax}}};
        r->DrawMesh(s.texture().get(), v, {0, 1, 2});
        r->DrawMesh(s.texture().get(), v, {2, 3, 0});
        return Frame(*r);
    };
    // Edges at 53, 105 and 93 + 12 come short in float; 20 and 32 do not.
    for (int x : {20, 53, 93, 105}) {
        SCOPED_TRACE("sprite at x " + std::to_string(x));
        std::vector<std::uint8_t> own;
        for (int y = 2; y < 14; ++y) {
            own.insert(own.end(), noise.begin() + (y * kW + x) * 4, noise.begin() + (y * kW + x + 12) * 4);
        }
        auto alone = Texture::Create(12, 12, own, "alone").value();
        EXPECT_EQ(draw(Sprite("in atlas", atlas, {x, 2, 12, 12})), draw(Sprite("alone", alone, {0, 0, 12, 12})));
    }
}

// An atlas whose pixels were read before its first draw (a hit test, say) frees them at that
// draw, though the draw reaches only its top, and draws as a whole decode does, lower down too.
TEST(RendererAtlasTest, AnAtlasReadBeforeItsFirstDrawFreesItsPixelsThere) {
    const NoiseAtlas atlas;
    auto deferred = Texture::DecodeWhenNeeded(atlas.png, "noise-atlas").value();
    auto whole = Texture::Decode(atlas.png, "noise-atlas").value();
    ASSERT_EQ(deferred->GetPixel(3, 250), whole->GetPixel(3, 250));
    ASSERT_TRUE(deferred->pixelsHeld());
    auto partly = rendertest::Offscreen(96, 96);
    auto full = WithWholeUpload(*whole);
    partly->BeginFrame(Color::black());
    for (auto& [r, t] : {std::pair{partly.get(), deferred}, std::pair{full.get(), whole}}) {
        DrawWay(*r, Sprite("top", t, atlas.top), Way::Mesh, {8, 8});
    }
    EXPECT_FALSE(deferred->pixelsHeld());
    for (auto& [r, t] : {std::pair{partly.get(), deferred}, std::pair{full.get(), whole}}) {
        DrawWay(*r, Sprite("low", t, atlas.low), Way::MeshScaled, {48, 48});
    }
    EXPECT_EQ(Frame(*partly), Frame(*full));
    EXPECT_FALSE(deferred->pixelsHeld());
}

// Pixels changed while an atlas is decoded only part way are the texture's own: the next draw
// shows them everywhere, below the rows decoded so far too.
TEST(RendererAtlasTest, PixelsChangedInAPartlyDecodedAtlasAreDrawn) {
    const NoiseAtlas atlas;
    auto deferred = Texture::DecodeWhenNeeded(atlas.png, "noise-atlas").value();
    auto whole = Texture::Decode(atlas.png, "noise-atlas").value();
    auto partly = rendertest::Offscreen(96, 96);
    auto full = WithWholeUpload(*whole);
    partly->BeginFrame(Color::black());
    DrawWay(*partly, Sprite("top", deferred, atlas.top), Way::Mesh, {8, 8});
    for (const auto& t : {deferred, whole}) {
        t->SetPixel(20, 5, kRed);
        t->SetPixel(20, 210, kGreen);
    }
    for (auto& [r, t] : {std::pair{partly.get(), deferred}, std::pair{full.get(), whole}}) {
        DrawWay(*r, Sprite("top", t, atlas.top), Way::Mesh, {8, 8});
        DrawWay(*r, Sprite("low", t, atlas.low), Way::Mesh, {48, 48});
    }
    EXPECT_EQ(Frame(*partly), Frame(*full));
    EXPECT_EQ(PixelAt(*partly, 8 + 4, 8 + 5), kRed);
    EXPECT_EQ(PixelAt(*partly, 48 + 12, 48 + 10), kGreen);
}

// An atlas whose data breaks off below the rows its first sprites need: those sprites draw as
// a whole decode draws them, and no error is heard of until a sprite below the break is drawn;
// then one error names the picture, that sprite draws nothing, and nothing tries again.
TEST(RendererAtlasTest, AnAtlasBrokenBelowTheFirstSpritesDrawsThemAndReportsTheBreakOnce) {
    const NoiseAtlas atlas;
    std::vector<std::string> errors;
    const int hook = engine::Log::AddHook([&](const std::string& text, const std::string&, engine::LogType type) {
        if (type == engine::LogType::Error) {
            errors.push_back(text);
        }
    });
    auto broken = Texture::DecodeWhenNeeded(atlas.png.substr(0, atlas.png.size() / 2), "broken-atlas").value();
    auto whole = Texture::Decode(atlas.png, "noise-atlas").value();
    auto partly = rendertest::Offscreen(96, 96);
    auto full = WithWholeUpload(*whole);
    full->EndFrame();
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        for (auto* r : {partly.get(), full.get()}) {
            r->BeginFrame(Color::black());
        }
        DrawWay(*partly, Sprite("top", broken, atlas.top), Way::Mesh, {8, 8});
        DrawWay(*full, Sprite("top", whole, atlas.top), Way::Mesh, {8, 8});
        const auto topOnly = Frame(*full);
        EXPECT_EQ(Frame(*partly), topOnly);
        EXPECT_EQ(errors.size(), frame == 0 ? 0u : 1u);
        DrawWay(*partly, Sprite("low", broken, atlas.low), Way::Mesh, {48, 48});
        DrawWay(*partly, Sprite("low", broken, atlas.low), Way::Sprite, {48, 48});
        EXPECT_EQ(Frame(*partly), topOnly);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("broken-atlas"), std::string::npos) << errors[0];
        for (auto* r : {partly.get(), full.get()}) {
            r->EndFrame();
        }
    }
    engine::Log::RemoveHook(hook);
}

// A texture drawn scaled through a mesh is scaled once and kept; changed pixels are scaled anew.
TEST_F(RendererTest, ScaledMeshTexturesFollowTheirPixels) {
    auto tex = Pixels(2, 2, {kRed, kRed, kRed, kRed});
    const std::vector<engine::Vertex> quad = {{{0, 0}, Color::white(), {0, 0}},
                                              {{32, 0}, Color::white(), {1, 0}},
                                              {{32, 32}, Color::white(), {1, 1}},
                                              {{0, 32}, Color::white(), {0, 1}}};
    for (Color32 c : {kRed, kBlue, kGreen}) {
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 2; ++x) {
                tex->SetPixel(x, y, c);
            }
        }
        r->BeginFrame(Color::black());
        r->DrawMesh(tex.get(), quad, {0, 1, 2, 2, 3, 0});
        r->DrawMesh(tex.get(), quad, {0, 1, 2, 2, 3, 0});
        EXPECT_TRUE(Near(PixelAt(*r, 16, 16), c));
        EXPECT_TRUE(Near(PixelAt(*r, 40, 16), kBlack));
        r->EndFrame();
    }
}

TEST_F(RendererTest, ScreenshotIsThePngOfTheFrame) {
    r->FillRect({0, 0, 32, 64}, Color(0, 0, 1));
    rendertest::TempDir dir;
    const auto file = (dir.path() / "shot.png").string();
    auto saved = r->SaveScreenshot(file);
    ASSERT_TRUE(saved.ok()) << saved.error();
    auto back = Texture::LoadFile(file);
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value()->width(), 64);
    EXPECT_EQ(back.value()->height(), 64);
    EXPECT_TRUE(Near(back.value()->GetPixel(10, 10), kBlue));
    EXPECT_TRUE(Near(back.value()->GetPixel(50, 10), kBlack));
}

// The file holds the frame exactly, every channel of every pixel: translucent blending (alpha
// below 255), noise, the draw made just before the save, and the whole target while a clip is set.
TEST_F(RendererTest, ScreenshotHoldsExactlyThePixelsOfTheFrame) {
    std::vector<std::uint8_t> noise(16 * 16 * 4);
    std::uint32_t seed = 5;
    for (auto& b : noise) {
        seed = seed * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(seed >> 16);
    }
    auto noisy = Texture::Create(16, 16, noise, "noise").value();
    r->FillRect({0, 0, 64, 20}, Color(0.2f, 0.3f, 0.6f));
    r->DrawTexture(*noisy, {0, 0, 16, 16}, {8, 24, 40, 30});
    DrawOptions faint;
    faint.color = Color(1, 0.5f, 0.25f, 0.3f);
    r->DrawSprite(Sprite("white", Texture::Filled(2, 2, kWhite), {0, 0, 2, 2}), {20, 10, 40, 40}, faint);
    r->PushClip({0, 0, 10, 10});
    r->FillRect({4, 56, 50, 6}, Color(0, 1, 0));  // outside the clip: not drawn
    r->PopClip();
    r->PushClip({30, 30, 20, 20});
    r->FillRect({0, 0, 64, 64}, Color(1, 0, 1, 0.5f));
    rendertest::TempDir dir;
    const auto file = (dir.path() / "shot.png").string();
    auto saved = r->SaveScreenshot(file);
    ASSERT_TRUE(saved.ok()) << saved.error();
    r->PopClip();
    auto back = Texture::LoadFile(file);
    ASSERT_TRUE(back.ok()) << back.error();
    auto frame = r->ReadPixels();
    ASSERT_TRUE(frame.ok()) << frame.error();
    ASSERT_EQ(back.value()->width(), 64);
    ASSERT_EQ(back.value()->height(), 64);
    EXPECT_EQ(back.value()->pixels(), frame.value()->pixels());
    EXPECT_TRUE(Near(back.value()->GetPixel(40, 40), frame.value()->GetPixel(40, 40), 0));
}

// A screenshot that cannot be written is an error naming the file and leaves the folder as it was.
TEST_F(RendererTest, ScreenshotThatCannotBeWrittenIsAnErrorAndLeavesNothing) {
    rendertest::TempDir dir;
    std::filesystem::create_directory(dir.path() / "taken");
    const std::string cases[] = {(dir.path() / "missing" / "shot.png").string(), (dir.path() / "taken").string()};
    for (const std::string& file : cases) {
        auto saved = r->SaveScreenshot(file);
        ASSERT_FALSE(saved.ok()) << file;
        EXPECT_NE(saved.error().find(file), std::string::npos) << saved.error();
    }
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"taken"});
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "taken"));
}

TEST(RendererCreateTest, UnusableSizesAreRefused) {
    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{100000, 10}}) {
        auto r = engine::Renderer::CreateOffscreen(w, h);
        EXPECT_FALSE(r.ok()) << w << "x" << h;
        EXPECT_FALSE(r.error().empty());
    }
}

// The window path runs the same drawing code; the dummy video driver needs no display.
TEST(RendererWindowTest, DummyWindowDrawsAndReadsBackInsideAFrame) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto created = engine::Renderer::CreateWindowed("test", 48, 32);
    ASSERT_TRUE(created.ok()) << created.error();
    auto& r = *created.value();
    EXPECT_TRUE(r.windowed());
    EXPECT_EQ(r.width(), 48);
    EXPECT_EQ(r.height(), 32);
    r.BeginFrame(Color::black());
    r.FillRect({0, 0, 10, 10}, Color(0, 1, 0));
    EXPECT_TRUE(Near(PixelAt(r, 5, 5), kGreen));
    rendertest::TempDir dir;
    const auto file = (dir.path() / "window.png").string();
    ASSERT_TRUE(r.SaveScreenshot(file).ok());
    auto shot = Texture::LoadFile(file);
    ASSERT_TRUE(shot.ok()) << shot.error();
    EXPECT_EQ(shot.value()->pixels(), r.ReadPixels().value()->pixels());
    r.EndFrame();
    EXPECT_FALSE(r.ReadPixels().ok());
    EXPECT_FALSE(r.SaveScreenshot("/nonexistent/never.png").ok());

    engine::InputEvent down;
    down.type = engine::InputEvent::Type::MouseDown;
    down.position = {7, 8};
    down.button = 0;
    r.PushEvent(down);
    std::vector<engine::InputEvent> events;
    r.PollEvents(events);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().type, engine::InputEvent::Type::MouseDown);
    EXPECT_TRUE(r.input().IsMouseButtonDown(engine::MouseButton::Left));
    EXPECT_EQ(r.input().mousePosition(), (engine::Vector2{7, 8}));
}

}  // namespace
