/*
 * Covers clock texts, curve and rotation arithmetic, random points on a circle, and the delays,
 * moves and child removals that run on scene objects. The arithmetic tests call the functions
 * directly. The scene tests hold a FrameLoop, and time passes for them just through loop.Step, so
 * the steps in a test add up to its simulated seconds. The random tests share the generator
 * engine::Random and seed it first to be repeatable.
 */
#include "shell/TweenExt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/base/Random.h"
#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "shell/Besizer.h"

namespace {

using engine::Vector3;

// Allows for float rounding in each component. Where a result must be exact, such as the ends of a
// curve, the tests use EXPECT_EQ instead.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(TweenExtTest, ClockTexts) {
    struct Case {
        std::int64_t value;
        const char* second;
        const char* minute;
        const char* hour;
    };
    // ToSecond gives the seconds within the minute, while ToMinute counts all minutes and does not
    // wrap at an hour: 86399 = 1439 * 60 + 59 reads 1439:59. ToHour pads hours to two digits but
    // lets them grow, so 360000 reads 100:00:00.
    const Case cases[] = {
        {0, "00", "0:00", "00:00:00"},        {5, "05", "0:05", "00:00:05"},
        {59, "59", "0:59", "00:00:59"},       {60, "00", "1:00", "00:01:00"},
        {-75, "15", "1:15", "00:01:15"},  // a negative duration reads as its size
        {125, "05", "2:05", "00:02:05"},      {3599, "59", "59:59", "00:59:59"},
        {3600, "00", "60:00", "01:00:00"},    {86399, "59", "1439:59", "23:59:59"},
        {86400, "00", "1440:00", "24:00:00"}, {360000, "00", "6000:00", "100:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TweenExt::ToSecond(c.value), c.second) << c.value;
        EXPECT_EQ(TweenExt::ToMinute(c.value), c.minute) << c.value;
        EXPECT_EQ(TweenExt::ToHour(c.value), c.hour) << c.value;
    }
    // The most negative value has no positive counterpart in 64 bits; it must not overflow.
    EXPECT_EQ(TweenExt::ToSecond(std::numeric_limits<std::int64_t>::min()), "08");
    // The size is 2^63 = 9223372036854775808, which is 153722867280912930 minutes and 8 seconds.
    EXPECT_EQ(TweenExt::ToMinute(std::numeric_limits<std::int64_t>::min()), "153722867280912930:08");
}

TEST(BesizerTest, CurvePoints) {
    const VerumoFW::Besizer b;
    const Vector3 start{0, 0, 0};
    const Vector3 control{1, 2, 0};
    const Vector3 end{2, 0, 4};
    EXPECT_EQ(b.Bezier2(start, control, end, 0), start);
    EXPECT_EQ(b.Bezier2(start, control, end, 1), end);
    // At the middle the weights are 0.25, 0.5 and 0.25, so x = 0.5 * 1 + 0.25 * 2 = 1, y = 0.5 * 2
    // = 1 and z = 0.25 * 4 = 1.
    ExpectNear(b.Bezier2(start, control, end, 0.5f), {1, 1, 1});
    const Vector3 control2{3, -1, 0};
    EXPECT_EQ(b.Bezier3(start, control, control2, end, 0), start);
    EXPECT_EQ(b.Bezier3(start, control, control2, end, 1), end);

    const std::vector<Vector3> path = b.Bezier2Path(start, control, end);
    ASSERT_EQ(path.size(), 5u);  // t = 0.2 ... 1.0: the start itself is left out
    ExpectNear(path[0], b.Bezier2(start, control, end, 0.2f));
    EXPECT_EQ(path.back(), end);

    VerumoFW::Besizer odd;
    // The point count is a float that callers can set, so it can be NaN or negative. Both give an
    // empty path.
    odd._pointCount = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(odd.Bezier2Path(start, control, end).empty());
    odd._pointCount = -3;
    EXPECT_TRUE(odd.Bezier2Path(start, control, end).empty());
}

TEST(BesizerTest, PointsBetweenAndRotation) {
    const VerumoFW::Besizer b;
    // The last argument here is a fraction of the way, a quarter of 10; GetBetweenPointByDis takes
    // a length from the start instead.
    ExpectNear(b.GetBetweenPoint({0, 0, 0}, {10, 0, 0}, 0.25f), {2.5f, 0, 0});
    ExpectNear(b.GetBetweenPointByDis({0, 0, 0}, {0, 10, 0}, 3), {0, 3, 0});
    // With equal ends there is no direction to follow, so the start comes back, even for a
    // fraction far beyond 1.
    for (float percent : {0.0f, 0.5f, 7.0f}) {
        EXPECT_EQ(b.GetBetweenPoint({3, 4, 5}, {3, 4, 5}, percent), (Vector3{3, 4, 5}));
    }
    // The ends differ by about a millionth and count as the same point. Following that tiny
    // direction for 9 units would land near z = 14.
    EXPECT_EQ(b.GetBetweenPointByDis({3, 4, 5}, {3, 4, 5.000001f}, 9), (Vector3{3, 4, 5}));

    // A positive angle about +z turns the x axis towards the y axis.
    ExpectNear(b.Rotate({1, 0, 0}, {0, 0, 1}, 90), {0, 1, 0});
    ExpectNear(b.Rotate({1, 0, 0}, {0, 0, 5}, -90), {0, -1, 0});  // the axis length does not matter
    ExpectNear(b.Rotate({0, 0, 2}, {0, 0, 1}, 45), {0, 0, 2});    // on the axis: unchanged
    // A zero axis has no direction, so the vector comes back as it was.
    EXPECT_EQ(b.Rotate({1, 2, 3}, {0, 0, 0}, 30), (Vector3{1, 2, 3}));
}

TEST(TweenExtTest, RandomCircleStaysOnTheCircleWithinTheAngles) {
    // A fixed seed gives the same 200 points on each run.
    engine::Random::InitState(11);
    const Vector3 center{5, -2, 7};
    for (int i = 0; i < 200; ++i) {
        const Vector3 p = TweenExt::RandomCircle(center, 3, 0, 90);
        EXPECT_NEAR(std::hypot(p.x - center.x, p.y - center.y), 3.0f, 1e-4f);
        EXPECT_GE(p.x, center.x - 1e-4f);  // 0 to 89 degrees: first quadrant
        EXPECT_GE(p.y, center.y - 1e-4f);
        EXPECT_EQ(p.z, center.z);
    }
    // 180 degrees points along -x: 5 - 2 = 3, with y and z taken from the centre.
    ExpectNear(TweenExt::RandomCircle(center, 2, 180, 180), {3, -2, 7});  // equal bounds: that angle
}

TEST(TweenExtTest, ARefusedCurvedMoveLeavesTheSharedGeneratorAlone) {
    engine::Random::InitState(5);
    // Records the first value after seed 5. The generator is then seeded the same way, so reading
    // this value again after the refused calls proves that none of them drew a number. The null
    // check must therefore come before any random choice.
    const float expected = engine::Random::value();
    engine::Random::InitState(5);
    EXPECT_THROW(TweenExt::DoBezierMove(nullptr, {1, 1, 0}, 1.0f), std::invalid_argument);
    EXPECT_THROW(TweenExt::DoBezierMove(nullptr, {1, 1, 0}, 1.0f, true), std::invalid_argument);
    EXPECT_THROW(VerumoFW::Besizer().DoBezierMov(nullptr, {1, 1, 0}, 1.0f, false), std::invalid_argument);
    EXPECT_EQ(engine::Random::value(), expected);
}

class TweenSceneTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so each starts with its own loop.
    engine::FrameLoop loop;
};

TEST_F(TweenSceneTest, DoDelayFiresOnceAfterItsDurationAndLeavesTheTransformAlone) {
    engine::GameObject* go = engine::GameObject::Create("timer");
    go->transform()->SetLocalPosition({1, 2, 3});
    int fired = 0;
    TweenExt::DoDelay(go->transform(), 1.0f).OnComplete([&] { ++fired; });
    // Nine steps make 0.9 s, still short of the delay.
    for (int i = 0; i < 9; ++i) {
        loop.Step(0.1);
    }
    EXPECT_EQ(fired, 0);
    // Brings the time to 1.05 s, past the delay. The further step leaves room for the callback to
    // come one frame later.
    loop.Step(0.15);
    loop.Step(0.1);
    EXPECT_EQ(fired, 1);
    // Two more seconds show that the callback does not repeat.
    for (int i = 0; i < 20; ++i) {
        loop.Step(0.1);
    }
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(go->transform()->localPosition(), (Vector3{1, 2, 3}));

    EXPECT_THROW(TweenExt::DoDelay(static_cast<engine::Transform*>(nullptr), 1.0f), std::invalid_argument);
    EXPECT_THROW(TweenExt::DoBezierMove(nullptr, {1, 1, 0}, 1.0f, true), std::invalid_argument);
    EXPECT_THROW(TweenExt::RemoveAllChild(nullptr, 0), std::invalid_argument);
}

TEST_F(TweenSceneTest, DoDelayDiesWithItsTransform) {
    engine::GameObject* go = engine::GameObject::Create("timer");
    int fired = 0;
    TweenExt::DoDelay(go->transform(), 0.5f).OnComplete([&] { ++fired; });
    // Destroyed before the first step. The ten steps then cover 1 s, twice the delay, so a timer
    // that outlived its transform would have fired.
    engine::Object::Destroy(go);
    for (int i = 0; i < 10; ++i) {
        loop.Step(0.1);
    }
    EXPECT_EQ(fired, 0);
}

TEST_F(TweenSceneTest, BezierMoveEndsAtTheTarget) {
    engine::GameObject* go = engine::GameObject::Create("mover");
    TweenExt::DoBezierMove(go->transform(), {100, 50, 0}, 0.5f, true, -30.0f);
    // One second, twice the length of the move, so it has ended by the check. However the path
    // bends, it must finish on the target.
    for (int i = 0; i < 10; ++i) {
        loop.Step(0.1);
    }
    ExpectNear(go->transform()->position(), {100, 50, 0});
}

// A child that takes a sibling with it when it goes.
class TakesSiblingAlong : public engine::Component {
public:
    void OnDestroy() override {
        // The reference tests false once its object is gone, so a sibling that was removed earlier
        // is not destroyed twice.
        if (sibling) {
            engine::Object::DestroyImmediate(sibling.get());
        }
    }
    engine::Ref<engine::GameObject> sibling;
};

TEST_F(TweenSceneTest, RemoveAllChildAtOnceCopesWithChildrenThatTakeSiblingsAlong) {
    engine::GameObject* parent = engine::GameObject::Create("parent");
    engine::GameObject* first = engine::GameObject::Create("first", parent->transform());
    engine::GameObject* second = engine::GameObject::Create("second", parent->transform());
    engine::GameObject::Create("third", parent->transform());
    // Destroying the first child removes the second while RemoveAllChild is still at work. A list
    // of plain pointers taken beforehand would then hold a dangling one. The third child shows
    // that the removal carries on past the gap.
    first->AddComponent<TakesSiblingAlong>()->sibling = second;
    TweenExt::RemoveAllChild(parent->transform(), -1);
    EXPECT_TRUE(parent->transform()->children().empty());
    engine::Object::DestroyImmediate(parent);
}

TEST_F(TweenSceneTest, RemoveAllChildAtOnceAtFrameEndOrLater) {
    struct Case {
        float delay;
        int leftRightAway;
        int leftAfterOneFrame;
        int leftAfterTwoSeconds;
    };
    // A negative delay removes the children within the call, zero leaves them until the frame
    // ends, and a positive delay keeps them for that many seconds.
    const Case cases[] = {{-1, 0, 0, 0}, {0, 4, 0, 0}, {1.0f, 4, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        engine::GameObject* parent = engine::GameObject::Create("parent");
        engine::Ref<engine::GameObject> keep(parent);
        std::vector<engine::Ref<engine::GameObject>> children;
        for (int i = 0; i < 4; ++i) {
            children.emplace_back(engine::GameObject::Create("child", parent->transform()));
        }
        // Counts through the references, which turn false when a child is destroyed, so no pointer
        // to a dead object is followed.
        auto alive = [&] {
            int n = 0;
            for (const auto& child : children) {
                n += child ? 1 : 0;
            }
            return n;
        };
        TweenExt::RemoveAllChild(parent->transform(), c.delay);
        EXPECT_EQ(alive(), c.leftRightAway);
        // A frame of 0.016 s is enough for the zero delay but far below the delay of 1 s.
        loop.Step(0.016);
        EXPECT_EQ(alive(), c.leftAfterOneFrame);
        // Two more seconds carry the last case past its delay.
        for (int i = 0; i < 20; ++i) {
            loop.Step(0.1);
        }
        EXPECT_EQ(alive(), c.leftAfterTwoSeconds);
        EXPECT_TRUE(keep);  // the parent itself stays
        engine::Object::DestroyImmediate(parent);
    }
}

}  // namespace
