/*
 * Checks that a frame is drawn only when the scene has changed, and that the draw list behind it
 * follows the tree. The fixture runs a host that draws headless frames and lets the scene settle,
 * after which DrawnOver() reports how many of the next frames were really drawn. One table makes a
 * single change per fresh scene, and another test reads the entries CanvasWalker collects. The
 * last two cover a host that draws only on request and images that need no texture.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/RectMask2D.h"

namespace engine::test {
namespace {

// A headless host that draws every changed frame, as a window does, over one canvas holding a
// masked panel with two images.
class RedrawTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        UiHostOptions o;
        o.headless = true;
        // Without this option headless frames are not drawn, and the drawn count would stay at
        // zero.
        o.drawHeadlessFrames = true;
        auto h = UiHost::Create(o);
        ASSERT_TRUE(h) << h.error();
        host = std::move(h.value());
        Canvas* canvas = MakeCanvas();
        panel = MakeRect("Panel", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {600, 600}, {0, 0});
        mask = panel->gameObject()->AddComponent<RectMask2D>();
        group = panel->gameObject()->AddComponent<CanvasGroup>();
        red = MakeImage("Red", panel, {200, 200}, {-200, 0}, Color(1, 0, 0));
        blue = MakeImage("Blue", panel, {200, 200}, {200, 0}, Color(0, 0, 1));
        // Uses up the draws caused by building the scene, so that later counts start from a
        // settled state.
        for (int i = 0; i < 3; ++i) {
            host->RunFrame();
        }
    }
    void TearDown() override {
        // The host goes first, while the objects set up by the base fixture still exist.
        host.reset();
        UiTest::TearDown();
    }

    // Frames drawn by the next `frames` frames.
    int DrawnOver(int frames) {
        // Works on the difference, because the host's counter also holds the frames drawn during
        // SetUp.
        const int before = host->framesDrawn();
        for (int i = 0; i < frames; ++i) {
            host->RunFrame();
        }
        return host->framesDrawn() - before;
    }

    std::unique_ptr<UiHost> host;
    RectTransform* panel = nullptr;
    RectMask2D* mask = nullptr;
    CanvasGroup* group = nullptr;
    Image* red = nullptr;
    Image* blue = nullptr;
};

TEST_F(RedrawTest, UnchangedFramesAreNotDrawnAgain) {
    EXPECT_EQ(DrawnOver(10), 0);
}

// Each change is drawn in the next frame, once; the frames after it are not drawn again.
TEST_F(RedrawTest, EveryKindOfChangeIsDrawnOnce) {
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The functions reach red, blue, panel and the others through the fixture when they are
    // called, not when the table is built, so they act on the scene made by the latest SetUp. The
    // cross-fade has a duration of zero; a longer one would change the alpha over several frames
    // and break the count of one.
    const std::vector<Case> cases = {
        {"graphic colour", [&] { red->SetColor(Color(0, 1, 0)); }},
        {"cross-fade", [&] { red->CrossFadeAlpha(0.5f, 0.0f, true); }},
        {"position", [&] { red->transform()->SetLocalPosition({-150, 10, 0}); }},
        {"layout", [&] { red->rectTransform()->SetSizeDelta({120, 120}); }},
        {"canvas group alpha", [&] { group->SetAlpha(0.5f); }},
        {"mask moved", [&] { panel->SetSizeDelta({500, 500}); }},
        {"mask disabled", [&] { mask->SetEnabled(false); }},
        {"object deactivated", [&] { blue->gameObject()->SetActive(false); }},
        {"sibling order", [&] { red->transform()->SetAsLastSibling(); }},
        {"new image", [&] { MakeImage("Green", panel, {50, 50}, {0, 0}, Color(0, 1, 0)); }},
        {"image destroyed", [&] { Object::DestroyImmediate(red->gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();  // a fresh scene for each change
        SetUp();
        // A failed ASSERT inside SetUp returns only from SetUp, so the loop has to stop here
        // before it uses a null host.
        ASSERT_FALSE(HasFatalFailure());
        // Shows the new scene is at rest, so the draw counted next comes from the change alone.
        ASSERT_EQ(DrawnOver(1), 0);
        c.change();
        EXPECT_EQ(DrawnOver(1), 1);
        EXPECT_EQ(DrawnOver(3), 0);
    }
}

// The draw list is kept between frames; it must follow every change of the tree and of the
// alphas and clips it carries.
TEST_F(RedrawTest, DrawListFollowsTheTree) {
    // Collects anew on each call, so the answer reflects the tree at that moment.
    auto listed = [](const Graphic* g) {
        for (const CanvasDrawEntry& e : CanvasWalker::Collect()) {
            if (e.graphic == g) {
                return true;
            }
        }
        return false;
    };
    // Returns a copy of the entry, or a default one if the graphic is not listed.
    auto entryOf = [](const Graphic* g) {
        for (const CanvasDrawEntry& e : CanvasWalker::Collect()) {
            if (e.graphic == g) {
                return e;
            }
        }
        return CanvasDrawEntry{};
    };
    ASSERT_TRUE(listed(red));
    EXPECT_TRUE(entryOf(red).clipped);

    // The alpha is set on the panel's group and read from a child's entry, so it must be passed
    // down into the kept list.
    group->SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(entryOf(blue).groupAlpha, 0.25f);
    // The mask sits on the panel, so the clip carried by its children shrinks with the panel.
    panel->SetSizeDelta({300, 300});
    EXPECT_FLOAT_EQ(entryOf(blue).clip.width, 300.0f);

    blue->gameObject()->SetActive(false);
    EXPECT_FALSE(listed(blue));
    blue->gameObject()->SetActive(true);
    EXPECT_TRUE(listed(blue));

    red->SetEnabled(false);
    EXPECT_FALSE(listed(red));
    red->SetEnabled(true);

    // Red was created before Blue and so lay behind it; as last sibling it must get the greater
    // depth.
    red->transform()->SetAsLastSibling();
    EXPECT_GT(entryOf(red).graphic->depth(), entryOf(blue).graphic->depth());

    Object::DestroyImmediate(blue->gameObject());
    const std::vector<CanvasDrawEntry>& after = CanvasWalker::Collect();
    // Only red is left, since the panel has no graphic of its own. Fatal, because front() on an
    // empty list is undefined.
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after.front().graphic, red);
}

// Headless frames draw nothing unless asked; DrawNow and screenshots show the current scene.
TEST_F(HeadlessUiTest, HeadlessFramesDrawOnlyWhenAsked) {
    Canvas* canvas = MakeCanvas();
    // Covers the whole 1080 x 1920 canvas, so the centre pixel read below must show its colour.
    Image* img = MakeImage("Red", canvas->transform(), {1080, 1920}, {0, 0}, Color(1, 0, 0));
    for (int i = 0; i < 5; ++i) {
        host->RunFrame();
    }
    EXPECT_EQ(host->framesDrawn(), 0);
    img->SetColor(Color(0, 1, 0));
    host->RunFrame();
    // The frame just run still draws nothing, so this call accounts for the single drawn frame,
    // and the green pixel shows that it used the new colour.
    host->DrawNow();
    EXPECT_EQ(host->framesDrawn(), 1);
    auto px = host->renderer().ReadPixels();
    ASSERT_TRUE(px.ok()) << px.error();
    const Color32 c = px.value()->GetPixel(270, 480);
    EXPECT_EQ(c.g, 255);
    EXPECT_EQ(c.r, 0);
}

// A plain white sprite is drawn as an untextured fill in the image's colour.
TEST_F(UiTest, PlainWhiteImageIsAFillOfItsColour) {
    Canvas* canvas = MakeCanvas();
    Image* img = MakeImage("Panel", canvas->transform(), {100, 100}, {0, 0}, Color(0.2f, 0.4f, 0.6f));
    // A null main texture is how the image reports that a plain fill is enough.
    EXPECT_EQ(img->mainTexture(), nullptr);
    // This texture is all white as well, yet it is still reported, so an image is not made a fill
    // merely because its pixels are white.
    img->SetSprite(std::make_shared<const Sprite>("own", Texture::Filled(2, 2, Color32{255, 255, 255, 255}),
                                                  RectI{0, 0, 2, 2}));
    EXPECT_NE(img->mainTexture(), nullptr);
}

}  // namespace
}  // namespace engine::test
