// The scratch-card page: rubbed with injected pointer drags, covered again with R.
#include "GalleryTestSupport.h"
#include "engine/render/Input.h"
#include "widgets/GuaCaiPiao.h"

namespace gallerytest {
namespace {

// Rubs a path across the scratch card and checks that the prize shows along it, then presses R and
// checks that the cover is back. Results are judged by colour at fixed points, so a new Shot
// follows the input and its frames. Points off the path guard against uncovering too much.
constexpr engine::Color32 kPrizeGold{224, 176, 64, 255};
constexpr engine::Color32 kCoverSilver{168, 172, 180, 255};

using ScratchCardPageTest = GalleryPageTest;

// The card spans x -384..384, y -528..-48 in canvas units; the path runs above the coins.
TEST_F(ScratchCardPageTest, RubbingShowsThePrizeAndRCoversItAgain) {
    Open("ScratchCard");
    auto* card = Find<widgets::GuaCaiPiao>();
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->renderTexture(), nullptr) << "the paint camera's target is the mask";
    Shot("0-covered");
    EXPECT_TRUE(Near(Pixel({0, -130}), kCoverSilver));
    EXPECT_TRUE(Near(Pixel({-200, -450}), kCoverSilver));
    EXPECT_FALSE(Near(Pixel({0, 200}), kCoverSilver)) << "above the card";

    host->DragAlong({{-300, -130}, {0, -135}, {300, -130}}, 6);
    Frames(1);
    Shot("1-rubbed");
    // The path runs from x -300 to 300 at y -130 to -135, so these probes at y -132 lie inside the
    // rubbed stroke.
    for (float x : {-280.0f, -100.0f, 0.0f, 150.0f, 280.0f}) {
        EXPECT_TRUE(Near(Pixel({x, -132}), kPrizeGold)) << x;
    }
    EXPECT_TRUE(Near(Pixel({-200, -450}), kCoverSilver)) << "away from the path";
    // Fifty units beyond the last drag point, which bounds how far the brush may reach.
    EXPECT_TRUE(Near(Pixel({350, -132}), kCoverSilver)) << "past the path's end";

    engine::InputEvent key;
    key.type = engine::InputEvent::Type::KeyDown;
    key.key = engine::KeyCode::R;
    host->renderer().PushEvent(key);
    Frames(2);
    Shot("2-reset");
    // Both points were gold after the rub, so silver here can only come from the reset.
    EXPECT_TRUE(Near(Pixel({0, -132}), kCoverSilver));
    EXPECT_TRUE(Near(Pixel({-280, -132}), kCoverSilver));
}

}  // namespace
}  // namespace gallerytest
