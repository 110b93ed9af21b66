/*
 * Checks the vertices, texture coordinates and triangles that an image with a rectangular hole
 * writes into a vertex helper. Mesh() calls the rebuild directly, so changed fields take effect
 * without running a frame. The rectangle is cut by four x stops and four y stops into a 3 x 3 grid
 * whose middle cell is left out, and Stops() reads those stops back for the tests on padding and
 * clamping. Border adjustment and corner rounding are not part of the rebuild and are called
 * through the peer.
 */
#include <array>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "../engine/ui/UiTestUtil.h"
#include "widgets/ImageWithHole.h"

namespace widgets {

// Reaches the helpers the rebuild does not call.
struct ImageWithHoleTestPeer {
    static engine::SpriteBorder Adjusted(const ImageWithHole& image, engine::SpriteBorder border, engine::Rect rect) {
        return image.GetAdjustedBorders(border, rect);
    }
    // Adds to whatever the helper already holds, so it has to be given a mesh that was built
    // first.
    static void RoundRect(const ImageWithHole& image, engine::VertexHelper& vh) { image.RoundRect(vh); }
};

namespace {

using engine::Vector2;

class ImageWithHoleTest : public engine::test::UiTest {
protected:
    // The centred pivot puts the image's local corners at (-200, -300) and (200, 300), the outer
    // stops that the expectations below start from.
    void SetUp() override {
        UiTest::SetUp();
        engine::Canvas* canvas = MakeCanvas();
        engine::RectTransform* rect =
            MakeRect("Frame", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 600}, {0, 0});
        image = rect->gameObject()->AddComponent<ImageWithHole>();
    }
    engine::VertexHelper Mesh() const {
        engine::VertexHelper vh;
        vh.AddVert({1, 2, 3}, {}, {});  // a leftover the rebuild must clear
        image->OnPopulateMesh(vh);
        return vh;
    }
    // The x and y stops read back from cells 0 (bottom-left) and 7 (top-right) and the hole's corners.
    static std::array<float, 8> Stops(const engine::VertexHelper& vh) {
        // Cells run up each column from the left, four vertices each, starting at the bottom left
        // and going clockwise. Vertex 2 is cell 0's top right, the hole's lower left corner.
        // Vertex 25 is the top left of cell 6, the middle cell of the right column, and so the
        // hole's upper right corner.
        const auto& v = vh.vertices();
        return {v[0].position.x, v[2].position.x, v[25].position.x, v[28 + 2].position.x,
                v[0].position.y, v[2].position.y, v[25].position.y, v[28 + 2].position.y};
    }
    // A 100 x 100 pixel sprite of a 200 x 200 texture with borders of 10 pixels.
    static std::shared_ptr<const engine::Sprite> BorderedSprite() {
        // The sprite covers only a quarter of its texture and has borders on all sides, so its
        // outer and inner texture coordinates differ from each other and from those of a sprite
        // that fills its texture.
        return std::make_shared<const engine::Sprite>("bordered",
                                                      engine::Texture::Filled(200, 200, engine::Color32{255, 255, 255, 255}),
                                                      engine::RectI{0, 100, 100, 100}, engine::SpriteBorder{10, 10, 10, 10},
                                                      Vector2{0.5f, 0.5f});
    }

    ImageWithHole* image = nullptr;
};

TEST_F(ImageWithHoleTest, DefaultFrameOfA400By600RectangleVertexByVertex) {
    const engine::VertexHelper vh = Mesh();
    // The inner stops are the default hole, 100 wide and 200 high around the centre.
    const float xs[4] = {-200, -50, 50, 200};
    const float ys[4] = {-300, -100, 100, 300};
    // Eight cells are drawn, with 4 vertices and 6 indices each. Neighbouring cells don't share
    // vertices.
    ASSERT_EQ(vh.currentVertCount(), 32);
    ASSERT_EQ(vh.currentIndexCount(), 48);
    int cell = 0;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The skipped middle cell doesn't advance the cell number, so the vertices of the
            // eight drawn cells follow each other without a gap.
            if (i == 1 && j == 1) {
                continue;
            }
            SCOPED_TRACE(cell);
            const Vector2 expected[4] = {{xs[i], ys[j]}, {xs[i], ys[j + 1]}, {xs[i + 1], ys[j + 1]}, {xs[i + 1], ys[j]}};
            for (int k = 0; k < 4; ++k) {
                const engine::UIVertex& v = vh.vertices()[static_cast<std::size_t>(cell * 4 + k)];
                EXPECT_EQ(v.position, (engine::Vector3{expected[k].x, expected[k].y, 0.0f})) << "vertex " << k;
                // No sprite is assigned in this test, so there is nothing to take texture
                // coordinates from.
                EXPECT_EQ(v.uv0, (Vector2{0, 0}));
            }
            const std::uint32_t n = static_cast<std::uint32_t>(cell * 4);
            const std::vector<std::uint32_t> tris(vh.indices().begin() + cell * 6, vh.indices().begin() + cell * 6 + 6);
            EXPECT_EQ(tris, (std::vector<std::uint32_t>{n, n + 1, n + 2, n + 2, n + 3, n}));
            ++cell;
        }
    }
}

TEST_F(ImageWithHoleTest, ColourGoesIntoEveryVertexRoundedHalfToEven) {
    image->SetColor({1.0f, 0.5f, 0.0f, 1.0f});
    const engine::VertexHelper vh = Mesh();
    for (const engine::UIVertex& v : vh.vertices()) {
        // 0.5 * 255 is 127.5, which goes to the even neighbour 128; cutting off the fraction would
        // give 127.
        EXPECT_EQ(v.color, (engine::Color32{255, 128, 0, 255}));
    }
}

TEST_F(ImageWithHoleTest, TextureStopsComeFromTheAssignedSprite) {
    const auto sprite = BorderedSprite();
    image->SetSprite(sprite);
    // The override is what the image shows, but the texture coordinates must still be those of the
    // assigned sprite.
    image->SetOverrideSprite(engine::Image::WhiteSprite());
    const engine::VertexHelper vh = Mesh();
    const engine::UVRect outer = sprite->OuterUV();
    const engine::UVRect inner = sprite->InnerUV();
    EXPECT_EQ(vh.vertices()[0].uv0, (Vector2{outer.xMin, outer.yMin}));
    EXPECT_EQ(vh.vertices()[2].uv0, (Vector2{inner.xMin, inner.yMin})) << "hole corner: inner rectangle";
    EXPECT_EQ(vh.vertices()[25].uv0, (Vector2{inner.xMax, inner.yMax}));
    EXPECT_EQ(vh.vertices()[30].uv0, (Vector2{outer.xMax, outer.yMax}));
    EXPECT_EQ(Stops(vh), (std::array<float, 8>{-200, -50, 50, 200, -300, -100, 100, 300})) << "the hole does not move";
}

TEST_F(ImageWithHoleTest, SpritePaddingMovesTheOuterStopsInwardByPaddingOverPixelsPerUnit) {
    // Padding (left 10, bottom 20, right 30, top 40) on a sprite of 50 pixels per unit: on a canvas
    // of 100 reference pixels per unit p is 0.5, so the stops move in by twice the padding.
    const auto padded = std::make_shared<const engine::Sprite>(
        "padded", engine::Texture::Filled(200, 200, engine::Color32{255, 255, 255, 255}), engine::RectI{0, 100, 100, 100},
        engine::SpriteBorder{}, Vector2{0.5f, 0.5f}, 50.0f, engine::SpriteBorder{10, 20, 30, 40});
    // This sprite's own padding of 1 must not appear in the stops. Only its pixels per unit count:
    // 200 over the canvas's 100 gives p = 2.
    const auto shown = std::make_shared<const engine::Sprite>(
        "shown", engine::Texture::Filled(4, 4, engine::Color32{255, 255, 255, 255}), engine::RectI{0, 0, 4, 4},
        engine::SpriteBorder{}, Vector2{0.5f, 0.5f}, 200.0f, engine::SpriteBorder{1, 1, 1, 1});
    struct Case {
        const char* what;
        std::shared_ptr<const engine::Sprite> override;
        std::array<float, 8> stops;  // X0..X3, Y0..Y3; the hole stays at +-50, +-100
    };
    // With p 0.5 the left stop is -200 + 10 / 0.5 = -180 and the top one 300 - 40 / 0.5 = 220.
    // With p 2 the same padding gives -200 + 10 / 2 = -195 and 300 - 40 / 2 = 280.
    const Case cases[] = {
        {"assigned sprite shown: p 0.5", nullptr, {-180, -50, 50, 140, -260, -100, 100, 220}},
        {"override shown: the assigned sprite's padding, the shown one's p of 2", shown,
         {-195, -50, 50, 185, -290, -100, 100, 280}},
    };
    image->SetSprite(padded);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image->SetOverrideSprite(c.override);
        EXPECT_EQ(Stops(Mesh()), c.stops);
    }
}

TEST_F(ImageWithHoleTest, HoleStopsAreHeldWithinTheFrame) {
    struct Case {
        const char* what;
        Vector2 center;
        float width;
        float height;
        std::array<float, 8> stops;  // X0..X3, Y0..Y3
    };
    // A stop is the centre plus or minus half the size, held to the image: 180 + 50 = 230 becomes
    // 200. For the width of -100 the left stop comes out at 50 and the right one at -50; the right
    // is then raised to the left, so the cells never turn inside out.
    const Case cases[] = {
        {"inside", {20, -30}, 100, 200, {-200, -30, 70, 200, -300, -130, 70, 300}},
        {"zero size: corners meet at the centre", {10, 20}, 0, 0, {-200, 10, 10, 200, -300, 20, 20, 300}},
        {"past the right and top", {180, 250}, 100, 200, {-200, 130, 200, 200, -300, 150, 300, 300}},
        {"wholly outside", {-500, 900}, 100, 200, {-200, -200, -200, 200, -300, 300, 300, 300}},
        {"bigger than the image", {0, 0}, 1000, 1000, {-200, -200, 200, 200, -300, -300, 300, 300}},
        {"negative size: no inverted cells", {0, 0}, -100, -200, {-200, 50, 50, 200, -300, 100, 100, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image->Center = c.center;
        image->Width = c.width;
        image->Height = c.height;
        EXPECT_EQ(Stops(Mesh()), c.stops);
    }
}

TEST_F(ImageWithHoleTest, AdjustedBordersScaleToTheRectangleAndNeverOverlap) {
    struct Case {
        const char* what;
        float ownWidth;
        engine::SpriteBorder border;
        float adjustedWidth;
        engine::SpriteBorder expected;
    };
    // Borders are first scaled by adjusted width over own width, 60 * 100 / 200 = 30. If the two
    // together are still wider than the rectangle, both shrink by the same factor: 120 + 120 = 240
    // into 200 gives 100 each. An own width of 0 can't be divided by, so that case skips the
    // scaling.
    const Case cases[] = {
        {"scaled to half", 200, {60, 0, 60, 0}, 100, {30, 0, 30, 0}},
        {"shrunk to fit", 200, {120, 0, 120, 0}, 200, {100, 0, 100, 0}},
        {"own width 0: fitting only", 0, {120, 0, 120, 0}, 200, {100, 0, 100, 0}},
        {"fits as it is", 200, {40, 0, 60, 0}, 200, {40, 0, 60, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The anchors coincide, so the size delta is the image's own size, the one that borders
        // are scaled from. The height stays at 600 on both sides, which leaves the vertical
        // borders out of the test.
        image->rectTransform()->SetSizeDelta({c.ownWidth, 600});
        const engine::SpriteBorder got =
            ImageWithHoleTestPeer::Adjusted(*image, c.border, engine::Rect{0, 0, c.adjustedWidth, 600});
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(ImageWithHoleTest, RoundRectCornersAndItsLimits) {
    struct Case {
        const char* what;
        int triangles;
        float radius;
        int addedVertices;
        int addedTriangles;
        float arcRadius;  // distance of the first added vertex from its arc centre
    };
    // Each of the four corners adds one vertex more than it has triangles: 4 triangles make 4 * 5
    // = 20 vertices and 16 triangles in all. A radius of 500 is held to 50, half the 100 wide side
    // of the hole. Radius 0 still adds its triangles, but they have no area.
    const Case cases[] = {
        {"no triangles: nothing added", 0, 20, 0, 0, 0},
        {"one triangle a corner", 1, 20, 8, 4, 20},
        {"radius held to half the narrower side", 4, 500, 20, 16, 50},
        {"radius 0: square corners", 2, 0, 12, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image->TriangleNum = c.triangles;
        image->Radius = c.radius;
        // The rebuild gives 32 vertices and 48 indices whatever TriangleNum and Radius are, so the
        // rounding's own output starts at vertex 32 and index 48.
        engine::VertexHelper vh = Mesh();
        ImageWithHoleTestPeer::RoundRect(*image, vh);
        EXPECT_EQ(vh.currentVertCount(), 32 + c.addedVertices);
        EXPECT_EQ(vh.currentIndexCount(), 48 + 3 * c.addedTriangles);
        // Without added triangles the mesh ends at vertex 31, and the reads below would go past
        // its end.
        if (c.addedVertices > 0) {
            // The top-right arc starts at angle 0: (centre.x + r, centre.y), centre (50 - r, 100 - r).
            const engine::Vector3 first = vh.vertices()[32].position;
            EXPECT_NEAR(first.x, 50.0f, 1e-4f);
            // For radius 20 the arc's centre is (30, 80) and its first vertex (50, 80), on the
            // hole's right edge 20 below the corner.
            EXPECT_NEAR(first.y, 100.0f - c.arcRadius, 1e-4f);
            // Vertex 25 already lies on the hole's upper right corner (50, 100), so the fan reuses
            // it and needs no vertex of its own there.
            EXPECT_EQ(vh.indices()[48], 25u) << "fans hang from the hole's corner";
        }
    }
}

}  // namespace
}  // namespace widgets
