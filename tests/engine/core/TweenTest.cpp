/*
 * Advances tweens by fixed frame steps and compares the target's values and the callback counts
 * with numbers that can be worked out by hand. Time moves only through `loop.Step`, so no real
 * clock takes part. A factory call returns a handle, chained calls set it up before the next step,
 * and later steps write the value to the target while the handle can still be paused, killed or
 * asked whether it is active. A sequence takes finished handles over and runs them on its own
 * timeline. Ease curves are checked by themselves, without a loop.
 */
#include <cmath>

#include "CoreTestSupport.h"
#include "engine/core/Ease.h"
#include "engine/core/Fadable.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

using namespace engine;
using coretest::CoreTest;

namespace {

// Both a component and Fadable, so DOFade can reach an alpha through it. A bare transform serves
// as the refused case.
class Alpha : public Component, public Fadable {
public:
    float alpha = 1.0f;
    float GetAlpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
};

}  // namespace

class TweenTest : public CoreTest {
protected:
    GameObject* go = Make("T");
    // Read from `go`, so it has to stay declared after it: members are initialised in order of
    // declaration.
    Transform* t = go->transform();
    void Steps(int n, double dt) {
        for (int i = 0; i < n; ++i) {
            loop.Step(dt);
        }
    }
};

TEST(EaseTest, CurvesStartAtZeroEndAtOneAndKnownMidpoints) {
    // Walks the enum by number, so it relies on values without gaps and on InOutBounce being the
    // last. An ease added after it would not be covered.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        auto ease = static_cast<Ease>(e);
        EXPECT_FLOAT_EQ(EaseValue(ease, 0.0f), 0.0f) << EaseName(ease);
        EXPECT_FLOAT_EQ(EaseValue(ease, 1.0f), 1.0f) << EaseName(ease);
        // Name and parser must agree for each ease, so that a written name reads back as the same
        // value.
        EXPECT_EQ(ParseEase(EaseName(ease)), ease);
    }
    EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 0.25f), 0.25f);
    // 1 - (1 - 0.5)² = 0.75; the cubic below gives 0.5³ = 0.125.
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::Unset, 0.5f), 0.75f);  // the default is OutQuad
    EXPECT_FLOAT_EQ(EaseValue(Ease::InCubic, 0.5f), 0.125f);
    EXPECT_FLOAT_EQ(EaseValue(Ease::InOutSine, 0.5f), 0.5f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.8f), 1.0f);  // overshoots
    // The curve first pulls back below its start, so callers must not expect results within 0 to
    // 1.
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
    // The first bounce touches the end value here: 7.5625 × (1 / 2.75)² = 1.
    EXPECT_FLOAT_EQ(EaseValue(Ease::OutBounce, 1.0f / 2.75f), 1.0f);
    // A number written as text is accepted as the enum value. An unknown name gives nullopt and
    // not the default, so the caller can tell the two apart.
    EXPECT_EQ(ParseEase("6"), Ease::OutQuad);
    EXPECT_EQ(ParseEase("Wobbly"), std::nullopt);
}

TEST_F(TweenTest, LinearMoveOnExactSteps) {
    // 100 over 1 s gives 25 after 0.25 s and 75 after 0.75 s. The third step would reach 1.25 s.
    DOLocalMoveX(t, 100.0f, 1.0f).SetEase(Ease::Linear);
    loop.Step(0.25);
    EXPECT_FLOAT_EQ(t->localPosition().x, 25.0f);
    loop.Step(0.5);
    EXPECT_FLOAT_EQ(t->localPosition().x, 75.0f);
    loop.Step(0.5);  // past the end: clamped to the end value
    EXPECT_FLOAT_EQ(t->localPosition().x, 100.0f);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, MadeDuringAFrameAdvancesFromTheNextFrame) {
    Tween tw;
    // The system runs in each frame, so the frame count makes sure that the tween is made once, in
    // the first step. That step leaves y at 0, and the next covers 0.25 of 0.5 s, which gives 5.
    int id = FrameLoop::AddSystem(FramePoint::EarlyUpdate, [&] {
        if (Time::frameCount() == 1) {
            tw = DOLocalMoveY(t, 10.0f, 0.5f).SetEase(Ease::Linear);
        }
    });
    loop.Step(0.25);
    EXPECT_FLOAT_EQ(t->localPosition().y, 0.0f);
    loop.Step(0.25);
    EXPECT_FLOAT_EQ(t->localPosition().y, 5.0f);
    // The system holds references to this test's locals, so it is removed before they go.
    FrameLoop::RemoveSystem(id);
}

TEST_F(TweenTest, DelayStartValueAtBeginAndCompletionCallback) {
    int completed = 0;
    int updates = 0;
    DOLocalMoveX(t, 10.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f)
        .OnComplete([&] { ++completed; })
        .OnUpdate([&] { ++updates; });
    loop.Step(0.25);
    t->SetLocalPosition({4, 0, 0});  // before the tween begins: becomes its start value
    loop.Step(0.25);
    EXPECT_FLOAT_EQ(t->localPosition().x, 4.0f);
    loop.Step(0.25);
    // The start value was read when the delay ran out, so half of the way from 4 to 10 is 7, not
    // 5.
    EXPECT_FLOAT_EQ(t->localPosition().x, 7.0f);
    EXPECT_EQ(completed, 0);
    loop.Step(0.25);
    EXPECT_FLOAT_EQ(t->localPosition().x, 10.0f);
    EXPECT_EQ(completed, 1);
    // Updates come at 0.5, 0.75 and 1.0 s. The frame in which the delay runs out counts, the one
    // spent wholly inside it does not.
    EXPECT_EQ(updates, 3);
}

TEST_F(TweenTest, ZeroLengthTimerAfterADelay) {
    int fired = 0;
    // The end value equals the current one, so nothing moves and the tween serves only as a timer.
    DOLocalMoveZ(t, t->localPosition().z, 0.0f).SetDelay(1.0f).OnComplete([&] { ++fired; });
    Steps(3, 0.3);
    EXPECT_EQ(fired, 0);
    // Three steps of 0.3 and one of 0.1 make 1.0 only up to rounding, and the timer must still
    // fire in this frame.
    loop.Step(0.1);
    EXPECT_EQ(fired, 1);
    Tween::DelayedCall(0.2f, [&] { ++fired; });
    Steps(2, 0.1);
    EXPECT_EQ(fired, 2);
}

TEST_F(TweenTest, LoopsRestartYoyoAndEndless) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> expected;  // x after each 0.5 s step of a 1 s tween 0 -> 10
    };
    // On a boundary between loops the next loop's start shows: Restart gives 0 at 1 s, not 10. The
    // last loop keeps its end, 10 for Restart and 0 for a Yoyo of two. The fifth step shows that a
    // finished tween leaves x alone.
    for (const Case& c :
         {Case{LoopType::Restart, 2, {5, 0, 5, 10, 10}}, Case{LoopType::Yoyo, 2, {5, 10, 5, 0, 0}},
          Case{LoopType::Yoyo, -1, {5, 10, 5, 0, 5}}}) {
        // The case before left x at its own end value, which would become this tween's start.
        t->SetLocalPosition({0, 0, 0});
        Tween tw = DOLocalMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        std::vector<float> seen;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            loop.Step(0.5);
            seen.push_back(t->localPosition().x);
        }
        // Compared exactly, which works because the steps and the expected values have exact float
        // forms.
        EXPECT_EQ(seen, c.expected) << "loops " << c.loops;
        EXPECT_EQ(tw.IsActive(), c.loops < 0);
        // Stops the endless tween before the next case moves the same x; the finished ones ignore
        // it.
        tw.Kill();
    }
}

TEST_F(TweenTest, KillWithAndWithoutCompleteAndKillByTarget) {
    int completed = 0;
    Tween a = DOLocalMoveX(t, 10.0f, 1.0f).OnComplete([&] { ++completed; });
    loop.Step(0.5);
    a.Kill();
    EXPECT_FALSE(a.IsActive());
    EXPECT_EQ(completed, 0);

    Tween b = DOScale(t, 3.0f, 1.0f).OnComplete([&] { ++completed; });
    // No frame has run yet, so the scale of 3 comes from the jump to the end that Kill(true) makes
    // before it calls back.
    b.Kill(true);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(t->localScale(), Vector3(3, 3, 3));

    DOLocalMoveY(t, 5.0f, 1.0f);
    DOLocalRotate(t, {0, 0, 90}, 1.0f);
    Tween other = Tween::Delay(1.0f);
    // Counts the move and the rotation made just above; `a` and `b` have ended already. The delay
    // has no target, so it lives on.
    EXPECT_EQ(DOKill(t), 2);
    EXPECT_TRUE(other.IsActive());
    a.Kill();  // killing twice is harmless
}

TEST_F(TweenTest, DestroyedTargetStopsSilently) {
    int completed = 0;
    Tween tw = DOLocalMoveX(t, 10.0f, 2.0f).OnComplete([&] { ++completed; });
    loop.Step(0.5);
    Object::Destroy(go);
    // Together with the first step this makes 2 s, the tween's whole length, so it would have
    // completed by now had it not been dropped.
    Steps(3, 0.5);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(log.exceptions.empty());
}

TEST_F(TweenTest, UnscaledTimeAndPause) {
    Time::SetTimeScale(0.0f);
    Tween scaled = DOLocalMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear);
    float value = 0.0f;
    // Has no target and holds its value in a local through the two lambdas. SetUpdate(true) puts
    // it on unscaled time, so it runs while the time scale is 0.
    Tween::To(
        nullptr, [&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    loop.Step(0.5);
    EXPECT_FLOAT_EQ(t->localPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Time::SetTimeScale(1.0f);
    scaled.Pause();
    loop.Step(0.25);
    EXPECT_FLOAT_EQ(t->localPosition().x, 0.0f);
    scaled.Play();
    loop.Step(0.25);
    // The paused quarter second is not made up: only the last step counts, 0.25 of 10.
    EXPECT_FLOAT_EQ(t->localPosition().x, 2.5f);
}

TEST_F(TweenTest, FadeColourAndFrom) {
    auto* alpha = go->AddComponent<Alpha>();
    DOFade(alpha, 0.0f, 1.0f).SetEase(Ease::Linear);
    Color c{1, 0, 0, 1};
    Tween::To(
        alpha, [&] { return c; }, [&](Color v) { c = v; }, Color{0, 0, 1, 1}, 1.0f)
        .SetEase(Ease::Linear);
    t->SetLocalScale({1, 1, 1});
    DOScale(t, 0.0f, 1.0f).SetEase(Ease::Linear).From();  // from 0 up to the current 1
    // Half of each tween: alpha 1 to 0, red 1 to 0, blue 0 to 1, and the scale from 0 to 1.
    loop.Step(0.5);
    EXPECT_FLOAT_EQ(alpha->alpha, 0.5f);
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_FLOAT_EQ(c.b, 0.5f);
    EXPECT_FLOAT_EQ(t->localScale().x, 0.5f);

    EXPECT_FALSE(DOFade(go->transform(), 0.0f, 1.0f).IsActive());  // no alpha: error, empty tween
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(TweenTest, RotateModes) {
    t->SetLocalEulerAngles({0, 0, 350});
    DOLocalRotate(t, {0, 0, 10}, 1.0f).SetEase(Ease::Linear);  // the short way, through 360
    loop.Step(0.5);
    // The turn runs from 350 to 370, so halfway is 360. The angle is expected as it is, not
    // wrapped to 0.
    EXPECT_NEAR(t->localEulerAngles().z, 360.0f, 1e-3f);
    DOKill(t);
    t->SetLocalEulerAngles({0, 0, 0});
    // Two full turns, so halfway is 360. The short way would not turn at all, since 720 and 0 are
    // the same direction.
    DOLocalRotate(t, {0, 0, 720}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    loop.Step(0.5);
    EXPECT_NEAR(t->localEulerAngles().z, 360.0f, 1e-3f);
}

TEST_F(TweenTest, PathPassesThroughWaypointsAtEvenSpeed) {
    // The path starts at the object's own position, which is not in the list. Its length is 10 +
    // 10 over 2 s, so 0.5 s covers 5 and 1 s reaches the corner.
    DOPath(t, {{10, 0, 0}, {10, 10, 0}}, 2.0f, PathType::Linear).SetEase(Ease::Linear);
    loop.Step(0.5);
    EXPECT_NEAR(t->position().x, 5.0f, 1e-4f);
    loop.Step(0.5);
    EXPECT_NEAR(t->position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(t->position().y, 0.0f, 1e-4f);
    loop.Step(1.0);
    EXPECT_NEAR(t->position().y, 10.0f, 1e-4f);

    t->SetPosition({0, 0, 0});
    DOPath(t, {{10, 10, 0}, {20, 0, 0}}, 1.0f, PathType::CatmullRom, PathMode::Full3D, 10)
        .SetEase(Ease::Linear);
    loop.Step(0.5);
    EXPECT_NEAR(t->position().x, 10.0f, 0.5f);  // the middle waypoint, by symmetry
    EXPECT_NEAR(t->position().y, 10.0f, 0.5f);
    loop.Step(0.5);
    // The curve may pass the middle with some slack, but it has to land on the last waypoint.
    EXPECT_NEAR(t->position().x, 20.0f, 1e-4f);
}

TEST_F(TweenTest, JumpArcsAndLands) {
    // Two jumps of height 4 share 1 s, so each arc takes 0.5 s and peaks halfway, at 0.25 s, while
    // x moves on evenly to 2.5.
    DOJump(t, {10, 0, 0}, 4.0f, 2, 1.0f).SetEase(Ease::Linear);
    loop.Step(0.25);  // top of the first arc
    EXPECT_NEAR(t->position().x, 2.5f, 1e-4f);
    EXPECT_NEAR(t->position().y, 4.0f, 1e-4f);
    loop.Step(0.25);  // between the arcs
    EXPECT_NEAR(t->position().y, 0.0f, 1e-4f);
    loop.Step(0.5);
    EXPECT_NEAR(t->position().x, 10.0f, 1e-4f);
    EXPECT_NEAR(t->position().y, 0.0f, 1e-4f);
}

TEST_F(TweenTest, CallbacksThatMakeOrKillTweens) {
    int chained = 0;
    Tween second;
    // The callback adds to the set of tweens and then empties it from inside the step that is
    // advancing them, so that step must stand changes under it.
    DOLocalMoveX(t, 1.0f, 0.5f).OnComplete([&] {
        second = DOLocalMoveY(t, 1.0f, 0.5f).OnComplete([&] { ++chained; });
        Tween::KillAll();  // kills the new one too; no crash, no callbacks
    });
    Steps(3, 0.5);
    EXPECT_EQ(chained, 0);
    EXPECT_FALSE(second.IsActive());
    Tween empty;
    empty.SetEase(Ease::Linear).Kill();  // an empty handle ignores calls
    EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenTest, SequencePlaysItsTimelineInOrder) {
    std::vector<std::string> events;
    Tween moveX =
        DOLocalMoveX(t, 10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { events.push_back("x done"); });
    Tween scale = DOScale(t, 2.0f, 0.5f).SetEase(Ease::Linear);
    Tween moveY = DOLocalMoveY(t, 4.0f, 1.0f).SetEase(Ease::Linear);
    Sequence seq = Sequence::Create();
    // Timeline in seconds: moveX 0 to 1 with scale beside it from 0 to 0.5, the callback at 1, the
    // gap to 1.5, moveY to 2.5. Inserting at 0.25 does not lengthen it.
    seq.Append(moveX)
        .Join(scale)
        .AppendCallback([&] { events.push_back("callback"); })
        .AppendInterval(0.5f)
        .Append(moveY)
        .InsertCallback(0.25f, [&] { events.push_back("early"); });
    seq.OnComplete([&] { events.push_back("sequence done"); });
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    EXPECT_EQ(Tween::ActiveCount(), 1);  // the sequence; its parts are run by it

    loop.Step(0.5);
    EXPECT_FLOAT_EQ(t->localPosition().x, 5.0f);
    EXPECT_FLOAT_EQ(t->localScale().x, 2.0f);
    // 0.25 s lies inside this step. A callback runs once its time has been passed, even if no
    // frame ends on it.
    EXPECT_EQ(events, (std::vector<std::string>{"early"}));
    loop.Step(0.5);
    // Both fall on 1.0 s; the part that ends there reports before the callback appended after it.
    EXPECT_EQ(events, (std::vector<std::string>{"early", "x done", "callback"}));
    loop.Step(0.5);  // the interval
    EXPECT_FLOAT_EQ(t->localPosition().y, 0.0f);
    loop.Step(0.5);
    EXPECT_FLOAT_EQ(t->localPosition().y, 2.0f);  // moveY began after the interval
    loop.Step(0.5);
    EXPECT_FLOAT_EQ(t->localPosition().y, 4.0f);
    EXPECT_EQ(events.back(), "sequence done");
    EXPECT_FALSE(seq.IsActive());
    EXPECT_FALSE(moveY.IsActive());
}

TEST_F(TweenTest, SequenceKillCompleteAndRefusedParts) {
    int calls = 0;
    Tween a = DOLocalMoveX(t, 10.0f, 1.0f);
    Sequence seq = Sequence::Create();
    seq.Append(a).AppendCallback([&] { ++calls; });
    Sequence other = Sequence::Create();
    // The refusal is logged, and `a` stays with the first sequence, whose kill below still
    // completes it.
    other.Append(a);  // already in a sequence: refused
    EXPECT_EQ(log.errors.size(), 1u);
    // No frame has run: the jump to the end moves x to 10 and also runs the callback on the
    // timeline, once.
    seq.Kill(true);
    EXPECT_FLOAT_EQ(t->localPosition().x, 10.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(a.IsActive());
}
