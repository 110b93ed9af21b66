/*
 * Renders one template through a headless host, saves the frame as a PNG and judges the pixels of
 * that file, so drawing, saving and loading are covered together. The fixture names the file,
 * Shot() saves and reloads it, and At() turns canvas points into pixels for ExpectColor. Other
 * tests look at the text mesh and at a save that must fail. The last test renders the same
 * template through a window host and is skipped where none can be created.
 */
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiHost.h"

namespace engine::test {
namespace {

// Renders a template headless at half the reference size (540 x 960, scale 0.5), writes the PNG
// and checks pixels of the file read back.
class HeadlessRenderTest : public HeadlessUiTest {
protected:
    void SetUp() override {
        HeadlessUiTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be tested here
        // before going on.
        if (HasFatalFailure()) {
            return;
        }
        // The process id keeps test processes that run at the same time from writing over each
        // other's picture.
        file = (std::filesystem::temp_directory_path() / ("ui_render_" + std::to_string(::getpid()) + ".png"))
                   .string();
    }
    void TearDown() override {
        // Setting UI_KEEP_SHOT, to whatever value, leaves the picture on disk for a look after the
        // run.
        if (std::getenv("UI_KEEP_SHOT") == nullptr) {
            std::filesystem::remove(file);
        }
        HeadlessUiTest::TearDown();
    }

    // ASSERT cannot be used in a function that returns a value, so failures are only recorded here
    // and the caller must check for nullptr.
    std::shared_ptr<Texture> Shot() {
        Status s = host->SaveScreenshot(file);
        EXPECT_TRUE(s.ok()) << s.error();
        auto tex = Texture::LoadFile(file);
        EXPECT_TRUE(tex) << tex.error();
        return tex ? tex.value() : nullptr;
    }

    // The pixel under a canvas point.
    static Color32 At(const Texture& t, Vector2 canvas) {
        // Canvas points count from the centre with y upwards, pixels from the top left with y
        // downwards: (-300, 600) becomes x = -150 + 270 = 120 and y = 480 - 300 = 180.
        return t.GetPixel(static_cast<int>(canvas.x * 0.5f + 270.0f),
                          static_cast<int>(480.0f - canvas.y * 0.5f));
    }

    std::string file;
};

// Alpha is not compared, only the three colour channels.
void ExpectColor(Color32 actual, Color32 expected, const std::string& what, int tolerance = 3) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

TEST_F(HeadlessRenderTest, TemplateRendersPositionTintAlphaMaskSliceAndText) {
    ASSERT_NE(InstantiateFixture("RenderProbe"), nullptr);
    host->RunFrame();
    auto shot = Shot();
    ASSERT_NE(shot, nullptr);
    // The constants in At() fit this size only, so another size must stop the test before pixels
    // are read.
    ASSERT_EQ(shot->width(), 540);
    ASSERT_EQ(shot->height(), 960);

    struct Probe {
        const char* what;
        Vector2 point;
        Color32 expected;
    };
    // In the blend case, white at half alpha over blue gives 0.5 * 255, about 128, in red and
    // green, while blue stays at 255.
    const std::vector<Probe> probes = {
        {"red image at its anchored position", {-300, 600}, {255, 0, 0, 255}},
        {"just outside the red image", {-300, 720}, {0, 0, 0, 255}},
        {"half-transparent white over blue", {0, 600}, {128, 128, 255, 255}},
        {"canvas group at alpha 0 hides its subtree", {300, 600}, {0, 0, 0, 255}},
        {"inside the rect mask", {-300, 0}, {0, 255, 0, 255}},
        {"masked away part of the child", {-150, 0}, {0, 0, 0, 255}},
        {"sliced border keeps its size", {300, 95}, {255, 255, 255, 255}},
        {"sliced centre stretches", {300, 0}, {255, 0, 0, 255}},
        {"sprite top-left quadrant", {-90, 90}, {255, 0, 0, 255}},
        {"sprite top-right quadrant", {90, 90}, {0, 255, 0, 255}},
        {"sprite bottom-left quadrant", {-90, -90}, {0, 0, 255, 255}},
        {"image without a sprite draws nothing", {0, -300}, {0, 0, 0, 255}},
    };
    for (const Probe& p : probes) {
        ExpectColor(At(*shot, p.point), p.expected, p.what);
    }

    // The text: yellow glyph pixels inside its rectangle, nothing beside it.
    int yellow = 0;
    // Four canvas units are two pixels, so this samples 201 x 51 points; the bounds on each
    // channel let in slightly darkened glyph edges.
    for (int y = -700; y <= -500; y += 4) {
        for (int x = -400; x <= 400; x += 4) {
            Color32 c = At(*shot, {static_cast<float>(x), static_cast<float>(y)});
            if (c.r > 200 && c.g > 200 && c.b < 60) {
                ++yellow;
            }
        }
    }
    EXPECT_GT(yellow, 50);
    ExpectColor(At(*shot, {-450, -600}), {0, 0, 0, 255}, "left of the text");
}

TEST_F(HeadlessRenderTest, TextMeshHasOneQuadPerDrawnCharacter) {
    ASSERT_NE(InstantiateFixture("RenderProbe"), nullptr);
    auto* label = GameObject::Find("RenderProbe/Label")->GetComponent<Text>();
    ASSERT_NE(label, nullptr);
    label->SetFontSize(20);
    // Three drawn characters at four vertices each make the 12 expected below.
    label->SetText("a b\nc");
    // Spaces and line feeds take no quad: a, b, c.
    EXPECT_EQ(label->mesh().vertices.size(), 12u);
    // Glyph advances add up to the preferred width of one line.
    label->SetText("ab");
    float w = static_cast<float>(label->GetCharacterAdvance(U'a') + label->GetCharacterAdvance(U'b'));
    EXPECT_FLOAT_EQ(label->preferredWidth(), w);
}

TEST_F(HeadlessRenderTest, ScreenshotOfAnUnwritablePathFailsAndLeavesNoFile) {
    Status s = host->SaveScreenshot("/nonexistent-dir/shot.png");
    EXPECT_FALSE(s.ok());
    EXPECT_FALSE(std::filesystem::exists("/nonexistent-dir/shot.png"));
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// The same template in a window (the dummy video driver stands in for a display).
TEST(WindowedHostTest, TemplateRendersInAWindowLikeHeadless) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    // The driver variable is set before the host exists because SDL reads it when video starts;
    // overwrite 0 keeps a driver the environment already chose. Locals are destroyed in reverse
    // order, so the host goes before this loop.
    FrameLoop loop;
    RegisterUiComponents();
    Resources::SetRoot(TEST_ASSETS_DIR);
    UiHostOptions o;
    o.headless = false;
    auto h = UiHost::Create(o);
    if (!h) {
        GTEST_SKIP() << "no window possible here: " << h.error();
    }
    std::unique_ptr<UiHost> host = std::move(h.value());
    ASSERT_NE(InstantiateFixture("RenderProbe"), nullptr);
    EXPECT_EQ(host->Run(3), 3);
    std::string file =
        (std::filesystem::temp_directory_path() / ("ui_window_" + std::to_string(::getpid()) + ".png"))
            .string();
    ASSERT_TRUE(host->SaveScreenshot(file).ok());
    auto shot = Texture::LoadFile(file);
    // Removed before the assertion, so that a picture that fails to load is not left behind.
    std::filesystem::remove(file);
    ASSERT_TRUE(shot) << shot.error();
    Color32 red =
        shot.value()->GetPixel(static_cast<int>(-300 * 0.5f + 270), static_cast<int>(480 - 600 * 0.5f));
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.g, 0);
}

}  // namespace
}  // namespace engine::test
