/*
 * Steps a frame animator through the engine loop at a fixed 0.02 s and checks which sprite shows
 * after how many steps. The controller ticks the animators on its list; an animator gathers time,
 * and once an interval is full it shows its frame, calls that frame's callback and moves on, with
 * completion after the last frame. The fixture starts from four frames over one second, which
 * makes 0.25 s a frame: 12 steps give 0.24 s and are too few, 13 give 0.26 s. Most of the step
 * counts below are built on that 13. An animator finds the controller when it is activated, so the
 * controller has to exist first.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../engine/ui/UiTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "widgets/WidgetComponents.h"
#include "widgets/FrameAnimator.h"
#include "widgets/FrameController.h"

namespace widgets {
namespace {

using engine::Image;

// A controller and one animator on an image, stepped in frames of exactly one fixed step of
// 0.02 s, so every frame runs one controller tick.
class FrameAnimatorTest : public engine::test::UiTest {
protected:
    static constexpr float kStep = 0.02f;

    // The controller is created before the animator, which joins the controller's list on
    // activation and would otherwise never be ticked. The image's sprite is cleared so that the
    // first frame shows up as a change.
    void SetUp() override {
        UiTest::SetUp();
        engine::Time::SetFixedDeltaTime(kStep);
        engine::GameObject::Create("Controller")->AddComponent<FrameController>();
        engine::Canvas* canvas = MakeCanvas();
        image = MakeImage("Coin", canvas->transform(), {100, 100}, {0, 0}, engine::Color::white());
        image->SetSprite(nullptr);
        ani = Make(image, 4, 1.0f);
    }

    // An animator of the first `frames` sprites of the coin atlas; Start runs at the next step.
    FrameAnimator* Make(Image* target, int frames, float duration, bool loop = false, bool autoplay = true) {
        // The fields are filled in after the component is added, which is in time because Start
        // has not run yet. Atlas names count from 1 and frame indices from 0, so frame index 0
        // shows Sprite(1).
        auto* made = target->gameObject()->AddComponent<FrameAnimator>();
        for (int i = 1; i <= frames; ++i) {
            made->frameSprites.push_back(Sprite(i));
        }
        made->播放时长 = duration;
        made->循环播放 = loop;
        made->自动播放 = autoplay;
        made->img = engine::Ref<Image>(target);
        return made;
    }
    // Sprites are compared by pointer in these tests, so they rely on loading the same name twice
    // giving the same object.
    static std::shared_ptr<const engine::Sprite> Sprite(int i) {
        return Image::LoadSpriteRef("Atlas/AniCoin:" + std::to_string(i), "test");
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            loop_->Step(kStep);
        }
    }
    // Steps until the image's sprite changes (at most `limit` steps); the number taken, or -1.
    int StepsToNextChange(int limit = 200) {
        // Counts from the moment of the call, so time the animator has already gathered makes the
        // number smaller. The -1 for no change can never equal an expected count.
        const auto before = image->sprite();
        for (int i = 1; i <= limit; ++i) {
            Steps(1);
            if (image->sprite() != before) {
                return i;
            }
        }
        return -1;
    }

    Image* image = nullptr;
    FrameAnimator* ani = nullptr;
};

// Every interval takes 13 steps, which shows that the surplus 0.01 s is dropped at each change; if
// it were carried over, some intervals would need only 12.
TEST_F(FrameAnimatorTest, FourFramesInOneSecondChangeEveryThirteenStepsAndStopOnTheLast) {
    int completions = 0;
    ani->OnComplete([&] { ++completions; });
    Steps(12);
    EXPECT_EQ(image->sprite(), nullptr) << "frame 0 shows only after one interval";
    Steps(1);
    EXPECT_EQ(image->sprite(), Sprite(1));
    for (int frame = 2; frame <= 4; ++frame) {
        EXPECT_EQ(StepsToNextChange(), 13) << "frame " << frame;
        EXPECT_EQ(image->sprite(), Sprite(frame));
    }
    EXPECT_EQ(completions, 1) << "completion runs in the tick of the last frame";
    EXPECT_TRUE(ani->isStop);
    EXPECT_EQ(ani->frameIndex(), 0);
    EXPECT_EQ(ani->curFrameTime(), 0.0f);
    // A hundred steps would be enough for a whole further pass of 52, so a stopped animator that
    // still ran would be caught by the sprite or by the completion count.
    Steps(100);
    EXPECT_EQ(image->sprite(), Sprite(4)) << "held on the last frame";
    EXPECT_EQ(completions, 1);

    // The last sprite stays on show until the restarted animator has filled its first interval.
    ani->Play();
    EXPECT_EQ(StepsToNextChange(), 13);
    EXPECT_EQ(image->sprite(), Sprite(1)) << "Play restarts a finished animator from frame 0";
}

TEST_F(FrameAnimatorTest, LoopingCallsFrameCallbacksThenCompletionEveryPass) {
    // Set before the first step, so the whole run loops. A second callback for frame 3 replaces
    // the first, and one for index 7 is accepted but never called, as there are four frames.
    ani->循环播放 = true;
    std::vector<std::string> calls;
    ani->SetFrameEvent(0, [&] { calls.push_back("first"); });
    ani->SetFrameEvent(3, [&] { calls.push_back("stale"); });
    ani->SetFrameEvent(3, [&] { calls.push_back("last"); });
    ani->SetFrameEvent(7, [&] { calls.push_back("beyond"); });
    ani->OnComplete([&] { calls.push_back("done"); });
    // Eight intervals are two passes of four frames. In each pass the callback of the last frame
    // comes before the completion.
    Steps(13 * 8);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "last", "done", "first", "last", "done"}));
    EXPECT_FALSE(ani->isStop) << "a looping animator never stops by itself";
    ani->SetFrameEvent(0, nullptr);
    calls.clear();
    Steps(13 * 4);
    EXPECT_EQ(calls, (std::vector<std::string>{"last", "done"})) << "an empty callback silences its frame";
}

TEST_F(FrameAnimatorTest, PauseStopAndPlayKeepOrResetThePosition) {
    // The position consists of the frame index and the time gathered towards it. Play keeps it
    // only for a looping animator that was paused; the other cases begin again at index 0 with no
    // time.
    struct Case {
        const char* what;
        bool loop;
        bool stopInsteadOfPause;
        int expectedIndex;    // frameIndex after Play
        float expectedTime;   // curFrameTime after Play
    };
    const Case cases[] = {
        {"pause, looping: goes on", true, false, 2, 5 * kStep},
        {"pause, not looping: restarts", false, false, 0, 0.0f},
        {"stop, looping: at the start", true, true, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image->SetSprite(nullptr);
        ani->循环播放 = c.loop;
        // Stop followed by Play puts the position back to the start whatever the case before left
        // behind, so the 31 steps below are counted from zero.
        ani->Stop();
        ani->Play();
        Steps(26 + 5);  // frames 0 and 1 shown, 5 steps towards frame 2
        ASSERT_EQ(image->sprite(), Sprite(2));
        if (c.stopInsteadOfPause) {
            ani->Stop();
        } else {
            ani->Pause();
        }
        // Three full intervals are 39 steps, so an animator that had not stopped would have
        // changed the sprite by now.
        Steps(40);
        EXPECT_TRUE(ani->isStop);
        EXPECT_EQ(image->sprite(), Sprite(2)) << "the sprite on show stays";
        ani->Play();
        EXPECT_EQ(ani->frameIndex(), c.expectedIndex);
        EXPECT_NEAR(ani->curFrameTime(), c.expectedTime, 1e-6f);
    }
}

TEST_F(FrameAnimatorTest, CallbacksThatStopOrPlay) {
    // Play inside the completion of a non-looping animator: the tick stops it right after.
    ani->OnComplete([this] { ani->Play(); });
    // 52 steps are four intervals of 13, which ends exactly on the tick that runs the completion.
    Steps(52);
    EXPECT_TRUE(ani->isStop);
    EXPECT_EQ(image->sprite(), Sprite(4));

    // Stop inside a frame callback: the advance follows, so it is held at frame index 1.
    ani->OnComplete(nullptr);
    ani->SetFrameEvent(0, [this] { ani->Stop(); });
    // The first half left the animator stopped, so it has to be started again before frame 0 can
    // call its callback.
    ani->Play();
    Steps(13);
    EXPECT_TRUE(ani->isStop);
    EXPECT_EQ(ani->frameIndex(), 1);
}

// With autoplay off, Start leaves the animator stopped, while the fixture's own animator finishes
// its 52 steps within the 60. Two frames over 0.1 s make 0.05 s each, so after Play the first one
// shows on the third step, at 0.06 s.
TEST_F(FrameAnimatorTest, AutoplayDecidesTheFirstState) {
    Image* other = MakeImage("Other", image->transform()->parent(), {50, 50}, {200, 0}, engine::Color::white());
    other->SetSprite(nullptr);
    FrameAnimator* held = Make(other, 2, 0.1f, false, false);
    Steps(60);
    EXPECT_TRUE(held->isStop);
    EXPECT_EQ(other->sprite(), nullptr);
    EXPECT_EQ(image->sprite(), Sprite(4)) << "the autoplayed one has played";
    held->Play();
    Steps(3);
    EXPECT_EQ(other->sprite(), Sprite(1));
}

TEST_F(FrameAnimatorTest, DeactivationFreezesAndActivationResumes) {
    // One interval shows frame 0, and four more steps gather 0.08 s towards frame 1.
    Steps(13 + 4);
    image->gameObject()->SetActive(false);
    // Deactivation takes the animator off the controller's list at once, without waiting for a
    // step, and this one was the only entry.
    EXPECT_TRUE(FrameController::This->listAni.empty());
    Steps(100);
    EXPECT_EQ(image->sprite(), Sprite(1));
    image->gameObject()->SetActive(true);
    EXPECT_NEAR(ani->curFrameTime(), 4 * kStep, 1e-6f);
    // 13 steps less the 4 gathered before the pause leave 9; the 100 steps in between count for
    // nothing.
    EXPECT_EQ(StepsToNextChange(), 9) << "the gathered time is kept";
    EXPECT_EQ(image->sprite(), Sprite(2));
}

// The list accepts the same animator twice and ticks it once per entry. The 13th tick, in step 7,
// shows frame 0 and the 14th already counts towards the next. Removing takes out a single entry,
// so it goes on at normal speed and needs 12 more.
TEST_F(FrameAnimatorTest, TwoEntriesTickTwiceAsFast) {
    FrameController::This->AddFrameAni(ani);
    Steps(7);
    EXPECT_EQ(image->sprite(), Sprite(1)) << "14 ticks in 7 steps";
    FrameController::This->RemoveFrameAni(ani);
    EXPECT_EQ(StepsToNextChange(), 12) << "one tick of the next frame was gathered already";
}

TEST_F(FrameAnimatorTest, DurationZeroShowsOneFramePerStep) {
    // With an interval of zero each tick is enough for a frame, yet a tick advances by one frame
    // at most, so none is skipped.
    ani->播放时长 = 0.0f;
    for (int frame = 1; frame <= 4; ++frame) {
        Steps(1);
        EXPECT_EQ(image->sprite(), Sprite(frame));
    }
}

// Without sprites there is no frame to show or to finish, so neither callback may run. Both add to
// the same counter, and a zero there rules out either. Play is called in each round so that the
// new list and duration are in force.
TEST_F(FrameAnimatorTest, AnEmptyListNeverAdvancesEvenWithDurationZero) {
    for (float duration : {1.0f, 0.0f}) {
        SCOPED_TRACE(duration);
        ani->frameSprites.clear();
        ani->播放时长 = duration;
        int calls = 0;
        ani->SetFrameEvent(0, [&] { ++calls; });
        ani->OnComplete([&] { ++calls; });
        ani->Play();
        Steps(100);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(image->sprite(), nullptr);
        EXPECT_EQ(ani->frameIndex(), 0);
    }
}

TEST_F(FrameAnimatorTest, AListShortenedBelowThePositionRestartsAtTheFirstFrame) {
    // Three intervals have shown the first three frames, so the index stands at 3, outside the
    // list once it is cut to two.
    Steps(13 * 3);
    ASSERT_EQ(ani->frameIndex(), 3);
    ani->frameSprites.resize(2);
    // The wait stays at the 13 steps of the four-frame list, although two frames over one second
    // would need about 25: shortening the list does not by itself change the interval.
    EXPECT_EQ(StepsToNextChange(), 13);
    EXPECT_EQ(image->sprite(), Sprite(1));
    EXPECT_EQ(ani->frameIndex(), 1);
}

TEST_F(FrameAnimatorTest, ADestroyedControllerCountsAsNone) {
    // After the destruction `This` tests as false, and the animator must cope with that both when
    // it leaves and when it joins.
    engine::Object::DestroyImmediate(FrameController::This->gameObject());
    EXPECT_FALSE(FrameController::This);
    image->gameObject()->SetActive(false);  // finds no controller: nothing happens
    image->gameObject()->SetActive(true);
    Steps(100);
    EXPECT_EQ(image->sprite(), nullptr) << "nothing ticks it";

    // A new controller serves the next activation only.
    engine::GameObject::Create("Later")->AddComponent<FrameController>();
    // Twenty steps are more than one interval, so an animator picked up by the new controller on
    // its own would have shown a frame. It has to be switched off and on to join the list.
    Steps(20);
    EXPECT_EQ(image->sprite(), nullptr);
    image->gameObject()->SetActive(false);
    image->gameObject()->SetActive(true);
    Steps(13);
    EXPECT_EQ(image->sprite(), Sprite(1));
}

TEST_F(FrameAnimatorTest, TemplateFieldsHoldTheDurationAndFillTheImage) {
    // Registration comes first so that the template can name FrameAnimator as a component type.
    RegisterWidgetComponents();
    std::vector<std::string> warnings;
    const int hook = engine::Log::AddHook([&](const std::string& text, const std::string&, engine::LogType type) {
        if (type == engine::LogType::Warning) {
            warnings.push_back(text);
        }
    });
    const char* json = R"({
      "name": "Flip",
      "components": [
        {"type": "RectTransform"},
        {"type": "Image"},
        {"type": "FrameAnimator", "fields": {"frameSprites": ["Atlas/AniCoin:1", "Atlas/AniCoin:2"],
                                             "播放时长": 12, "循环播放": true, "自动播放": true}}
      ]
    })";
    engine::LoadResult<engine::Template> tpl = engine::Template::Parse(json, "test");
    ASSERT_TRUE(tpl) << tpl.error();
    engine::GameObject* root = engine::Object::Instantiate(*tpl, image->transform()->parent());
    ASSERT_NE(root, nullptr);
    // Log messages wait in a queue, so they are delivered before the hook is removed; otherwise
    // `warnings` would miss them.
    engine::Log::DeliverPending();
    engine::Log::RemoveHook(hook);
    const auto* flip = root->GetComponent<FrameAnimator>();
    ASSERT_NE(flip, nullptr);
    EXPECT_EQ(flip->frameSprites, (std::vector<std::shared_ptr<const engine::Sprite>>{Sprite(1), Sprite(2)}));
    // The 12 from the template is held to kMaxDuration, with exactly one warning, which names the
    // field.
    EXPECT_EQ(flip->播放时长, FrameAnimator::kMaxDuration);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("播放时长"), std::string::npos) << warnings[0];
    // The template does not mention the image; the animator finds the one on its own object.
    EXPECT_EQ(flip->img.get(), root->GetComponent<Image>()) << "the image of its own object";
    EXPECT_TRUE(flip->循环播放);
}

TEST_F(FrameAnimatorTest, FramesGoToTheSpriteRendererToo) {
    RegisterWidgetComponents();
    const char* json = R"({
      "name": "WorldCoin",
      "components": [
        {"type": "SpriteRenderer"},
        {"type": "FrameAnimator", "fields": {"frameSprites": ["Atlas/AniCoin:1", "Atlas/AniCoin:2"],
                                             "播放时长": 0.04, "自动播放": true}}
      ]
    })";
    engine::LoadResult<engine::Template> tpl = engine::Template::Parse(json, "test");
    ASSERT_TRUE(tpl) << tpl.error();
    // Created without a parent, so this animator works on a SpriteRenderer outside any canvas.
    engine::GameObject* root = engine::Object::Instantiate(*tpl, nullptr);
    ASSERT_NE(root, nullptr);
    auto* flip = root->GetComponent<FrameAnimator>();
    auto* renderer = root->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(flip->sp.get(), renderer) << "the renderer of its own object";
    EXPECT_EQ(flip->img.get(), nullptr);
    // Both targets show every frame.
    flip->img = engine::Ref<Image>(image);
    // Waits for the first frame, ten steps at most, so the test does not depend on the exact step
    // at which it appears.
    for (int i = 0; i < 10 && renderer->sprite() == nullptr; ++i) {
        Steps(1);
    }
    EXPECT_EQ(renderer->sprite(), Sprite(1));
    EXPECT_EQ(image->sprite(), Sprite(1));
    // 0.04 s over two frames is 0.02 s each, exactly one step, so the second frame follows on the
    // next step in both targets.
    Steps(1);
    EXPECT_EQ(renderer->sprite(), Sprite(2));
    EXPECT_EQ(image->sprite(), Sprite(2));
}

}  // namespace
}  // namespace widgets
