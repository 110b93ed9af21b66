/*
 * Checks how the canvas scaler derives its factor from the screen size and how the canvas and its
 * anchored children follow that factor.
 */
#include <vector>

#include <gtest/gtest.h>

#include "UiTestUtil.h"

namespace engine::test {
namespace {

class CanvasScalerTest : public UiTest {};

struct ScaleCase {
    int width, height;
    float match;
    float factor;
};

TEST_F(CanvasScalerTest, FactorBlendsWidthAndHeightRatiosLogarithmically) {
    // The rows imply a reference of 1080 x 1920. For 1536 x 2048 the width ratio is 1.4222 and the
    // height ratio 1.0667; a match of 0.5 blends their logarithms, giving sqrt(1.4222 * 1.0667) =
    // 1.2317 and not the plain average 1.2444.
    const std::vector<ScaleCase> cases = {
        {1080, 1920, 0.0f, 1.0f},      {540, 960, 0.0f, 0.5f},        {1080, 2400, 0.0f, 1.0f},
        {1080, 2400, 1.0f, 1.25f},     {1536, 2048, 0.0f, 1.422222f}, {1536, 2048, 1.0f, 1.066667f},
        {1536, 2048, 0.5f, 1.231684f},
    };
    Canvas* canvas = MakeCanvas();
    auto* scaler = canvas->GetComponent<CanvasScaler>();
    for (const ScaleCase& c : cases) {
        Application::SetScreenSize(c.width, c.height);
        scaler->SetMatchWidthOrHeight(c.match);
        scaler->Apply();
        EXPECT_NEAR(canvas->scaleFactor(), c.factor, 1e-4f)
            << c.width << "x" << c.height << " match " << c.match;
        // The canvas covers the screen in canvas units.
        Rect r = canvas->rectTransform()->rect();
        EXPECT_NEAR(r.width * c.factor, static_cast<float>(c.width), 0.05f);
        EXPECT_NEAR(r.height * c.factor, static_cast<float>(c.height), 0.05f);
    }
}

TEST_F(CanvasScalerTest, ScreenAndCanvasWorldPointsConvertBothWays) {
    Application::SetScreenSize(540, 960);
    Canvas* canvas = MakeCanvas();
    // Screen pixels from the bottom-left; canvas world from the centre in reference units.
    Vector2 w = canvas->ScreenToWorld({0, 0});
    EXPECT_NEAR(w.x, -540, 1e-3f);
    EXPECT_NEAR(w.y, -960, 1e-3f);
    Vector2 s = canvas->WorldToScreen({270, 480, 0});
    // At a factor of 0.5 the point lands at 270 + 270 * 0.5 = 405 across and 480 + 480 * 0.5 = 720
    // up.
    EXPECT_NEAR(s.x, 405, 1e-3f);
    EXPECT_NEAR(s.y, 720, 1e-3f);
}

TEST_F(CanvasScalerTest, ChildAnchoredToTheTopFollowsAScreenChange) {
    Canvas* canvas = MakeCanvas();
    RectTransform* top =
        MakeRect("top", canvas->transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {100, 100}, {0, 0});
    // The size changes only after the child is placed, so its position must come from the anchor.
    // At factor 1 the canvas is 2400 high and its top edge lies at 1200.
    Application::SetScreenSize(1080, 2400);
    canvas->GetComponent<CanvasScaler>()->Apply();
    EXPECT_NEAR(top->GetWorldCorners()[1].y, 1200, 1e-3f);
}

}  // namespace
}  // namespace engine::test
