/*
 * Runs an animator frame by frame and checks what it does to its target elements, which completion
 * events it raises and what it logs. A test lists steps with Add while the animator's object is
 * still inactive. Activate then lets the component prepare the steps, and StartEffect or autoplay
 * plays them as Steps advances the clock. The listeners attached by Add write step indices to
 * `completed` and the log hook writes to `errors`. Both keep growing for the length of a test, so
 * a test with several phases clears them in between.
 */
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../engine/ui/UiTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/ui/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ParticleSystem.h"
#include "widgets/UIAnimator.h"
#include "widgets/WidgetComponents.h"

namespace widgets {
namespace {

using engine::Vector3;
using Type = UIAnimatorType;

// A 1080 x 1920 screen seen by a camera whose world is the canvas's (origin at the centre, one
// unit a reference pixel), an element of 200 x 100 at (30, 40) and an animator on an inactive
// object, so that steps can be listed before its activation. Frames of 1/64 s: the times of the
// tweens and waits add up exactly.
class UIAnimatorTest : public engine::test::UiTest {
protected:
    // The frame counts in the tests follow from this value: 0.125 s is 8 frames, 0.25 s is 16 and
    // 0.5 s is 32.
    static constexpr double kStep = 1.0 / 64;
    // The corners' positions in the canvas: x -540..540, y -960..960.
    static constexpr float kLeft = -540.0f - 200.0f;
    // An edge position lies a full element size beyond the screen border, not half of one: 540 +
    // 200 = 740 sideways, 960 + 100 = 1060 up and down. The sizes repeat those given to the
    // element in SetUp, so the two places must change together.
    static constexpr float kRight = 540.0f + 200.0f;
    static constexpr float kTop = 960.0f + 100.0f;
    static constexpr float kBottom = -960.0f - 100.0f;

    void SetUp() override {
        UiTest::SetUp();
        // Steps that come from or go to a screen edge depend on this camera; without one the
        // activation logs an error and prepares nothing.
        camera = engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        // Half of the 1920 screen height, which is what makes one world unit equal one reference
        // pixel.
        camera->SetOrthographicSize(960.0f);
        canvas = MakeCanvas();
        element = MakeImage("Element", canvas->transform(), {200, 100}, {30, 40}, engine::Color::white());
        animator = MakeAnimator();
        // Only errors are kept, so a count of `errors` is not disturbed by warnings or plain
        // messages.
        hook_ = engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogType type) {
            if (type == engine::LogType::Error) {
                errors.push_back(text);
            }
        });
    }
    void TearDown() override {
        // The hook's lambda holds `this`, so it has to go before the fixture does; left in place,
        // a later log message would write into a destroyed object.
        engine::Log::RemoveHook(hook_);
        UiTest::TearDown();
    }

    // The object is switched off before the component is added, because adding it to an active
    // object would activate the animator with an empty list. Add and Activate work on the
    // `animator` member, so a test that makes a further animator must assign the result to it
    // first.
    UIAnimator* MakeAnimator() {
        engine::GameObject* go = engine::GameObject::Create("Effects", canvas->transform());
        go->SetActive(false);
        return go->AddComponent<UIAnimator>();
    }
    // A step on `target` (the element by default), linear, with a listener that counts completions.
    UIEffect& Add(Type action, float dur, float completeTime, engine::Transform* target = nullptr) {
        UIEffect& e = animator->动作列表.emplace_back();
        e.target = engine::Ref<engine::Transform>(target != nullptr ? target : element->transform());
        e.action = action;
        e.ease = engine::Ease::Linear;
        e.dur = dur;
        e.completeTime = completeTime;
        // The listener gets the step's place in the list by value, so `completed` shows the order
        // in which steps finished and not merely how many did.
        const int index = static_cast<int>(animator->动作列表.size()) - 1;
        e.eventComplete.AddListener([this, index](UIAnimator* a) {
            // Compared with the member as it is when the event fires: a test may replace
            // `animator` only when the previous one has no completion left to raise.
            EXPECT_EQ(a, animator);
            completed.push_back(index);
        });
        // Set the remaining fields through this reference before the next Add, since growing the
        // list may move the steps already in it.
        return e;
    }
    void Activate() { animator->gameObject()->SetActive(true); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            loop_->Step(kStep);
        }
        // Flushed after the last frame, so that a test can read `errors` as soon as Steps returns.
        engine::Log::DeliverPending();
    }
    Vector3 Pos() const { return element->transform()->localPosition(); }
    // The tolerance is absolute. Near the largest coordinate used, 1060, neighbouring floats are
    // about 0.0001 apart, so 0.001 leaves room for a few roundings.
    static void ExpectNear(Vector3 got, Vector3 want, const std::string& what) {
        EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
        EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
        EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
    }

    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::Image* element = nullptr;
    UIAnimator* animator = nullptr;
    // Indices of completed steps in order of completion; a restarted list appends to what is
    // already there.
    std::vector<int> completed;
    std::vector<std::string> errors;

private:
    int hook_ = 0;
};

// Checks three moments for each action: directly after activation, after one frame, and after all
// 16 frames of the 0.25 s tween.
TEST_F(UIAnimatorTest, EachActionStartsFromItsStartStateAndEndsWhereItShould) {
    const Vector3 home{30, 40, 0};
    const Vector3 one{1, 1, 1};
    struct Case {
        Type action;
        Vector3 startPos;  // right after activation
        float startAlpha;  // after the first frame's tween pass, before the step's own tweens move it
        Vector3 startScale;
        Vector3 endPos, endScale;
        float endAlpha;
    };
    // The fading side steps (淡) move and change alpha, the plain ones (移) leave alpha at 1. 渐大
    // starts with all three scale axes at 0, while 渐小 ends with z still at 1. The last two rows, 无
    // and a value that is no listed action, change nothing but must still complete.
    const Case cases[] = {
        {Type::从左淡入, {kLeft, 40, 0}, 0, one, home, one, 1},
        {Type::从右淡入, {kRight, 40, 0}, 0, one, home, one, 1},
        {Type::从上淡入, {30, kTop, 0}, 0, one, home, one, 1},
        {Type::从下淡入, {30, kBottom, 0}, 0, one, home, one, 1},
        {Type::从左淡出, home, 1, one, {kLeft, 40, 0}, one, 0},
        {Type::从右淡出, home, 1, one, {kRight, 40, 0}, one, 0},
        {Type::从上淡出, home, 1, one, {30, kTop, 0}, one, 0},
        {Type::从下淡出, home, 1, one, {30, kBottom, 0}, one, 0},
        {Type::从左移入, {kLeft, 40, 0}, 1, one, home, one, 1},
        {Type::从右移入, {kRight, 40, 0}, 1, one, home, one, 1},
        {Type::从上移入, {30, kTop, 0}, 1, one, home, one, 1},
        {Type::从下移入, {30, kBottom, 0}, 1, one, home, one, 1},
        {Type::从左移出, home, 1, one, {kLeft, 40, 0}, one, 1},
        {Type::从右移出, home, 1, one, {kRight, 40, 0}, one, 1},
        {Type::从上移出, home, 1, one, {30, kTop, 0}, one, 1},
        {Type::从下移出, home, 1, one, {30, kBottom, 0}, one, 1},
        {Type::渐大, home, 0, {0, 0, 0}, home, one, 1},
        {Type::渐小, home, 1, one, home, {0, 0, 1}, 0},
        {Type::淡入, home, 0, one, home, one, 1},
        {Type::淡出, home, 1, one, home, one, 0},
        {Type::无, home, 1, one, home, one, 1},
        {static_cast<Type>(9), home, 1, one, home, one, 1},
    };
    for (const Case& c : cases) {
        const std::string what = "action " + std::to_string(static_cast<int>(c.action));
        // The cases share one element, and out steps leave it displaced, faded or shrunk, so the
        // whole state is put back before the next animator saves it.
        element->transform()->SetLocalPosition(home);
        element->transform()->SetLocalScale(one);
        element->SetColor(engine::Color::white());
        animator = MakeAnimator();
        animator->自动播放 = true;
        Add(c.action, 0.25f, 0.0f);
        Activate();
        // No frame has run yet: position and scale are set within the activation itself, unlike
        // alpha, which waits for the first frame.
        ExpectNear(Pos(), c.startPos, what + " start position");
        ExpectNear(element->transform()->localScale(), c.startScale, what + " start scale");
        Steps(1);
        // One of 16 frames has passed, so a linear fade from 0 stands at 1/16. A fade that began
        // from the element's own alpha of 1 would not give that value.
        if (c.startAlpha == 0.0f) {
            EXPECT_NEAR(element->color().a, 1.0f / 16, 1e-4f) << what << ": from the cleared alpha";
        }
        // Together with the frame above this makes 16, exactly the tween's duration.
        Steps(15);
        ExpectNear(Pos(), c.endPos, what + " end position");
        ExpectNear(element->transform()->localScale(), c.endScale, what + " end scale");
        EXPECT_NEAR(element->color().a, c.endAlpha, 1e-4f) << what;
        EXPECT_EQ(completed.size(), 1u) << what;
        completed.clear();
        engine::Object::DestroyImmediate(animator->gameObject());
    }
    // The message is evaluated only if the check fails, so front() is never called on an empty
    // vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// With no wait between them, all three steps complete before StartEffect returns, while their
// tweens still have 16 frames to run.
TEST_F(UIAnimatorTest, StepsWithCompleteTimeZeroAllStartWithinStartEffectInListOrder) {
    engine::Image* second = MakeImage("Second", canvas->transform(), {50, 50}, {0, 0}, engine::Color::white());
    Add(Type::淡出, 0.25f, 0.0f);
    Add(Type::右旋转, 0.25f, 0.0f, second->transform()).onComplete = UIAnimatorCallbackType::Callback;
    Add(Type::渐小, 0.25f, 0.0f, second->transform());
    Activate();
    std::vector<int> calledAt;
    animator->StartEffect([&](engine::GameObject* node) {
        EXPECT_EQ(node, nullptr);
        // Stores how many steps had completed at the moment of the call. The value 2 means that
        // the events of steps 0 and 1 had been raised and that of step 2 had not.
        calledAt.push_back(static_cast<int>(completed.size()));
    });
    EXPECT_EQ(completed, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(calledAt, (std::vector<int>{2})) << "after step 1's event, before step 2 plays";
    // Once the list has run out, the index equals the number of steps.
    EXPECT_EQ(animator->playindex, 3);
    Steps(16);
    EXPECT_NEAR(element->color().a, 0.0f, 1e-4f);
    // The angle is read back as -360, not wrapped to 0, so a full turn can be told from no turn.
    EXPECT_NEAR(second->transform()->localEulerAngles().z, -360.0f, 1e-3f);
    ExpectNear(second->transform()->localScale(), {0, 0, 1}, "shrunk");
}

TEST_F(UIAnimatorTest, ALongListOfStepsWithoutWaitRunsWithinOneStackFrame) {
    // Each zero-wait step used to nest a call level: a list this long overflowed the stack.
    constexpr int kSteps = 50000;
    // Steps made this way have no wait, so the whole list must complete inside StartEffect; no
    // frame is run in this test.
    animator->动作列表.resize(kSteps);
    int completions = 0;
    // Set on the last step, so that the callback also depends on the chain reaching its end.
    animator->动作列表.back().onComplete = UIAnimatorCallbackType::Callback;
    for (UIEffect& step : animator->动作列表) {
        step.eventComplete.AddListener([&completions](UIAnimator*) { ++completions; });
    }
    Activate();
    bool calledBack = false;
    animator->StartEffect([&](engine::GameObject*) { calledBack = true; });
    EXPECT_EQ(completions, kSteps);
    EXPECT_TRUE(calledBack);
    EXPECT_EQ(animator->playindex, kSteps);
}

// The waits are 8, 32 and 0 frames long. Step 0 completes in frame 8 and starts step 1, which
// completes in frame 40; step 2 has no wait and completes in that same frame. The checks one frame
// earlier, at 7 and 39, show that nothing finishes too soon.
TEST_F(UIAnimatorTest, CompletionWaitsCompleteTimeOfGameTimeIndependentOfTheTweens) {
    Add(Type::从左移出, 0.5f, 0.125f);  // the next step starts while this one still moves
    Add(Type::淡出, 0.125f, 0.5f);      // a pause after its tween
    Add(Type::淡入, 0.125f, 0.0f);
    Activate();
    animator->StartEffect(nullptr);
    Steps(7);
    EXPECT_TRUE(completed.empty());
    Steps(1);
    EXPECT_EQ(completed, (std::vector<int>{0}));
    // After 8 of its 32 frames the move from 30 to -740 has covered a quarter of the way, to about
    // -162.5.
    EXPECT_LT(Pos().x, 0.0f);
    EXPECT_GT(Pos().x, kLeft) << "step 0's move still runs";
    Steps(31);
    EXPECT_EQ(completed.size(), 1u);
    EXPECT_NEAR(element->color().a, 0.0f, 1e-4f);
    Steps(1);
    EXPECT_EQ(completed, (std::vector<int>{0, 1, 2}));
    // Step 2 completed at once, but its 0.125 s fade still needs these 8 frames.
    Steps(8);
    EXPECT_NEAR(element->color().a, 1.0f, 1e-4f);

    // Game time: a slower clock stretches the wait.
    completed.clear();
    // At half speed the 0.125 s wait takes 0.25 s of frame time, so it ends in frame 16 instead of
    // 8.
    engine::Time::SetTimeScale(0.5f);
    animator->StartEffect(nullptr);
    Steps(15);
    EXPECT_TRUE(completed.empty());
    Steps(1);
    EXPECT_EQ(completed, (std::vector<int>{0}));
    // The time scale is static engine state and does not belong to this fixture, so the test puts
    // it back.
    engine::Time::SetTimeScale(1.0f);
}

// A finished wait completes whichever step is current, not the step that began it. Counted in
// frames, the first start's wait ends at 32 and the second start's at 48. Frame 32 completes the
// restarted step 0 and moves on to step 1; frame 48 completes step 1 after 16 of its own 32
// frames.
TEST_F(UIAnimatorTest, AWaitStillPendingFromAnEarlierStartCompletesTheCurrentStep) {
    Add(Type::无, 0.0f, 0.5f);
    Add(Type::无, 0.0f, 0.5f);
    Add(Type::无, 0.0f, 0.5f);
    Activate();
    animator->StartEffect(nullptr);
    Steps(16);
    animator->StartEffect(nullptr);  // restarts at step 0; the first wait goes on
    Steps(16);
    EXPECT_EQ(completed, (std::vector<int>{0})) << "the first wait completed the restarted step 0";
    EXPECT_EQ(animator->playindex, 1);
    Steps(16);
    EXPECT_EQ(completed, (std::vector<int>{0, 1})) << "the second start's wait completes step 1, current by then";
    EXPECT_EQ(animator->playindex, 2);
}

// The object goes inactive 8 frames into a 16-frame wait and comes straight back. Autoplay is not
// switched on, so the reactivation starts nothing new, and 64 further frames would reveal a wait
// that had survived.
TEST_F(UIAnimatorTest, DeactivationEndsThePendingWaitSoTheStepNeverCompletes) {
    Add(Type::无, 0.0f, 0.25f);
    Activate();
    animator->StartEffect(nullptr);
    Steps(8);
    animator->gameObject()->SetActive(false);
    animator->gameObject()->SetActive(true);
    Steps(64);
    EXPECT_TRUE(completed.empty());
}

// data1 is the height of a jump (200 + 50 = 250) and data2 the number of jumps, with its fraction
// dropped: 2.9 gives 2.
TEST_F(UIAnimatorTest, ABounceOf2Point9MakesTwoJumpsAndEndsWhereItStarted) {
    UIEffect& bounce = Add(Type::弹跳, 1.0f, 0.0f);
    bounce.data1 = 50.0f;
    bounce.data2 = 2.9f;
    Activate();
    // Moved after the activation saved (30, 40), to show that a bounce starts from where the
    // element stands when the step plays.
    element->transform()->SetLocalPosition({100, 200, 0});  // not where it was saved
    animator->StartEffect(nullptr);
    int peaks = 0;
    float highest = 0.0f;
    // Begins with the resting height, so that the first rise has a sample before it to be compared
    // with.
    std::vector<float> ys{200.0f};
    for (int i = 0; i < 64; ++i) {
        Steps(1);
        ys.push_back(Pos().y);
        highest = std::max(highest, Pos().y);
        EXPECT_NEAR(Pos().x, 100.0f, 1e-3f);
    }
    for (std::size_t i = 1; i + 1 < ys.size(); ++i) {
        // Strictly above the sample before but only not below the one after, so a flat top counts
        // once: in 3, 5, 5, 3 the first 5 is a peak and the second is not.
        peaks += ys[i] > ys[i - 1] && ys[i] >= ys[i + 1] ? 1 : 0;
    }
    EXPECT_EQ(peaks, 2);
    // The height is sampled once a frame, so the tolerance allows for a top that falls between two
    // samples.
    EXPECT_NEAR(highest, 250.0f, 0.5f);
    ExpectNear(Pos(), {100, 200, 0}, "back where the bounce started");
}

// The turn is added to the starting angle and never wrapped. From 10 degrees, a left turn passes
// 190 and ends at 370; a right turn passes -170 and ends at -350.
TEST_F(UIAnimatorTest, SpinsTurnOnceFullyAsPlainAngles) {
    for (Type action : {Type::左旋转, Type::右旋转}) {
        // Set again for each direction, because the first turn leaves the element at 370.
        element->transform()->SetLocalEulerAngles({0, 0, 10});
        animator = MakeAnimator();
        animator->自动播放 = true;
        Add(action, 0.5f, 0.0f);
        Activate();
        const float sign = action == Type::左旋转 ? 1.0f : -1.0f;
        Steps(16);
        EXPECT_NEAR(element->transform()->localEulerAngles().z, 10.0f + sign * 180.0f, 1e-3f);
        Steps(16);
        EXPECT_NEAR(element->transform()->localEulerAngles().z, 10.0f + sign * 360.0f, 1e-3f);
        engine::Object::DestroyImmediate(animator->gameObject());
    }
}

// Activation handles the steps one after the other: it saves the element for a step, puts it in
// that step's start state, then goes on to the next. A later step on the same element therefore
// takes the earlier one's start state as its original, so reordering the list changes what is
// saved.
TEST_F(UIAnimatorTest, TwoStepsOnOneElementSaveInListOrder) {
    element->SetColor({1, 1, 1, 0.5f});
    Add(Type::从左淡入, 0.25f, 0.25f);
    Add(Type::从右移出, 0.25f, 0.0f);
    Activate();
    const UIEffect& first = animator->动作列表[0];
    const UIEffect& second = animator->动作列表[1];
    ExpectNear(first.oriLocalPos, {30, 40, 0}, "the first step saves the element as it stood");
    ExpectNear(second.oriLocalPos, {kLeft, 40, 0}, "the second saves the first one's start state");
    EXPECT_FLOAT_EQ(second.oriColor.a, 0.5f) << "the cleared alpha applies only in the frame's tween pass";
    EXPECT_EQ(second.oriTarget.get(), element->transform());
    EXPECT_EQ(second.oriGraphic.get(), element);
}

TEST_F(UIAnimatorTest, AFadeInWithAGraphicAndAGroupEndsWithBothAtTheGroupsAlpha) {
    // The graphic's own 0.5 differs from the group's alpha, so the end values show which of the
    // two the fade aims for.
    element->SetColor({1, 1, 1, 0.5f});
    auto* group = element->gameObject()->AddComponent<engine::CanvasGroup>();
    animator->自动播放 = true;
    Add(Type::淡入, 0.25f, 0.0f);
    Activate();
    Steps(1);
    // After one of 16 frames a linear fade from 0 has reached about 0.06, which shows that the
    // group is cleared as well as the graphic.
    EXPECT_LT(group->alpha(), 0.1f);
    Steps(15);
    EXPECT_FLOAT_EQ(element->color().a, 1.0f);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

// The values saved at the first activation stay in force. A second activation computes the start
// state from them and does not save the element again.
TEST_F(UIAnimatorTest, EveryActivationPutsInStepsBackFromTheSavedValues) {
    animator->自动播放 = true;
    Add(Type::从左移入, 0.25f, 0.0f);
    Add(Type::渐大, 0.25f, 0.0f);
    Activate();
    Steps(16);
    ExpectNear(Pos(), {30, 40, 0}, "slid in");
    // All three coordinates differ from the saved ones, so a start state taken from the present
    // position would show up in y (600) or z (7).
    element->transform()->SetLocalPosition({500, 600, 7});
    animator->gameObject()->SetActive(false);
    animator->gameObject()->SetActive(true);
    ExpectNear(Pos(), {kLeft, 40, 0}, "the left edge from the saved y and z, not from where it stands");
    ExpectNear(element->transform()->localScale(), {0, 0, 0}, "grow starts from nothing");
}

// For each step the event comes first and the step's own action second. The hiding step 1
// therefore still sees the object active and step 2 is the first to see it inactive; the last step
// sees it inactive and then shows it.
TEST_F(UIAnimatorTest, CompletionsRaiseTheEventFirstThenShowHideOrCallBack) {
    engine::GameObject* shown = engine::GameObject::Create("Shown", canvas->transform());
    animator->目标 = engine::Ref<engine::GameObject>(shown);
    std::vector<bool> activeAtEvent;
    auto add = [&](UIAnimatorCallbackType kind) {
        UIEffect& e = Add(Type::无, 0.0f, 0.0f);
        e.onComplete = kind;
        // Captures the test's locals by reference, which holds because these steps have no wait
        // and complete inside StartEffect.
        e.eventComplete.AddListener([&](UIAnimator*) { activeAtEvent.push_back(shown->activeSelf()); });
    };
    add(UIAnimatorCallbackType::显示目标);  // already active: nothing
    add(UIAnimatorCallbackType::隐藏目标);
    add(UIAnimatorCallbackType::隐藏目标);  // already inactive: nothing
    add(UIAnimatorCallbackType::Callback);  // none given: nothing
    add(UIAnimatorCallbackType::显示目标);
    Activate();
    animator->StartEffect(nullptr);
    EXPECT_EQ(completed, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(activeAtEvent, (std::vector<bool>{true, true, false, false, false}));
    EXPECT_TRUE(shown->activeSelf());

    // An empty 目标 skips only the showing and hiding.
    completed.clear();
    animator->目标 = nullptr;
    animator->StartEffect(nullptr);
    EXPECT_EQ(completed.size(), 5u);
}

// An autoplay start passes no callback and drops the stored one. The Callback step then completes
// a second time without calling anything, which is why `completed` has two entries and `calls`
// stays at 1.
TEST_F(UIAnimatorTest, ActivationWithAutoplayReplacesAnEarlierCallback) {
    Add(Type::无, 0.0f, 0.0f).onComplete = UIAnimatorCallbackType::Callback;
    Activate();
    int calls = 0;
    animator->StartEffect([&](engine::GameObject*) { ++calls; });
    EXPECT_EQ(calls, 1);
    animator->自动播放 = true;
    animator->gameObject()->SetActive(false);
    animator->gameObject()->SetActive(true);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(animator->mCallback());
    EXPECT_EQ(completed.size(), 2u);
}

// StartEffect still plays the first step's clip and tween on a disabled animator, but the wait
// that leads to its completion never ends, so the list does not reach step 1.
TEST_F(UIAnimatorTest, ADisabledAnimatorPlaysStepZeroButNeverCompletesIt) {
    auto* clip = element->gameObject()->AddComponent<engine::Animation>();
    clip->AddClip({.name = "Wiggle", .length = 10.0f});
    // A spin needs nothing saved at an activation, which a disabled animator never has.
    UIEffect& step = Add(Type::左旋转, 0.25f, 0.125f);
    step.ani = engine::Ref<engine::Animation>(clip);
    step.aniClipName = "Wiggle";
    Add(Type::淡入, 0.25f, 0.0f);
    animator->自动播放 = true;
    animator->SetEnabled(false);
    Activate();
    EXPECT_FALSE(clip->isPlaying()) << "no activation moment while disabled";
    animator->StartEffect(nullptr);
    EXPECT_TRUE(clip->IsPlaying("Wiggle"));
    // 128 frames are 2 s, far beyond the 8 frames of step 0's wait.
    Steps(128);
    EXPECT_NEAR(element->transform()->localEulerAngles().z, 360.0f, 1e-3f) << "step 0's tween ran";
    EXPECT_TRUE(completed.empty());
    EXPECT_EQ(animator->curEffect(), nullptr);
}

TEST_F(UIAnimatorTest, ADestructionIsScheduledOnEveryStartWithDestoryTime) {
    animator->destoryTime = 0.5f;
    Activate();
    animator->StartEffect(nullptr);  // an empty list still schedules it
    // A Ref turns false once its object is destroyed, which a raw pointer could not tell.
    const engine::Ref<engine::GameObject> go(animator->gameObject());
    // 0.5 s is 32 frames: the object must still exist after 31 and be gone after 33.
    Steps(31);
    EXPECT_TRUE(go);
    Steps(2);
    EXPECT_FALSE(go);
}

// When a step plays a system with a fixed seed, the systems in pslist that have the same fixed
// seed move with it to one new seed. Here that is Played and Twin, both at 7. Auto also holds 7
// but picks its seed automatically, so it is left out of the group.
TEST_F(UIAnimatorTest, FixedSeedParticleSystemsThatShareASeedGetOneNewSeed) {
    auto make = [&](const char* name, bool autoSeed, std::uint32_t seed) {
        engine::GameObject* go = engine::GameObject::Create(name, animator->transform());
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        // Off, so that a system found playing at the end was started by a step.
        ps->playOnAwake = false;
        ps->useAutoRandomSeed = autoSeed;
        ps->randomSeed = seed;
        animator->pslist.emplace_back(ps);
        return ps;
    };
    engine::ParticleSystem* played = make("Played", false, 7);
    engine::ParticleSystem* twin = make("Twin", false, 7);
    engine::ParticleSystem* other = make("Other", false, 9);
    engine::ParticleSystem* automatic = make("Auto", true, 7);
    engine::ParticleSystem* alone = make("Alone", false, 11);
    // The step has to activate this object itself before its system can play.
    played->gameObject()->SetActive(false);
    Add(Type::无, 0.0f, 0.0f).ps = engine::Ref<engine::ParticleSystem>(played);
    Add(Type::无, 0.0f, 0.0f).ps = engine::Ref<engine::ParticleSystem>(alone);
    Add(Type::无, 0.0f, 0.0f).ps = engine::Ref<engine::ParticleSystem>(automatic);
    Activate();
    animator->StartEffect(nullptr);
    // The lower bound is included and the upper one is not. The old seed 7 lies outside the range,
    // so passing also proves that the seed was replaced.
    EXPECT_GE(played->randomSeed, 120752680u);
    EXPECT_LT(played->randomSeed, 520752680u);
    EXPECT_EQ(twin->randomSeed, played->randomSeed);
    EXPECT_EQ(other->randomSeed, 9u);
    EXPECT_EQ(alone->randomSeed, 11u) << "shares its seed with no one: keeps it";
    EXPECT_EQ(automatic->randomSeed, 7u) << "an automatic seed is never given one";
    EXPECT_TRUE(played->gameObject()->activeSelf());
    EXPECT_TRUE(played->isPlaying() && alone->isPlaying() && automatic->isPlaying());
    EXPECT_FALSE(twin->isPlaying()) << "only the step's system and its children play";
}

// The four parts share the element and the camera. The part that destroys the camera comes last,
// because the parts before it need one.
TEST_F(UIAnimatorTest, FaultsAreLoggedAndStopWhereTheyHappen) {
    // cb with no step played.
    Activate();
    animator->cb();
    EXPECT_EQ(animator->playindex, 0);
    // An ASSERT, because the next check reads errors[0].
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no pending step"), std::string::npos) << errors[0];

    // A side step's target without a rectangle: the activation prepares no later step and
    // does not start the list.
    errors.clear();
    engine::GameObject* bare = engine::GameObject::Create("Bare", canvas->transform());
    animator = MakeAnimator();
    animator->自动播放 = true;
    Add(Type::从左移入, 0.25f, 0.0f, bare->transform());
    Add(Type::淡入, 0.25f, 0.0f);
    Activate();
    // More than the 16 frames a step takes here, so a completion or fade that should not happen
    // would have had time to show.
    Steps(20);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FLOAT_EQ(element->color().a, 1.0f) << "the later step was not prepared";
    EXPECT_TRUE(completed.empty());

    // A side step whose target has no parent, at playback: no completion, the list stops.
    errors.clear();
    engine::RectTransform* orphan = MakeRect("Orphan", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {});
    animator = MakeAnimator();
    Add(Type::从左移出, 0.25f, 0.0f, orphan);
    Add(Type::淡出, 0.25f, 0.0f);
    Activate();
    animator->StartEffect(nullptr);
    Steps(20);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(completed.empty());
    EXPECT_FLOAT_EQ(element->color().a, 1.0f);

    // No main camera: nothing is prepared or started.
    errors.clear();
    engine::Object::DestroyImmediate(camera->gameObject());
    animator = MakeAnimator();
    animator->自动播放 = true;
    Add(Type::从左移入, 0.25f, 0.0f);
    Activate();
    Steps(20);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("main camera"), std::string::npos) << errors[0];
    ExpectNear(Pos(), {30, 40, 0}, "not moved");
    EXPECT_TRUE(completed.empty());
}

// A destroyed target, particle system or 目标 is skipped without an error, unlike a live target that
// lacks a rectangle. The step itself still completes and the list goes on to the fade of the
// living element.
TEST_F(UIAnimatorTest, DestroyedReferencesCountAsEmpty) {
    engine::Image* doomed = MakeImage("Doomed", canvas->transform(), {50, 50}, {0, 0}, engine::Color::white());
    engine::GameObject* shown = engine::GameObject::Create("Shown", canvas->transform());
    animator->目标 = engine::Ref<engine::GameObject>(shown);
    auto* ps = engine::GameObject::Create("Sparks", canvas->transform())->AddComponent<engine::ParticleSystem>();
    UIEffect& step = Add(Type::从左移入, 0.25f, 0.0f, doomed->transform());
    step.ps = engine::Ref<engine::ParticleSystem>(ps);
    step.onComplete = UIAnimatorCallbackType::隐藏目标;
    Add(Type::淡出, 0.25f, 0.0f);
    // Destroyed before Activate, so that preparation, playback and completion all meet the dead
    // references.
    engine::Object::DestroyImmediate(doomed->gameObject());
    engine::Object::DestroyImmediate(ps->gameObject());
    engine::Object::DestroyImmediate(shown);
    animator->自动播放 = true;
    Activate();
    Steps(16);
    EXPECT_EQ(completed, (std::vector<int>{0, 1}));
    EXPECT_NEAR(element->color().a, 0.0f, 1e-4f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(UIAnimatorTest, ATemplateListsItsStepsAndFillsWhatTheEditorCollects) {
    RegisterWidgetComponents();
    // The steps mix the accepted notations: ease as a name or a number, references by object name.
    // The third entry is no object and is dropped with an error, leaving two steps. Neither pslist
    // nor the first step's ani is given, so loading has to fill them in.
    const char* json = R"({
      "name": "Intro",
      "components": [
        {"type": "RectTransform"},
        {"type": "Animation", "fields": {"playAutomatically": false, "clips": [{"name": "Pop", "length": 1}]}},
        {"type": "UIAnimator", "fields": {"自动播放": false, "目标": {"ref": "Panel"}, "destoryTime": -1,
          "动作列表": [
            {"target": {"ref": "Panel"}, "ps": {"ref": "Sparks"}, "action": 102, "ease": "OutQuad", "dur": 0.5,
             "completeTime": 0.25, "onComplete": 1, "aniClipName": "Pop", "data1": 20, "data2": 3,
             "eventComplete": [{"target": {"ref": "Panel"}, "method": "NoSuchOperation"}]},
            {"target": {"ref": "Panel"}, "action": 100, "ease": 5},
            "nonsense"
          ]}}
      ],
      "children": [
        {"name": "Panel", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
        {"name": "Sparks", "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false}}]}
      ]
    })";
    engine::LoadResult<engine::Template> tpl = engine::Template::Parse(json, "test");
    ASSERT_TRUE(tpl) << tpl.error();
    engine::GameObject* root = engine::Object::Instantiate(*tpl, canvas->transform());
    ASSERT_NE(root, nullptr);
    engine::Log::DeliverPending();
    ASSERT_EQ(errors.size(), 1u) << "the step that is no object";
    // Cleared so that the single error expected after playback can only come from the listener.
    errors.clear();
    auto* ani = root->GetComponent<UIAnimator>();
    ASSERT_EQ(ani->动作列表.size(), 2u);
    const UIEffect& first = ani->动作列表[0];
    engine::GameObject* panel = root->transform()->Find("Panel")->gameObject();
    EXPECT_EQ(first.target.get(), panel->transform());
    EXPECT_EQ(first.action, Type::弹跳);
    EXPECT_EQ(first.ease, engine::Ease::OutQuad);
    EXPECT_EQ(first.onComplete, UIAnimatorCallbackType::隐藏目标);
    EXPECT_EQ(first.aniClipName, "Pop");
    EXPECT_FLOAT_EQ(first.data1, 20.0f);
    EXPECT_EQ(ani->动作列表[1].ease, engine::Ease::InQuad);
    ASSERT_EQ(ani->pslist.size(), 1u);
    EXPECT_EQ(ani->pslist[0].get(), first.ps.get());
    EXPECT_EQ(first.ani.get(), root->GetComponent<engine::Animation>()) << "an empty ani takes the object's own";

    ani->StartEffect(nullptr);
    EXPECT_TRUE(first.ps->isPlaying());
    EXPECT_TRUE(first.ani->IsPlaying("Pop"));
    // 16 frames are the first step's completeTime of 0.25 s, after which its onComplete hides
    // Panel.
    Steps(16);
    EXPECT_FALSE(panel->activeSelf()) << "hidden at completion";
    // The unknown method name is reported when the event is raised; loading logged only the
    // malformed step.
    ASSERT_EQ(errors.size(), 1u) << "the wired listener names no operation";

    // A copy of the instance is wired to its own objects.
    engine::GameObject* copy = engine::Object::Instantiate(root, canvas->transform());
    auto* copied = copy->GetComponent<UIAnimator>();
    EXPECT_EQ(copied->目标.get(), copy->transform()->Find("Panel")->gameObject());
    EXPECT_EQ(copied->动作列表[0].ps.get(), copied->pslist[0].get());
    EXPECT_NE(copied->pslist[0].get(), ani->pslist[0].get());
}

// The range deliberately includes numbers that are no listed action, such as -1, 9, 10 and 110,
// for which all three functions must answer false. Plain fades and scalings (50, 51, 100, 101) are
// in or out steps without being side steps, and 102, the bounce, is none of the three.
TEST(UIAnimatorKinds, SideInAndOutStepsAreTheListedActions) {
    std::vector<int> side, in, out;
    for (int v = -1; v <= 110; ++v) {
        const auto action = static_cast<Type>(v);
        if (IsSideStep(action)) side.push_back(v);
        if (IsInStep(action)) in.push_back(v);
        if (IsOutStep(action)) out.push_back(v);
    }
    EXPECT_EQ(side, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18}));
    EXPECT_EQ(in, (std::vector<int>{1, 3, 5, 7, 11, 13, 15, 17, 50, 100}));
    EXPECT_EQ(out, (std::vector<int>{2, 4, 6, 8, 12, 14, 16, 18, 51, 101}));
}

// Help texts are compared whole, so an edit to the wording in the field tables must be repeated
// here. The `target` row is the counterpart to the hidden ones: it has no help text either, yet
// stays visible.
TEST_F(UIAnimatorTest, TheFieldTablesKeepTheHelpTextsAndHideWhatTheEditorHides) {
    RegisterWidgetComponents();
    struct Case {
        const char* type;
        const char* field;
        const char* help;
        bool hidden;
    };
    const Case cases[] = {
        {"UIAnimatorCallbackType", "Callback", "调用StarEffect传入的callback", false},
        {"UIEffect", "completeTime", "完成时长，播放下一个动画效果的等待时间", false},
        {"UIEffect", "onComplete", "completeTime后，执行的回调方法", false},
        {"UIEffect", "eventComplete", "completeTime后的回调事件, 先于onComplete执行", false},
        {"UIAnimator", "destoryTime", "用于控制动画播放后被Destory的时长 小于等于0时 表示不Destory", false},
        {"UIEffect", "aniClipName", "", true},
        {"UIEffect", "data1", "", true},
        {"UIEffect", "data2", "", true},
        {"UIEffect", "ani", "", true},
        {"UIEffect", "target", "", false},
    };
    for (const Case& c : cases) {
        const engine::FieldInfo* info = engine::FieldMetadata::Find(c.type, c.field);
        // Stops the test at a missing entry, since the lines below read through the pointer.
        ASSERT_NE(info, nullptr) << c.type << "." << c.field;
        EXPECT_EQ(info->help, c.help) << c.field;
        EXPECT_EQ(info->hidden, c.hidden) << c.field;
    }
}

}  // namespace
}  // namespace widgets
