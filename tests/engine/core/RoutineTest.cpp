/*
 * Runs coroutine routines on components and checks in which frame each step is reached and what
 * ends a routine early. StartCoroutine runs the body at once up to its first wait; the frame loop
 * then resumes it as the tests call Step. Runner notes each step with the current frame number, so
 * one list shows both order and timing. Stopping, deactivating or destroying the owner destroys a
 * waiting routine together with its locals.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "engine/core/Time.h"

using namespace engine;
using coretest::CoreTest;
using ::testing::ElementsAre;

namespace {

// Runs routines and writes "<label>@<frame>" when each step is reached.
class Runner : public Component {
public:
    std::vector<std::string> marks;
    // The number is the frame in progress or, between steps, the last one run. "@0" therefore
    // means that the step ran inside StartCoroutine before any frame.
    void Mark(const std::string& label) { marks.push_back(label + "@" + std::to_string(Time::frameCount())); }

    Routine Seconds(double s) {
        Mark("begin");
        co_await WaitForSeconds{s};
        Mark("end");
    }
    Routine Realtime(double s) {
        co_await WaitForSecondsRealtime{s};
        Mark("real");
    }
    Routine Frames() {
        Mark("f0");
        // Awaiting nullptr waits for the next frame, as NextFrame does. Started after frame 1, the
        // routine marks f1 in frame 2, and WaitFrames{3} then brings it to frame 5.
        co_await nullptr;
        Mark("f1");
        co_await WaitFrames{3};
        Mark("f4");
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame{};
        Mark("eof");
        co_await WaitForEndOfFrame{};
        Mark("eof2");
    }
    // The condition reads through a raw pointer, so the caller's flag must outlive the wait.
    Routine Until(const bool* flag) {
        WaitUntil set{[flag] { return *flag; }};
        co_await set;
        Mark("until");
    }
    // The condition owns what it reads: a request, a flag, anything the routine made itself.
    Routine UntilOwned(std::shared_ptr<bool> flag) {
        // The condition is a local of the routine and lives in the coroutine's frame. What the
        // lambda captured is freed when the routine ends or is destroyed while waiting.
        WaitUntil set{[flag] { return *flag; }};
        co_await set;
        Mark("owned");
    }
    Routine WhileOwnedLocal(std::weak_ptr<bool>* watch) {
        auto busy = std::make_shared<bool>(true);
        *watch = busy;
        WaitWhile working{[busy] { return *busy; }};
        co_await working;
        Mark("never");
    }
    Routine Inner() {
        Mark("inner");
        co_await WaitFrames{2};
        Mark("innerDone");
    }
    Routine Outer() {
        co_await Inner();
        Mark("outer");
    }
    Routine Forever() {
        while (true) {
            Mark("tick");
            co_await NextFrame{};
        }
    }
    Routine Throws() {
        // Moves the throw into a frame, so it happens while the loop resumes the routine and not
        // inside StartCoroutine.
        co_await nullptr;
        throw std::runtime_error("routine failed");
    }
    Routine WaitFor(RoutineHandle other) {
        co_await other;
        Mark("other done");
    }
    Routine StopsItself() {
        Mark("a");
        // Called from inside the running routine, whose body carries on to the next co_await and
        // is never resumed from there.
        StopAllCoroutines();
        co_await nullptr;
        Mark("never");
    }
};

}  // namespace

class RoutineTest : public CoreTest {
protected:
    // The base fixture is constructed before this initializer runs, so Make can already be used
    // here.
    Runner* runner = Make("Runner")->AddComponent<Runner>();
    void Steps(int n, double dt) {
        for (int i = 0; i < n; ++i) {
            loop.Step(dt);
        }
    }
};

// Waits count scaled time: at scale 2 a step of 0.25 adds 0.5, so 1 second ends in frame 2. Ten
// additions of 0.1 come to slightly less than 1.0 in double, yet the wait must end in frame 10,
// not 11. A wait of 0 seconds still resumes in the next frame, not at once.
TEST_F(RoutineTest, WaitForSecondsUsesScaledTimeOnExactSteps) {
    struct Case {
        double seconds;
        double step;
        float scale;
        int endFrame;
    };
    for (Case c :
         {Case{1.0, 0.25, 1, 4}, Case{1.0, 0.1, 1, 10}, Case{0.0, 0.1, 1, 1}, Case{1.0, 0.25, 2, 2}}) {
        // A new loop starts the frame count at 0 for each case, which the "begin@0" mark relies
        // on.
        FrameLoop fresh;
        Runner* r = GameObject::Create("R")->AddComponent<Runner>();
        Time::SetTimeScale(c.scale);
        r->StartCoroutine(r->Seconds(c.seconds));
        for (int i = 0; i < 20; ++i) {
            fresh.Step(c.step);
        }
        EXPECT_THAT(r->marks, ElementsAre("begin@0", "end@" + std::to_string(c.endFrame)))
            << c.seconds << " s in steps of " << c.step << " at scale " << c.scale;
    }
}

TEST_F(RoutineTest, RealtimeIgnoresTimeScale) {
    Time::SetTimeScale(0.0f);
    runner->StartCoroutine(runner->Realtime(0.5));
    // Real time reaches 0.6 in the third step, past the 0.5 asked for, while scaled time stands
    // still.
    Steps(3, 0.2);
    EXPECT_THAT(runner->marks, ElementsAre("real@3"));
}

TEST_F(RoutineTest, FramesAndEndOfFrame) {
    loop.Step(0.016);  // frame 1
    runner->StartCoroutine(runner->Frames());
    runner->StartCoroutine(runner->EndOfFrame());
    Steps(5, 0.016);
    // In frame 2 the normal resume comes before the end-of-frame one. A wait for the end of frame
    // made at that very point moves on to the next frame, hence eof2@3.
    EXPECT_THAT(runner->marks, ElementsAre("f0@1", "f1@2", "eof@2", "eof2@3", "f4@5"));
}

TEST_F(RoutineTest, WaitUntilChecksOncePerLaterFrame) {
    bool flag = true;  // already true: still resumes only in a later frame
    runner->StartCoroutine(runner->Until(&flag));
    EXPECT_TRUE(runner->marks.empty());
    loop.Step(0.016);
    EXPECT_THAT(runner->marks, ElementsAre("until@1"));
}

TEST_F(RoutineTest, AConditionOwningItsStateIsReleasedOnceWhetherTheWaitEndsOrIsDestroyed) {
    // Ends: the flag turns true and the routine goes on.
    auto flag = std::make_shared<bool>(false);
    std::weak_ptr<bool> watched = flag;
    runner->StartCoroutine(runner->UntilOwned(flag));
    *flag = true;
    // Drops the test's own share, so that whether watched expires depends on the routine alone.
    flag.reset();
    loop.Step(0.016);
    EXPECT_THAT(runner->marks, ElementsAre("owned@1"));
    EXPECT_TRUE(watched.expired());

    // Destroyed while waiting: stopping, deactivation and destruction each free the condition's
    // state exactly once.
    for (int how = 0; how < 3; ++how) {
        Runner* r = Make("Waiter")->AddComponent<Runner>();
        std::weak_ptr<bool> local;
        RoutineHandle h = r->StartCoroutine(r->WhileOwnedLocal(&local));
        auto owned = std::make_shared<bool>(false);
        std::weak_ptr<bool> ownedWatch = owned;
        // Moving the pointer in leaves the routine as sole owner.
        RoutineHandle h2 = r->StartCoroutine(r->UntilOwned(std::move(owned)));
        loop.Step(0.016);
        ASSERT_FALSE(local.expired());
        ASSERT_FALSE(ownedWatch.expired());
        if (how == 0) {
            r->StopAllCoroutines();
        } else if (how == 1) {
            r->gameObject()->SetActive(false);
        } else {
            Object::Destroy(r->gameObject());
        }
        // Destroy takes effect at the end of a frame, so this step is needed before the checks.
        loop.Step(0.016);
        EXPECT_FALSE(h.IsRunning()) << how;
        EXPECT_FALSE(h2.IsRunning()) << how;
        EXPECT_TRUE(local.expired()) << how;
        EXPECT_TRUE(ownedWatch.expired()) << how;
    }
}

TEST_F(RoutineTest, NestedRoutineAndWaitingForAHandle) {
    RoutineHandle outer = runner->StartCoroutine(runner->Outer());
    auto* other = Make("Other")->AddComponent<Runner>();
    other->StartCoroutine(other->WaitFor(outer));
    EXPECT_TRUE(outer.IsRunning());
    Steps(3, 0.016);
    // Awaiting Inner runs it at once as part of Outer, and Outer goes on in the same frame in
    // which Inner ends.
    EXPECT_THAT(runner->marks, ElementsAre("inner@0", "innerDone@2", "outer@2"));
    EXPECT_THAT(other->marks, ElementsAre("other done@2"));  // resumes as soon as it ends
    EXPECT_FALSE(outer.IsRunning());
}

TEST_F(RoutineTest, StopOneStopAllAndStopFromInside) {
    RoutineHandle a = runner->StartCoroutine(runner->Forever());
    runner->StartCoroutine(runner->Seconds(10));
    loop.Step(0.016);
    runner->StopCoroutine(a);
    EXPECT_FALSE(a.IsRunning());
    loop.Step(0.016);
    // Frame 2 adds no tick after the stop, while the ten-second wait is untouched until
    // StopAllCoroutines.
    EXPECT_THAT(runner->marks, ElementsAre("tick@0", "begin@0", "tick@1"));
    runner->StopAllCoroutines();
    runner->marks.clear();
    runner->StartCoroutine(runner->StopsItself());
    Steps(2, 0.016);
    EXPECT_THAT(runner->marks, ElementsAre("a@2"));
}

TEST_F(RoutineTest, DeactivationAndDestructionEndRoutinesButDisablingDoesNot) {
    RoutineHandle h = runner->StartCoroutine(runner->Forever());
    runner->SetEnabled(false);
    loop.Step(0.016);
    EXPECT_TRUE(h.IsRunning());
    runner->gameObject()->SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    runner->gameObject()->SetActive(true);
    loop.Step(0.016);
    // Activating the object again does not revive the routine: no tick follows the one from frame
    // 1.
    EXPECT_THAT(runner->marks, ElementsAre("tick@0", "tick@1"));

    RoutineHandle again = runner->StartCoroutine(runner->Forever());
    Object::Destroy(runner->gameObject());
    loop.Step(0.016);
    EXPECT_FALSE(again.IsRunning());
}

// Not even the first part of the body runs, unlike a normal start; the returned handle is simply
// not running.
TEST_F(RoutineTest, StartOnAnInactiveObjectIsAnError) {
    runner->gameObject()->SetActive(false);
    RoutineHandle h = runner->StartCoroutine(runner->Forever());
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(runner->marks.empty());
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(RoutineTest, AThrowingRoutineIsLoggedAndEnds) {
    RoutineHandle h = runner->StartCoroutine(runner->Throws());
    runner->StartCoroutine(runner->Forever());
    Steps(2, 0.016);
    EXPECT_FALSE(h.IsRunning());
    ASSERT_EQ(log.exceptions.size(), 1u);
    EXPECT_NE(log.exceptions[0].find("routine failed"), std::string::npos);
    // The marks are tick@0, tick@1 and tick@2; the throw happened in frame 1.
    EXPECT_EQ(runner->marks.size(), 3u);  // the other routine goes on
}
