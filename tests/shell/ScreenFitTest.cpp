/*
 * Checks how screens adapt to the device: the match value that canvas scalers get from the aspect
 * ratio, and the phone-sized rectangle that UICallBack centres on tablets. Screen size and density
 * are static state of engine::Application. The ScreenTest fixture sets them to 1080 x 1920 at 420,
 * and a test that needs other values sets them before adding the component that reads them.
 */
#include <gtest/gtest.h>

#include "engine/base/Application.h"
#include "shell/IAdaptiveEvent.h"
#include "shell/SetCameraAndCanvas.h"
#include "shell/UICallBack.h"
#include "tests/shell/LogCapture.h"
#include "tests/shell/ScreenTestSupport.h"

namespace {

TEST(SetCameraAndCanvasTest, MatchesTheHeightFromAnAspectOf059) {
    struct Case {
        int w, h, match;
    };
    // The first two rows differ by a single pixel of height and fall on opposite sides of the
    // limit, so a small shift of the threshold or a different rounding is noticed.
    const Case cases[] = {
        {1080, 1830, 1},  // 0.5902
        {1080, 1831, 0},  // 0.5898
        {1180, 2000, 0},  // 0.59 in single precision lies just below 0.59
        {1080, 1920, 0},  // 0.5625
        {1536, 2048, 1},  // 0.75
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetCameraAndCanvas::MatchFor(c.w, c.h), c.match) << c.w << " x " << c.h;
    }
}

class ScreenFitTest : public shelltest::ScreenTest {};

TEST_F(ScreenFitTest, BothCanvasScalersTakeTheMatchBeforeTheFirstFrame) {
    engine::Application::SetScreenSize(1536, 2048);
    auto* main = engine::GameObject::Create("Canvas")->AddComponent<engine::CanvasScaler>();
    auto* pop = engine::GameObject::Create("PopCanvas")->AddComponent<engine::CanvasScaler>();
    auto* fit = engine::GameObject::Create("Camera")->AddComponent<SetCameraAndCanvas>();
    // Both fields are filled in after the component is added, which works because the match is
    // applied during the first frame and not on creation.
    fit->canvas = main;
    fit->popCanvas = pop;
    EXPECT_FLOAT_EQ(main->matchWidthOrHeight(), 0.0f);  // nothing at creation
    Frame();
    EXPECT_FLOAT_EQ(main->matchWidthOrHeight(), 1.0f);
    EXPECT_FLOAT_EQ(pop->matchWidthOrHeight(), 1.0f);
}

TEST_F(ScreenFitTest, TabletsOfSevenInchesOrMoreGetACentredPhoneRectangle) {
    struct Case {
        int w, h;
        float dpi;
        bool centred;
    };
    // The last row is the limit itself: the diagonal is about 2202.9 pixels, and 2202.9 / 314.7
    // gives 7.0, which already counts as a tablet. A density of 0 makes the diagonal infinite, so
    // that screen is centred too.
    const Case cases[] = {
        {1080, 1920, 420, false},    // about 5.2 inches
        {1536, 2048, 264, true},     // about 9.7 inches
        {1080, 1920, 0, true},       // no density reported
        {1080, 1920, 314.7f, true},  // 7.0 inches exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h) + " @ " + std::to_string(c.dpi));
        engine::Application::SetScreenSize(c.w, c.h);
        engine::Application::SetScreenDpi(c.dpi);
        engine::GameObject* go = engine::GameObject::Create("Screen");
        auto* rect = go->AddComponent<engine::RectTransform>();
        // These starting values all differ from the centred result, and they must be set before
        // UICallBack is added, since that is when the fitting happens.
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetPivot({0, 0});
        rect->SetSizeDelta({0, 0});
        rect->SetLocalPosition({10, 20, 0});
        go->AddComponent<UICallBack>();  // fits its object when activated
        if (c.centred) {
            EXPECT_EQ(rect->anchorMin(), (engine::Vector2{0.5f, 0.5f}));
            EXPECT_EQ(rect->anchorMax(), (engine::Vector2{0.5f, 0.5f}));
            EXPECT_EQ(rect->pivot(), (engine::Vector2{0.5f, 0.5f}));
            EXPECT_EQ(rect->sizeDelta(), (engine::Vector2{1080, 1920}));
            EXPECT_EQ(rect->localPosition(), (engine::Vector3{0, 0, 0}));
        } else {
            EXPECT_EQ(rect->anchorMax(), (engine::Vector2{1, 1}));
            EXPECT_EQ(rect->localPosition(), (engine::Vector3{10, 20, 0}));
        }
        engine::Object::DestroyImmediate(go);
    }
}

// Only a tablet needs the rectangle: an object without one is reported there and left alone on
// a phone.
TEST_F(ScreenFitTest, AnObjectWithoutARectangleIsReportedOnlyWhereItWouldBeCentred) {
    struct Case {
        int w, h;
        float dpi;
        int errors;
    };
    for (const Case& c : {Case{1080, 1920, 420, 0}, Case{1536, 2048, 264, 1}}) {
        engine::Application::SetScreenSize(c.w, c.h);
        engine::Application::SetScreenDpi(c.dpi);
        engine::GameObject* go = engine::GameObject::Create("Plain");
        go->transform()->SetLocalPosition({10, 20, 0});
        // Created anew in each round, so the count covers only the component added below.
        LogCapture log;
        go->AddComponent<UICallBack>();
        EXPECT_EQ(log.Count(engine::LogType::Error), c.errors) << c.w;
        EXPECT_EQ(go->transform()->localPosition(), (engine::Vector3{10, 20, 0})) << c.w;
        engine::Object::DestroyImmediate(go);
    }
}

TEST(IAdaptiveEventTest, DiagonalInInches) {
    EXPECT_NEAR(IAdaptiveEvent::DiagonalInches(1080, 1920, 420), 5.245f, 1e-3f);
    EXPECT_NEAR(IAdaptiveEvent::DiagonalInches(1536, 2048, 264), 9.697f, 1e-3f);
    EXPECT_TRUE(std::isinf(IAdaptiveEvent::DiagonalInches(1080, 1920, 0)));
    // Large enough to overflow a 32-bit sum of squares.
    EXPECT_NEAR(IAdaptiveEvent::DiagonalInches(40000, 30000, 1000), 50.0f, 1e-3f);
}

}  // namespace
