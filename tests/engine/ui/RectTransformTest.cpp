/*
 * Checks how anchors, pivot, size and anchored position together place a rectangle, mostly by
 * comparing world corners. Nearly all tests use a 1000 x 800 parent centred on the origin, with
 * edges at x = -500 and 500 and y = -400 and 400, so the expected numbers can be worked out by
 * hand. The tests then change the parent, the pivot, the position or the offsets and check what
 * stays and what follows. The last ones cover size notices and a template placed under a canvas.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/core/Object.h"

namespace engine::test {
namespace {

class RectTransformTest : public UiTest {
protected:
    // A 1000 x 800 parent centred on the world origin.
    RectTransform* Parent() {
        return MakeRect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 800}, {0, 0});
    }
};

void ExpectNear(Vector3 actual, Vector2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// The first five vectors are the input, in the order MakeRect takes them; worldMin and worldMax
// are the expected bottom-left and top-right corners.
struct PlacementCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    Vector2 worldMin, worldMax;
};

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangleInTheParent) {
    // Bottom-left case: the anchor is at (-500, -400), the anchored position adds (10, 20), and
    // the pivot is the rectangle's own corner, so it runs from (-490, -380) to (-390, -330). With
    // stretched anchors sizeDelta is added to the span between them: 1000 - 20 = 980 wide and 800
    // - 40 = 760 high.
    const std::vector<PlacementCase> cases = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}, {-50, -25}, {50, 25}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20}, {-490, -380}, {-390, -330}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {-490, -380}, {490, 380}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {100, 100}, {-10, -10}, {390, 290}, {490, 390}},
        {"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, 100}, {0, 0}, {-500, 300}, {500, 400}},
        {"off-centre pivot moves the rect",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 1},
         {100, 50},
         {0, 0},
         {0, -50},
         {100, 0}},
    };
    RectTransform* parent = Parent();
    for (const PlacementCase& c : cases) {
        RectTransform* rt =
            MakeRect(c.name, parent, c.anchorMin, c.anchorMax, c.pivot, c.sizeDelta, c.anchored);
        // Corner 0 is the bottom left and corner 2 the top right.
        auto corners = rt->GetWorldCorners();
        ExpectNear(corners[0], c.worldMin, std::string(c.name) + " bottom-left");
        ExpectNear(corners[2], c.worldMax, std::string(c.name) + " top-right");
        // Reading the position back must give the value that was set, whatever the anchors and
        // pivot.
        EXPECT_NEAR(rt->anchoredPosition().x, c.anchored.x, 1e-3f) << c.name;
        EXPECT_NEAR(rt->anchoredPosition().y, c.anchored.y, 1e-3f) << c.name;
    }
}

TEST_F(RectTransformTest, ChildrenKeepTheirAnchoredPositionsWhenTheParentResizes) {
    RectTransform* parent = Parent();
    RectTransform* corner = MakeRect("corner", parent, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20});
    RectTransform* stretched =
        MakeRect("stretched", parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0});
    RectTransform* grandchild = MakeRect("grandchild", stretched, {1, 1}, {1, 1}, {1, 1}, {10, 10}, {0, 0});

    // The parent grows about its centre, so its left edge moves to -1000. The corner child ends up
    // at -1000 + 10 = -990, and the stretched one becomes 2000 - 20 = 1980 wide.
    parent->SetSizeDelta({2000, 800});

    ExpectNear(corner->GetWorldCorners()[0], {-990, -380}, "corner keeps its offset from the bottom-left");
    EXPECT_NEAR(stretched->rect().width, 1980, 1e-3f);
    ExpectNear(grandchild->GetWorldCorners()[2], {990, 380},
               "grandchild follows the stretched parent's corner");
    EXPECT_NEAR(corner->anchoredPosition().x, 10, 1e-3f);
}

TEST_F(RectTransformTest, PivotChangeKeepsTheAnchoredPositionAndMovesTheRect) {
    RectTransform* rt =
        MakeRect("r", Parent(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {30, 0});
    // With a centre pivot the bottom-left corner was at (-20, -50). The pivot point stays at (30,
    // 0), so the rectangle shifts until that corner sits there.
    rt->SetPivot({0, 0});
    EXPECT_NEAR(rt->anchoredPosition().x, 30, 1e-3f);
    ExpectNear(rt->GetWorldCorners()[0], {30, 0}, "the pivot corner sits at the anchored position");
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform* rt = MakeRect("r", Parent(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {100, 100}, {-50, -50});
    // Tweens and game code move objects through Transform.
    rt->SetLocalPosition({0, 0, 0});
    // The anchor is the parent's top-right corner, (500, 400) from its centre. A local position of
    // zero is therefore (-500, -400) seen from the anchor.
    EXPECT_NEAR(rt->anchoredPosition().x, -500, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition().y, -400, 1e-3f);
}

TEST_F(RectTransformTest, OffsetsSetTheCornersRelativeToTheAnchors) {
    RectTransform* rt = MakeRect("r", Parent(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // Each offset is measured from its own anchor: min gives (-500 + 10, -400 + 20) and max gives
    // (500 - 30, 400 - 40).
    rt->SetOffsetMin({10, 20});
    rt->SetOffsetMax({-30, -40});
    ExpectNear(rt->GetWorldCorners()[0], {-490, -380}, "min corner");
    ExpectNear(rt->GetWorldCorners()[2], {470, 360}, "max corner");
}

// Counts size notices of its object's rect.
class SizeProbe : public Component, public IRectSizeListener {
public:
    void OnRectTransformDimensionsChange() override { ++calls; }
    int calls = 0;
};

TEST_F(RectTransformTest, SizeNoticeReachesOnlyRectsWhoseSizeChanged) {
    RectTransform* parent = Parent();
    RectTransform* stretched = MakeRect("stretched", parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform* fixed =
        MakeRect("fixed", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {0, 0});
    // The probes are added once the rectangles have their sizes, so notices from building the
    // scene are not counted.
    auto* s = stretched->gameObject()->AddComponent<SizeProbe>();
    auto* f = fixed->gameObject()->AddComponent<SizeProbe>();

    // The stretched child grows from 1000 to 1200 units. The anchors of the fixed one meet in a
    // point, so its size does not depend on the parent.
    parent->SetSizeDelta({1200, 800});
    parent->SetAnchoredPosition({5, 5});  // a move is no size change

    EXPECT_EQ(s->calls, 1);
    EXPECT_EQ(f->calls, 0);
}

TEST_F(RectTransformTest, TemplateRootAttachedUnderACanvasPlacesItsChildrenOnTheCanvas) {
    Canvas* canvas = MakeCanvas();
    GameObject* screen = InstantiateFixture("AnchorProbe", canvas->transform());
    ASSERT_NE(screen, nullptr);
    // Find gives a Transform; the cast yields null both for a missing child and for one without a
    // rectangle, and the assertion catches either.
    auto* badge = dynamic_cast<RectTransform*>(screen->transform()->Find("Badge"));
    ASSERT_NE(badge, nullptr);
    // The badge is 100 x 100 at 20 units from the screen's top-right corner (canvas 1080 x 1920).
    ExpectNear(badge->GetWorldCorners()[2], {520, 940}, "top-right of the badge");
    EXPECT_NEAR(badge->anchoredPosition().x, -20, 1e-3f);
}

}  // namespace
}  // namespace engine::test
