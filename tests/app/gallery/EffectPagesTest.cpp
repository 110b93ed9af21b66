// The gallery pages of the flip-book, the holed image, the hollow-out mask and the sequencer, driven by
// injected pointers.
#include "GalleryTestSupport.h"
#include "app/gallery/HollowOutMaskDemo.h"
#include "app/gallery/SequencerDemo.h"
#include "engine/core/GameObject.h"
#include "widgets/FrameAnimator.h"
#include "widgets/HollowOutMask.h"

namespace gallerytest {
namespace {

// Plays four effect pages through injected taps and checks both what is drawn and what the widgets
// report. Colours come from the last Shot, while frame indices, click counts and completed steps
// are read live from the components. Taps are followed by a few frames so that their effect has
// arrived before it is checked. Waits for the sequencer are bounded loops over its step count, not
// fixed delays.
constexpr engine::Color32 kStripe{224, 192, 64, 255};
constexpr engine::Color32 kButtonGreen{58, 158, 92, 255};

using EffectPagesTest = GalleryPageTest;

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value. A
// missing object is recorded as a failure with its path, and null is returned.
engine::GameObject* Object(const std::string& path) {
    engine::GameObject* found = engine::Scene::Find("Canvas/" + path);
    EXPECT_NE(found, nullptr) << path;
    return found;
}

TEST_F(EffectPagesTest, FlipBookPlaysPausesAndStops) {
    Open("FrameAnimation");
    auto* coin = Find<widgets::FrameAnimator>();
    ASSERT_NE(coin, nullptr);
    ASSERT_EQ(coin->frameSprites.size(), 9u);
    EXPECT_FALSE(coin->isStop) << "autoplay";
    Frames(30);
    Shot("0-playing");
    // In a negative check a wider tolerance is the stricter one: at least one channel must differ
    // from the background by more than 12.
    EXPECT_FALSE(Near(Pixel(Centre(coin->gameObject())), kBackground, 12)) << "a coin frame is on show";

    host->Tap(Centre(Object("FrameAnimation/Pause")));
    Frames(2);
    EXPECT_TRUE(coin->isStop);
    // Read after the pause has taken effect, so the 60 frames that follow must leave it unchanged.
    const int held = coin->frameIndex();
    Frames(60);
    EXPECT_EQ(coin->frameIndex(), held);

    host->Tap(Centre(Object("FrameAnimation/Play")));
    Frames(30);
    EXPECT_FALSE(coin->isStop);
    // This needs the 30 frames not to amount to whole loops: after exactly nine steps the index
    // would equal held again.
    EXPECT_NE(coin->frameIndex(), held) << "a looping flip-book goes on";

    host->Tap(Centre(Object("FrameAnimation/Stop")));
    Frames(2);
    EXPECT_TRUE(coin->isStop);
    // Unlike Pause, which keeps the current frame, Stop goes back to the first.
    EXPECT_EQ(coin->frameIndex(), 0);
    Shot("1-stopped");
}

TEST_F(EffectPagesTest, TheHoledPanelShowsTheStripesThroughItsHole) {
    Open("ImageWithHole");
    Shot("0-start");
    // The hole (400 x 300 at the centre) shows the stripe behind it; the frame covers the next one.
    EXPECT_TRUE(Near(Pixel({0, 0}), kStripe));
    // The hole is 300 high and so ends at y 150; this point lies 50 above it. Being neither stripe
    // nor background, it must show the frame.
    EXPECT_FALSE(Near(Pixel({0, 200}), kStripe)) << "the frame's top edge covers that stripe";
    EXPECT_FALSE(Near(Pixel({0, 200}), kBackground));
}

TEST_F(EffectPagesTest, ClicksReachTheGlidingButtonThroughTheHoleOnly) {
    Open("HollowOutMask");
    auto* demo = Find<HollowOutMaskDemo>();
    auto* mask = Find<widgets::HollowOutMask>();
    ASSERT_NE(demo, nullptr);
    ASSERT_NE(mask, nullptr);
    engine::GameObject* target = Object("HollowOutMask/Target");
    Frames(20);
    // No frame runs between this reading and the Shot, so the position matches the button in the
    // picture.
    const engine::Vector2 at = Centre(target);
    EXPECT_GT(at.x, 10.0f) << "the button glides";
    Shot("0-gliding");
    EXPECT_TRUE(Near(Pixel(at), kButtonGreen, 12)) << "uncovered through the hole";
    EXPECT_TRUE(Near(Pixel({at.x - 300, at.y}), engine::Color32{5, 5, 7, 255}, 12)) << "covered beside it";

    host->Tap(Centre(target));
    Frames(2);
    EXPECT_EQ(demo->clicks(), 1);
    // The centre is read afresh because the button may have glided on since the first tap.
    host->Tap({Centre(target).x, Centre(target).y + 250});
    Frames(2);
    EXPECT_EQ(demo->clicks(), 1) << "the cover takes the pointer";
}

TEST_F(EffectPagesTest, TheSequencerIntroPlaysStepByStepAndReplaysFromItsStartStates) {
    constexpr engine::Color32 kBanner{224, 160, 48, 255};
    constexpr engine::Color32 kLeft{58, 158, 92, 255};
    constexpr engine::Color32 kRight{58, 92, 158, 255};
    constexpr engine::Color32 kBadge{158, 58, 58, 255};
    constexpr engine::Color32 kBall{224, 224, 224, 255};
    // These are the resting places after the intro. The same points must show background at the
    // start, except ball, whose bounce begins and ends at one place.
    const engine::Vector2 banner{-350, 560}, left{-260, 200}, right{260, 200}, badge{0, -180}, ball{-300, -500};
    Open("Sequencer");
    auto* demo = Find<SequencerDemo>();
    ASSERT_NE(demo, nullptr);
    Shot("0-start");
    for (engine::Vector2 at : {banner, left, right, badge}) {
        EXPECT_TRUE(Near(Pixel(at), kBackground)) << "not in view yet at " << at.x << ", " << at.y;
    }
    // Found through its page: an inactive object is not found by name from the scene.
    engine::GameObject* replay = Object("Sequencer")->transform()->Find("Replay")->gameObject();
    EXPECT_FALSE(replay->activeSelf());

    // Sparks fly once step 7 has started.
    for (int i = 0; i < 600 && demo->completed() < 6; ++i) {
        Frames(1);
    }
    Frames(12);
    Shot("1-sparks");
    int lit = 0;
    // The grid has 19 columns and 12 rows, 228 probes in all. Sparks are small and scattered, so
    // four probes off the background are enough.
    for (float x = 120; x <= 480; x += 20) {
        for (float y = -420; y <= -200; y += 20) {
            lit += Near(Pixel({x, y}), kBackground, 20) ? 0 : 1;
        }
    }
    EXPECT_GT(lit, 3) << "particles above the star";

    for (int i = 0; i < 600 && demo->completed() < 8; ++i) {
        Frames(1);
    }
    // Guards both waits: had the sequence stalled at step 5, each loop would have run out and the
    // count would still be short here.
    ASSERT_EQ(demo->completed(), 8);
    Frames(2);
    Shot("2-finished");
    EXPECT_TRUE(Near(Pixel(banner), kBanner));
    EXPECT_TRUE(Near(Pixel(left), kLeft));
    EXPECT_TRUE(Near(Pixel(right), kRight));
    EXPECT_TRUE(Near(Pixel(badge), kBadge)) << "grown and turned once fully";
    EXPECT_TRUE(Near(Pixel(ball), kBall)) << "the bounce ends where it started";
    ASSERT_TRUE(replay->activeSelf()) << "the last step shows it";

    host->Tap(Centre(replay));
    Frames(2);
    Shot("3-replay");
    EXPECT_EQ(demo->replays(), 1);
    EXPECT_FALSE(replay->activeSelf());
    for (engine::Vector2 at : {left, badge}) {
        EXPECT_TRUE(Near(Pixel(at), kBackground)) << "back in its start state at " << at.x << ", " << at.y;
    }
    for (int i = 0; i < 600 && demo->completed() < 8; ++i) {
        Frames(1);
    }
    EXPECT_EQ(demo->completed(), 8) << "played again to the end";
}

}  // namespace
}  // namespace gallerytest
