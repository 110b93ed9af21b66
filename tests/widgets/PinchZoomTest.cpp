/*
 * Checks that PinchZoom scales its image by the ratio of the current finger distance to a baseline
 * distance, within fixed bounds. SetUp puts the component on a 200 x 200 image; tests then inject
 * pointers 0 and 1, running a frame after each change so the component sees it, and read the local
 * scale. The baseline, a distance together with the scale at that moment, is taken once two
 * fingers are down and apart, so the order of presses, moves and frames decides what each ratio
 * refers to.
 */
#include <vector>

#include <gtest/gtest.h>

#include "../engine/ui/UiTestUtil.h"
#include "engine/base/Application.h"
#include "widgets/PinchZoom.h"

namespace widgets {
namespace {

using engine::Vector2;
using engine::Vector3;

class PinchZoomTest : public engine::test::HeadlessUiTest {
protected:
    void SetUp() override {
        HeadlessUiTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        engine::Canvas* canvas = MakeCanvas();
        photo = MakeImage("Photo", canvas->transform(), {200, 200}, {0, 0}, engine::Color::white())->rectTransform();
        zoom = photo->gameObject()->AddComponent<PinchZoom>();
        host->RunFrame();  // Start
    }
    // Puts both fingers down (one frame), at `a` and `b` from the centre.
    void Press(Vector2 a, Vector2 b) {
        host->InjectPointerDown(a, 0);
        host->InjectPointerDown(b, 1);
        host->RunFrame();
    }
    // The first finger stays where Press put it, so the new distance is measured from there.
    void MoveSecond(Vector2 b) {
        host->InjectPointerMove(b, 1);
        host->RunFrame();
    }
    void Lift(Vector2 a, Vector2 b) {
        host->InjectPointerUp(a, 0);
        host->InjectPointerUp(b, 1);
        host->RunFrame();
        // The extra frame gives the component an update after the lifts were handled, so the next
        // Press starts a new pinch instead of carrying on with the old baseline.
        host->RunFrame();
    }
    void ExpectScale(Vector3 expected, const char* what) {
        Vector3 s = photo->localScale();
        EXPECT_NEAR(s.x, expected.x, 1e-4f) << what;
        EXPECT_NEAR(s.y, expected.y, 1e-4f) << what;
        EXPECT_NEAR(s.z, expected.z, 1e-4f) << what;
    }

    engine::RectTransform* photo = nullptr;
    PinchZoom* zoom = nullptr;
};

TEST_F(PinchZoomTest, ScaleFollowsTheFingersRatioWithinItsBounds) {
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    struct Case {
        const char* what;
        Vector3 startScale;
        float spread;  // the second finger's distance as a multiple of the first's
        Vector3 expected;
    } cases[] = {
        {"twice as far", {1, 1, 1}, 2, {2, 2, 1}},
        {"ten times as far: held at MaxScale", {1, 1, 1}, 10, {6, 6, 1}},
        {"closer: held at MinScale", {1, 1, 1}, 0.5f, {1, 1, 1}},
        {"scale 3, three times as far: 9 held at 6", {3, 3, 1}, 3, {6, 6, 1}},
        {"both axes follow x of the start", {2, 3, 1}, 1, {2, 2, 1}},
        {"out of bounds at the start: brought in", {8, 8, 8}, 1, {6, 6, 1}},
    };
    for (const Case& c : cases) {
        // Must come before Press, since the scale at the start of the pinch is what the ratio
        // multiplies.
        photo->SetLocalScale(c.startScale);
        Press({-20, 0}, {20, 0});
        // The fingers start 40 apart, so a spread of 10 puts the second at 380, which is 400 from
        // the first.
        MoveSecond({-20 + 40 * c.spread, 0});
        ExpectScale(c.expected, c.what);
        Lift({-20, 0}, {-20 + 40 * c.spread, 0});
    }
}

TEST_F(PinchZoomTest, ThirdFingerStopsAndTwoAgainTakeANewBaseline) {
    Press({-20, 0}, {20, 0});
    MoveSecond({60, 0});
    ExpectScale({2, 2, 1}, "pinched");
    host->InjectPointerDown({0, 200}, 2);
    host->RunFrame();
    // The fingers are now 160 apart, which would give scale 4 if the pinch were still followed.
    MoveSecond({140, 0});
    ExpectScale({2, 2, 1}, "three fingers change nothing");
    host->InjectPointerUp({0, 200}, 2);
    host->RunFrame();
    host->RunFrame();
    // The baseline is now 160 apart at scale 2: twice that distance gives 4.
    MoveSecond({300, 0});
    // 320 / 160 * 2 = 4. The first baseline of 40 would have given 8, held at 6, so this tells the
    // two apart.
    ExpectScale({4, 4, 1}, "a new pinch from scale 2");
}

TEST_F(PinchZoomTest, FingersStartingAtOnePointTakeTheBaselineLater) {
    Press({0, 0}, {0, 0});
    ExpectScale({1, 1, 1}, "no ratio from a zero distance");
    MoveSecond({40, 0});
    ExpectScale({1, 1, 1}, "the baseline is taken here");
    // The baseline of 40 came from the previous move, so 80 apart doubles the scale.
    MoveSecond({80, 0});
    ExpectScale({2, 2, 1}, "then the scale follows");
}

TEST_F(PinchZoomTest, OneFingerOrTheMouseChangeNothing) {
    host->InjectPointerDown({-20, 0}, 0);
    host->RunFrame();
    host->InjectPointerMove({200, 0}, 0);
    host->RunFrame();
    host->InjectPointerUp({200, 0}, 0);
    // The finger is up by now, so this drag is again a single pointer.
    host->DragAlong({{-20, 0}, {300, 0}});
    ExpectScale({1, 1, 1}, "one pointer");
}

}  // namespace
}  // namespace widgets
