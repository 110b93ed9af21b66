/*
 * Checks the frame that a mask draws around its target and which pointer positions it takes, on a
 * canvas stepped by the test loop. A target that moves after SetTarget is picked up by the next
 * frame, so the tests change the scene, run Frame() and then read the vertices through
 * Positions(). Vertices 0 to 3 are the mask's own corners and 4 to 7 the hole's, both clockwise
 * from the top left and relative to the mask's pivot. Without an active target only the first four
 * remain.
 */
#include <vector>

#include <gtest/gtest.h>

#include "../engine/ui/UiTestUtil.h"
#include "engine/ui/RectTransformUtility.h"
#include "widgets/HollowOutMask.h"

namespace widgets {
namespace {

using engine::Vector2;
using engine::Vector3;

// An 800 x 600 mask in the middle of the canvas over a 200 x 100 target at its centre.
class HollowOutMaskTest : public engine::test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::Canvas* canvas = MakeCanvas();
        target = MakeImage("Target", canvas->transform(), {200, 100}, {0, 0}, engine::Color::white())->rectTransform();
        maskRect = MakeRect("Mask", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {800, 600}, {0, 0});
        mask = maskRect->gameObject()->AddComponent<HollowOutMask>();
        mask->SetTarget(target);
    }
    std::vector<Vector2> Positions() {
        std::vector<Vector2> out;
        for (const engine::UIVertex& v : mask->mesh().vertices) {
            out.push_back(v.position.xy());
        }
        return out;
    }
    void Frame() { loop_->Step(0.02); }
    // Whether a frame rebuilds the mesh: the mesh is brought up to date first.
    bool FrameRebuilds() {
        (void)mask->mesh();
        // The mesh() call above has cleared the dirty flag, so whatever the flag says after this
        // step was caused by this frame and not by an earlier change.
        Frame();
        return mask->verticesDirty();
    }
    static Vector2 Screen(Vector3 world) { return engine::RectTransformUtility::WorldToScreenPoint(nullptr, world); }

    engine::RectTransform* target = nullptr;
    engine::RectTransform* maskRect = nullptr;
    HollowOutMask* mask = nullptr;
};

TEST_F(HollowOutMaskTest, EightVerticesAroundTheHoleForBothPivots) {
    EXPECT_EQ(Positions(), (std::vector<Vector2>{{-400, 300}, {400, 300}, {400, -300}, {-400, -300},
                                                 {-100, 50}, {100, 50}, {100, -50}, {-100, -50}}));
    const auto& indices = mask->mesh().indices;
    // Each side of the frame is two triangles between an outer edge and the matching hole edge:
    // 4-0-1 and 4-1-5 make the top strip. No triangle joins only 4 to 7, which is what leaves the
    // hole open.
    EXPECT_EQ(indices, (std::vector<std::uint32_t>{4, 0, 1, 4, 1, 5, 5, 1, 2, 5, 2, 6, 6, 2, 3, 6, 3, 7, 7, 3, 0, 7, 0, 4}));

    // With the pivot in the lower left corner, local positions shift by (400, 300): the hole's top
    // left goes from (-100, 50) to (300, 350) although nothing moves on the canvas.
    maskRect->SetPivot({0, 0});
    maskRect->SetAnchoredPosition({-400, -300});  // same place, so the hole stays at the target
    Frame();
    const std::vector<Vector2> moved = Positions();
    ASSERT_EQ(moved.size(), 8u);
    EXPECT_EQ(std::vector<Vector2>(moved.begin(), moved.begin() + 4),
              (std::vector<Vector2>{{0, 600}, {800, 600}, {800, 0}, {0, 0}}));
    EXPECT_NEAR(moved[4].x, 300.0f, 1e-3f);
    EXPECT_NEAR(moved[4].y, 350.0f, 1e-3f);
}

TEST_F(HollowOutMaskTest, RebuildsOnlyWhenAStoredCornerHasMoved) {
    EXPECT_FALSE(FrameRebuilds()) << "a target that stays put";
    // The left edge goes from -100 to -99.999, a small move that must still count as a change.
    target->SetAnchoredPosition({0.001f, 0});
    EXPECT_TRUE(FrameRebuilds()) << "a move of 0.001";
    EXPECT_NEAR(mask->targetMin().x, -99.999f, 1e-4f);

    // A creep far below the tolerance each frame is followed once it adds up.
    const Vector3 stored = mask->targetMin();
    int rebuilds = 0;
    for (int i = 1; i <= 40; ++i) {
        // The 40 steps add up to only 0.00004. They are noticed because each frame compares with
        // the corner stored at the last rebuild; a comparison with the previous frame would see
        // tiny steps that never add up.
        target->SetAnchoredPosition({0.001f + 1e-6f * static_cast<float>(i), 0});
        rebuilds += FrameRebuilds() ? 1 : 0;
    }
    EXPECT_GE(rebuilds, 1);
    EXPECT_LT(rebuilds, 40);
    EXPECT_NE(mask->targetMin().x, stored.x);
}

TEST_F(HollowOutMaskTest, WithoutAnActiveTargetTheWholeRectangleIsDrawn) {
    struct Case {
        const char* what;
        bool inactive;
        bool destroyed;
    };
    for (const Case& c : {Case{"inactive target", true, false}, Case{"destroyed target", false, true}}) {
        SCOPED_TRACE(c.what);
        engine::RectTransform* t = MakeImage("T", maskRect->parent(), {50, 50}, {0, 0}, engine::Color::white())->rectTransform();
        // The target is set while it is still active, so the mask has to notice by itself that it
        // was switched off or destroyed afterwards.
        mask->SetTarget(t);
        if (c.inactive) {
            t->gameObject()->SetActive(false);
        }
        if (c.destroyed) {
            engine::Object::DestroyImmediate(t->gameObject());
        }
        Frame();
        // The 50 x 50 target lay at the centre, so a hole that was still cut would show as four
        // more vertices.
        EXPECT_EQ(Positions(), (std::vector<Vector2>{{-400, 300}, {400, 300}, {400, -300}, {-400, -300}}))
            << "the plain quad";
    }
}

TEST_F(HollowOutMaskTest, AHoleReachingPastTheMaskIsHeldAtItsEdges) {
    target->SetAnchoredPosition({400, 500});  // (300..500, 450..550): past the right and top
    Frame();
    const std::vector<Vector2> p = Positions();
    ASSERT_EQ(p.size(), 8u);
    // The right edge is pulled from 500 to 400, and both 450 and 550 come down to 300. The hole
    // keeps its eight vertices but has no height, so the mask covers everything.
    EXPECT_EQ(std::vector<Vector2>(p.begin() + 4, p.end()),
              (std::vector<Vector2>{{300, 300}, {400, 300}, {400, 300}, {300, 300}}));
    EXPECT_EQ(mask->targetMax(), (Vector3{500, 550, 0})) << "the stored bounds stay as measured";
}

TEST_F(HollowOutMaskTest, ThePointerGoesThroughInsideTheTargetOnly) {
    // The badge spans x 100 to 200 while the target itself ends at 100, so the drawn hole and the
    // target's own rectangle differ from here on.
    engine::GameObject* child = MakeImage("Badge", target, {100, 100}, {150, 0}, engine::Color::white())->gameObject();
    Frame();
    EXPECT_NEAR(mask->targetMax().x, 200.0f, 1e-3f) << "the hole holds the child sticking out";
    struct Case {
        const char* what;
        Vector3 world;
        bool maskTakesIt;
    };
    const Case cases[] = {
        {"inside the target", {0, 0, 0}, false},
        {"near its corner", {95, 45, 0}, false},
        {"over the child, outside the target", {170, 0, 0}, true},
        {"on the covered part", {-300, 200, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case points are given in the canvas's space, where the target's centre is (0, 0),
        // and have to be converted before they can serve as world points.
        const Vector3 world = maskRect->parent()->TransformPoint(c.world);
        EXPECT_EQ(mask->IsRaycastLocationValid(Screen(world), nullptr), c.maskTakesIt);
    }
    (void)child;
    // The mask's position is the centre of the old target, a point that was let through in the
    // first case above.
    mask->SetTarget(nullptr);
    EXPECT_TRUE(mask->IsRaycastLocationValid(Screen(maskRect->position()), nullptr)) << "no target: taken everywhere";
}

}  // namespace
}  // namespace widgets
