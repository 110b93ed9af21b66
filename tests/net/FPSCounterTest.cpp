#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/base/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Input.h"
#include "engine/ui/UiHost.h"
#include "net/FPSCounter.h"

namespace {

using engine::Application;
using engine::Color;
using engine::RectF;
using VerumoFW::FPSCounter;

// A headless 540 x 960 host that draws every changed frame, as a window does, over an empty
// scene; the debug flag as the test asks.
class FPSCounterTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop = std::make_unique<engine::FrameLoop>();
        wasDebug = Application::isDebugBuild();
        Application::SetTargetFrameRate(-1);
        Application::SetVSyncCount(1);
        engine::Input::Reset();
        engine::UiHostOptions o;
        o.headless = true;
        o.drawHeadlessFrames = true;
        auto h = engine::UiHost::Create(o);
        ASSERT_TRUE(h) << h.error();
        host = std::move(h.value());
    }
    void TearDown() override {
        host.reset();
        loop.reset();
        Application::SetDebugBuild(wasDebug);
        Application::SetTargetFrameRate(-1);
    }

    FPSCounter* AddCounter(bool debug) {
        Application::SetDebugBuild(debug);
        return engine::GameObject::Create("FPSCounter")->AddComponent<FPSCounter>();
    }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) {
            host->RunFrame();
        }
    }
    void PressBackspace() {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::KeyDown;
        e.key = engine::KeyCode::Backspace;
        host->renderer().PushEvent(e);
        engine::InputEvent up = e;
        up.type = engine::InputEvent::Type::KeyUp;
        host->RunFrame();
        host->renderer().PushEvent(up);
    }

    std::unique_ptr<engine::FrameLoop> loop;
    std::unique_ptr<engine::UiHost> host;
    bool wasDebug = false;
};

void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST_F(FPSCounterTest, GradientRunsFromRedThroughYellowToGreenAndClampsOutside) {
    FPSCounter* counter = AddCounter(true);
    const struct {
        float rate;
        Color colour;
    } cases[] = {
        {0.0f, {1, 0, 0, 1}},      {15.0f, {1, 0, 0, 1}}, {26.25f, {1, 0.5f, 0, 1}}, {37.5f, {1, 1, 0, 1}},
        {48.75f, {0.5f, 1, 0, 1}}, {60.0f, {0, 1, 0, 1}}, {240.0f, {0, 1, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        ExpectColor(counter->EvaluateGradient(c.rate), c.colour);
    }
}

TEST_F(FPSCounterTest, OverlayRectanglesHangFromTheRightEdge) {
    FPSCounter* counter = AddCounter(true);
    for (float w : {540.0f, 1080.0f}) {
        SCOPED_TRACE(w);
        counter->LayoutRunning(w);
        EXPECT_FLOAT_EQ(counter->columnRight, w - 34);
        EXPECT_FLOAT_EQ(counter->columnLeft, w - 68);
        const struct {
            int index;
            RectF rect;
        } cases[] = {
            {0, {w - 47, 6, 40, 22}},   {1, {w - 33, 32, 26, 22}},  {3, {w - 33, 60, 26, 22}},
            {4, {w - 67, 32, 26, 22}},  {6, {w - 67, 60, 26, 22}},  {7, {w - 53, 4, 45, 22}},
            {8, {w - 34, 30, 26, 22}},  {10, {w - 34, 58, 26, 22}}, {11, {w - 68, 30, 26, 22}},
            {12, {w - 68, 44, 26, 22}}, {13, {w - 68, 58, 26, 22}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.index);
            EXPECT_EQ(counter->rectsRun[c.index], c.rect);
        }
    }
}

TEST_F(FPSCounterTest, ResultsPageCentresOnWholePixels) {
    FPSCounter* counter = AddCounter(true);
    RunFrames(1);
    counter->LayoutResults(541, 961);  // halves round toward zero: 270, 480
    const engine::Vector2 header = counter->headerStyle.CalcSize(counter->resultHeader);
    ASSERT_GT(header.x, 0.0f);
    EXPECT_EQ(counter->rectsResult[0], (RectF{270 - header.x / 2, 480, header.x, header.y}));
    EXPECT_EQ(counter->rectsResult[1], (RectF{270 - (header.x + 10) / 2, 510, header.x + 10, 1}));
    EXPECT_EQ(counter->rectsResult[3], (RectF{270, 528, 65, 24}));
    EXPECT_EQ(counter->rectsResult[6], (RectF{70, 580, 200, 24}));
}

TEST_F(FPSCounterTest, ReleaseBuildOnlySetsTheFrameRate) {
    FPSCounter* counter = AddCounter(false);
    RunFrames(60);
    EXPECT_EQ(Application::targetFrameRate(), 60);
    EXPECT_EQ(Application::vSyncCount(), 0);
    EXPECT_EQ(counter->totalFrameCount, 0);
    EXPECT_TRUE(counter->currentFPSText.empty());
    host->DrawNow();
    EXPECT_EQ(engine::ImmediateGui::commandCount(), 0);
}

TEST_F(FPSCounterTest, DebugBuildMeasuresAndTheKeyHidesAndShows) {
    FPSCounter* counter = AddCounter(true);
    RunFrames(60);  // one second at the fixed 1/60 s step; statistics restart at 0.5 s
    EXPECT_EQ(counter->currentFPSText, "FPS 60.0");
    EXPECT_LT(counter->minimumFPS, 61.0f);  // the first update lowers the 999.9 start
    ExpectColor(counter->bigStyle.textColor, {0, 1, 0, 1});
    EXPECT_EQ(engine::ImmediateGui::commandCount(), 15);  // the dark panel and 14 texts

    PressBackspace();
    EXPECT_EQ(counter->displayType, FPSCounter::GUIType::DisplayNothing);
    const int counted = counter->totalFrameCount;
    const int drawn = host->framesDrawn();
    RunFrames(3);
    EXPECT_EQ(counter->totalFrameCount, counted);
    EXPECT_EQ(engine::ImmediateGui::commandCount(), 0);
    EXPECT_EQ(host->framesDrawn(), drawn) << "a hidden overlay changes no picture";

    PressBackspace();  // shows it and counts this frame; the next frame restarts the statistics
    EXPECT_EQ(counter->displayType, FPSCounter::GUIType::DisplayRunning);
    EXPECT_EQ(counter->totalFrameCount, counted + 1);
    RunFrames(1);
    EXPECT_EQ(counter->totalFrameCount, 1);
}

// Over a light screen (white on light blue was unreadable) the overlay brings its own dark panel:
// no pixel of the screen's colour shows among its texts.
TEST_F(FPSCounterTest, TheOverlaySitsOnItsOwnDarkPanelOverALightScreen) {
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>()->Apply();
    auto* fill = engine::GameObject::Create("Light", canvas->transform())->AddComponent<engine::RectTransform>();
    fill->SetAnchors({0, 0}, {1, 1});
    fill->SetSizeDelta({0, 0});
    auto* image = fill->gameObject()->AddComponent<engine::Image>();
    image->SetSprite(engine::Image::WhiteSprite());
    const engine::Color32 lightBlue{150, 200, 240, 255};
    image->SetColor(Color{150 / 255.0f, 200 / 255.0f, 240 / 255.0f, 1.0f});
    FPSCounter* counter = AddCounter(true);
    RunFrames(60);
    const std::string file =
        (std::filesystem::temp_directory_path() / ("fps-panel-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(host->SaveScreenshot(file));
    auto shot = engine::Texture::LoadFile(file);
    std::filesystem::remove(file);
    ASSERT_TRUE(shot) << shot.error();
    auto isLight = [&](int x, int y) {
        const engine::Color32 p = shot.value()->GetPixel(x, y);
        return std::abs(p.r - lightBlue.r) < 40 && std::abs(p.g - lightBlue.g) < 40 && std::abs(p.b - lightBlue.b) < 40;
    };
    const int w = shot.value()->width();
    // The Avg/Min/Max block: from the label column to the right edge, the three lines.
    int light = 0;
    for (int y = 30; y < 80; ++y) {
        for (int x = static_cast<int>(counter->columnLeft); x < w; ++x) {
            light += isLight(x, y);
        }
    }
    EXPECT_EQ(light, 0);
    EXPECT_TRUE(isLight(w / 2, 480)) << "the screen itself is still light";
}

TEST_F(FPSCounterTest, HeadlessScreenshotShowsTheOverlayTopRight) {
    AddCounter(true);
    RunFrames(60);
    const std::string file =
        (std::filesystem::temp_directory_path() / ("fps-overlay-" + std::to_string(::getpid()) + ".png")).string();
    ASSERT_TRUE(host->SaveScreenshot(file));
    auto shot = engine::Texture::LoadFile(file);
    std::filesystem::remove(file);
    ASSERT_TRUE(shot) << shot.error();
    const auto& px = shot.value()->pixels();
    const int w = shot.value()->width();
    auto countGreen = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                n += p[1] > 160 && p[0] < 80 && p[2] < 80;
            }
        }
        return n;
    };
    EXPECT_GT(countGreen(w - 160, 0, w, 30), 20) << "the green current rate in the top-right corner";
    EXPECT_EQ(countGreen(0, 100, w, 960), 0) << "nothing of it elsewhere";
}

}  // namespace
