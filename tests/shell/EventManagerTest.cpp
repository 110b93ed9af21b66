/*
 * Drives the static event bus in two stages: listeners called directly by DispatchEvent, then
 * names and callbacks queued for MainThreadCall. Listeners append to a Recorder, a local vector or
 * a counter, and the tests compare that record with the calls they expect, so order and repetition
 * are checked as well as the fact of a call. The bus outlives each test while the recorders do
 * not, so listeners are taken off again in the test body or in the pump fixture's TearDown. The
 * owner tests add engine objects whose destruction must silence their listeners, and the pump
 * tests also read the log through LogCapture.
 */
#include "shell/EventManager.h"

#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "tests/shell/LogCapture.h"

namespace {

// Every test uses its own event names, so leftovers of one test never reach another.
std::string Name(const std::string& suffix) {
    // Joins the running test's name and the suffix, so Name("e") inside a test called T gives
    // "T.e". Call it only while a test is running, because current_test_info() returns null
    // outside one.
    return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "." + suffix;
}

// Each method leaves one line of text in calls, so a single vector shows which operations ran, in
// which order and with which arguments.
struct Recorder {
    std::vector<std::string> calls;
    void A() { calls.push_back("A"); }
    void B() { calls.push_back("B"); }
    void C() { calls.push_back("C"); }
    void Int(int v) { calls.push_back("Int " + std::to_string(v)); }
    // A const operation, so that subscribing a const member function is exercised too. The cast is
    // valid only because the tests' Recorder objects are not themselves const.
    void Text(const std::string& s) const { const_cast<Recorder*>(this)->calls.push_back("Text " + s); }
    void Three(int a, const std::string& b, double c) {
        // std::to_string prints a double with six decimals, so 3.5 is recorded as "3.500000".
        calls.push_back("Three " + std::to_string(a) + " " + b + " " + std::to_string(c));
    }
};

struct BaseScreen {
    virtual ~BaseScreen() = default;
    int refreshed = 0;
    void Refresh() { ++refreshed; }
};
// Gives the identity test an object whose own type differs from the class that declares Refresh.
struct HomeScreen : BaseScreen {};

TEST(EventManagerTest, ListenersRunInSubscriptionOrderAndDuplicatesRunTwice) {
    Recorder r;
    const std::string name = Name("e");
    EventManager::AddEvent(name, &r, &Recorder::A);
    EventManager::AddEvent(name, &r, &Recorder::B);
    // A second, separate entry for the same object and operation. It keeps its own place after B,
    // which is why the dispatch records A, B, A, C.
    EventManager::AddEvent(name, &r, &Recorder::A);
    EventManager::AddEvent(name, &r, &Recorder::C);
    EventManager::DispatchEvent(name);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"A", "B", "A", "C"}));

    // One removal takes the first equal entry only.
    EventManager::RemoveEvent(name, &r, &Recorder::A);
    r.calls.clear();
    EventManager::DispatchEvent(name);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"B", "A", "C"}));
    // The bus would otherwise keep entries that point at r, which is destroyed when this test
    // returns.
    EventManager::RemoveAllEvents();
}

TEST(EventManagerTest, IdentityIsTheObjectAndTheOperation) {
    Recorder first;
    Recorder second;
    const std::string name = Name("e");
    EventManager::AddEvent(name, &first, &Recorder::A);
    EventManager::AddEvent(name, &second, &Recorder::A);
    EventManager::AddEvent(name, &first, &Recorder::B);
    // At this point second is registered with A and first with B, so the pair matches half of two
    // entries and the whole of none. Comparing the object alone would wrongly drop second's A, and
    // comparing the operation alone would drop first's B.
    EventManager::RemoveEvent(name, &second, &Recorder::B);  // not registered: nothing
    EventManager::RemoveEvent(name, &first, &Recorder::A);
    EventManager::DispatchEvent(name);
    EXPECT_EQ(first.calls, (std::vector<std::string>{"B"}));
    EXPECT_EQ(second.calls, (std::vector<std::string>{"A"}));

    // A base-class operation subscribed through the derived object is removed the same way.
    HomeScreen home;
    EventManager::AddEvent(name, &home, &BaseScreen::Refresh);
    EventManager::DispatchEvent(name);
    // The pointer now has the base type although the subscription used a HomeScreen pointer.
    // refreshed stays at 1 only if this call finds the entry, since the dispatch that follows
    // would otherwise raise it to 2.
    EventManager::RemoveEvent(name, static_cast<BaseScreen*>(&home), &BaseScreen::Refresh);
    EventManager::DispatchEvent(name);
    EXPECT_EQ(home.refreshed, 1);

    // These are the two entries still left under the name, so the count falls to exactly 0 and no
    // pointer to a local object remains.
    EventManager::RemoveEvent(name, &first, &Recorder::B);
    EventManager::RemoveEvent(name, &second, &Recorder::A);
    EXPECT_EQ(EventManager::ListenerCount(name), 0u);

    // The cast gives the null pointer a type from which the template can deduce the class. The
    // refusal must come before anything is stored, hence the count check after it.
    EXPECT_THROW(EventManager::AddEvent(name, static_cast<Recorder*>(nullptr), &Recorder::A),
                 std::invalid_argument);
    EXPECT_EQ(EventManager::ListenerCount(name), 0u);
}

TEST(EventManagerTest, RemovingTheLastListenerRemovesTheNameAndAFreshListStarts) {
    Recorder r;
    const std::string name = Name("e");
    EventManager::AddEvent(name, &r, &Recorder::A);
    EXPECT_EQ(EventManager::ListenerCount(name), 1u);
    EventManager::RemoveEvent(name, &r, &Recorder::A);
    EXPECT_EQ(EventManager::ListenerCount(name), 0u);
    EventManager::DispatchEvent(name);  // no listeners: nothing
    EXPECT_TRUE(r.calls.empty());
    // Only B may be recorded by the next dispatch. An A would mean that the removed entry had come
    // back with the name.
    EventManager::AddEvent(name, &r, &Recorder::B);
    EventManager::DispatchEvent(name);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"B"}));
    EventManager::RemoveEvent(name, &r, &Recorder::B);
}

TEST(EventManagerTest, CallableListenersAreRemovedByTheirId) {
    const std::string name = Name("e");
    int calls = 0;
    // Two lambdas cannot be compared with each other, so the returned id is the only handle for
    // removing one. The steps of 1 and 10 tell the listeners apart: a final 10 means that only the
    // second ran.
    EventManager::ListenerId id = EventManager::AddEvent(name, [&] { ++calls; });
    EventManager::ListenerId other = EventManager::AddEvent(name, [&] { calls += 10; });
    EXPECT_NE(id, other);
    EventManager::RemoveEvent(name, id);
    EventManager::DispatchEvent(name);
    EXPECT_EQ(calls, 10);
    EventManager::RemoveEvent(name, other);
    EXPECT_EQ(EventManager::ListenerCount(name), 0u);
    // An empty function is refused at subscription, so the error appears at the faulty AddEvent
    // and not at some later dispatch.
    EXPECT_THROW(EventManager::AddEvent(name, std::function<void()>()), std::invalid_argument);
}

TEST(EventManagerTest, ArgumentsReachEachListenerInOrder) {
    Recorder r;
    const std::string one = Name("one");
    const std::string text = Name("text");
    const std::string three = Name("three");
    EventManager::AddEvent(one, &r, &Recorder::Int);
    // The same operation is registered twice on purpose: both entries must receive the 7, so
    // passing the argument to the first may not use it up for the second.
    EventManager::AddEvent(one, &r, &Recorder::Int);
    EventManager::AddEvent(text, &r, &Recorder::Text);
    EventManager::AddEvent(three, &r, &Recorder::Three);
    EventManager::DispatchEvent(one, 7);
    EventManager::DispatchEvent(text, "literal");  // a literal travels as std::string
    EventManager::DispatchEvent(three, 1, std::string("two"), 3.5);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"Int 7", "Int 7", "Text literal", "Three 1 two 3.500000"}));

    std::vector<int> seen;
    const std::string pair = Name("pair");
    // One parameter is taken by value and one by const reference. Both must accept a dispatched
    // int, so matching cannot depend on the exact spelling of the parameter type.
    EventManager::AddEvent(pair, [&](int a, const int& b) { seen = {a, b}; });
    EventManager::DispatchEvent(pair, 4, 5);
    EXPECT_EQ(seen, (std::vector<int>{4, 5}));
    EventManager::RemoveAllEvents();
}

TEST(EventManagerTest, AListenerErrorStopsTheWalkAndReachesTheCaller) {
    const std::string name = Name("e");
    std::vector<std::string> calls;
    EventManager::AddEvent(name, [&] { calls.push_back("A"); });
    EventManager::AddEvent(name, [&] {
        calls.push_back("B");
        throw std::runtime_error("B failed");
    });
    EventManager::AddEvent(name, [&] { calls.push_back("C"); });
    // The inner catch checks the message and then rethrows, so that EXPECT_THROW still sees the
    // exception and can check its type. Without the rethrow the outer check would fail.
    EXPECT_THROW(
        {
            try {
                EventManager::DispatchEvent(name);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "B failed");
                throw;
            }
        },
        std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"A", "B"}));
    EventManager::RemoveAllEvents();
}

TEST(EventManagerTest, WrongArgumentCountOrTypeFailsAtThatListener) {
    using Calls = std::vector<std::string>;
    // Each case subscribes a matching listener, a mismatching one and another matching one.
    struct Case {
        const char* what;
        std::function<void(const std::string&, Calls&)> subscribe;
        std::function<void(const std::string&)> dispatch;
        // Chooses the expected exception: true for EventArgumentCountError, false for
        // EventArgumentTypeError.
        bool countError;
    };
    // The mismatching listener stands in the middle each time. "before" must run and "after" must
    // not, which shows that arguments are checked listener by listener during the walk and not for
    // the whole list in advance.
    const Case cases[] = {
        {"one argument to a listener of none",
         [](const std::string& n, Calls& c) {
             EventManager::AddEvent(n, [&c](int) { c.push_back("before"); });
             EventManager::AddEvent(n, [&c] { c.push_back("mismatch"); });
             EventManager::AddEvent(n, [&c](int) { c.push_back("after"); });
         },
         [](const std::string& n) { EventManager::DispatchEvent(n, 1); }, true},
        {"none to a listener of one",
         [](const std::string& n, Calls& c) {
             EventManager::AddEvent(n, [&c] { c.push_back("before"); });
             EventManager::AddEvent(n, [&c](int) { c.push_back("mismatch"); });
             EventManager::AddEvent(n, [&c] { c.push_back("after"); });
         },
         [](const std::string& n) { EventManager::DispatchEvent(n); }, true},
        {"three to a listener of two",
         [](const std::string& n, Calls& c) {
             EventManager::AddEvent(n, [&c](int, int, int) { c.push_back("before"); });
             EventManager::AddEvent(n, [&c](int, int) { c.push_back("mismatch"); });
             EventManager::AddEvent(n, [&c](int, int, int) { c.push_back("after"); });
         },
         [](const std::string& n) { EventManager::DispatchEvent(n, 1, 2, 3); }, true},
        {"a text to a listener of an int",
         [](const std::string& n, Calls& c) {
             EventManager::AddEvent(n, [&c](const std::string&) { c.push_back("before"); });
             EventManager::AddEvent(n, [&c](int) { c.push_back("mismatch"); });
             // Takes the text by value while the first listener takes it by const reference. Both
             // signatures fit a dispatched text, so the int listener between them is the only
             // mismatch.
             EventManager::AddEvent(n, [&c](std::string) { c.push_back("after"); });
         },
         [](const std::string& n) { EventManager::DispatchEvent(n, "7"); }, false},
        {"a double to a listener of an int",
         [](const std::string& n, Calls& c) {
             // No numeric conversion takes place: 7.0 is refused by the int listener even though
             // it would fit an int without loss.
             EventManager::AddEvent(n, [&c](double) { c.push_back("before"); });
             EventManager::AddEvent(n, [&c](int) { c.push_back("mismatch"); });
             EventManager::AddEvent(n, [&c](double) { c.push_back("after"); });
         },
         [](const std::string& n) { EventManager::DispatchEvent(n, 7.0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = Name(c.what);
        Calls calls;
        c.subscribe(name, calls);
        if (c.countError) {
            EXPECT_THROW(c.dispatch(name), EventArgumentCountError);
        } else {
            EXPECT_THROW(c.dispatch(name), EventArgumentTypeError);
        }
        // Holds for both kinds of error: the walk ends at the mismatch, and the calls made before
        // it are not undone.
        EXPECT_EQ(calls, Calls{"before"});
        // The listeners hold a reference to calls, which ends with this round of the loop.
        EventManager::RemoveAllEvents();
    }
}

TEST(EventManagerTest, ChangingTheWalkedListFailsAfterThatListener) {
    struct Case {
        const char* what;
        bool changes;
    };
    // Each case runs A, the changing listener X, then C.
    const Case cases[] = {
        {"adds to the same name", true}, {"removes another listener of the same name", true},
        {"removes itself", true},        {"removes a listener that is not registered", false},
        {"adds to another name", false}, {"dispatches the same name again", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = Name(c.what);
        const std::string other = name + ".other";
        std::vector<std::string> calls;
        Recorder r;
        EventManager::AddEvent(name, &r, &Recorder::A);
        // Declared ahead of the subscription because the listener captures it by reference. The id
        // is assigned once AddEvent returns, so it is in place by the time the listener first runs
        // and removes itself.
        EventManager::ListenerId x = 0;
        bool nested = false;
        // The case text is copied into a std::string so that the comparisons below compare
        // characters and not pointers.
        x = EventManager::AddEvent(name, [&, what = std::string(c.what)] {
            calls.push_back("X");
            if (what == "adds to the same name") {
                EventManager::AddEvent(name, &r, &Recorder::B);
            } else if (what == "removes another listener of the same name") {
                EventManager::RemoveEvent(name, &r, &Recorder::A);
            } else if (what == "removes itself") {
                EventManager::RemoveEvent(name, x);
            } else if (what == "removes a listener that is not registered") {
                // B was never subscribed under this name, so nothing is removed. A removal that
                // finds no entry must not count as a change, and the walk goes on to C.
                EventManager::RemoveEvent(name, &r, &Recorder::B);
            } else if (what == "adds to another name") {
                EventManager::AddEvent(other, &r, &Recorder::B);
            } else if (!nested) {
                // Set before the inner dispatch, because that dispatch calls this same listener
                // again and would recurse without end. The resulting order is A, X, then the inner
                // A, X, C, and finally the outer C.
                nested = true;
                EventManager::DispatchEvent(name);
            }
        });
        EventManager::AddEvent(name, &r, &Recorder::C);
        if (c.changes) {
            // The error comes after X has returned, not from inside its AddEvent or RemoveEvent
            // call: A and X are both recorded, while C is not reached.
            EXPECT_THROW(EventManager::DispatchEvent(name), EventListChangedError);
            EXPECT_EQ(r.calls, std::vector<std::string>{"A"});  // C never ran
            EXPECT_EQ(calls, std::vector<std::string>{"X"});
        } else {
            EXPECT_NO_THROW(EventManager::DispatchEvent(name));
            // Only the last entry is compared, because the nested dispatch records A and C twice
            // while the other two cases record them once.
            EXPECT_EQ(r.calls.back(), "C");
        }
        EventManager::RemoveAllEvents();
    }
}

TEST(EventManagerTest, ChangingTheListInItsLastListenerStillFails) {
    const std::string name = Name("e");
    Recorder r;
    // The only listener adds a second one. No further listener of the original list is left to
    // call, so the error shows that the check also follows the last call.
    EventManager::AddEvent(name, [&] { EventManager::AddEvent(name, &r, &Recorder::A); });
    EXPECT_THROW(EventManager::DispatchEvent(name), EventListChangedError);
    // The bus keeps what the listener did.
    EXPECT_EQ(EventManager::ListenerCount(name), 2u);
    EventManager::RemoveAllEvents();
}

TEST(EventManagerTest, AnUntypedArgumentIsNotImplemented) {
    const std::string name = Name("e");
    // Nothing is subscribed under this name, so the refusal depends on the std::any argument
    // itself and not on a listener that fails to match it.
    EXPECT_THROW(EventManager::DispatchEvent(name, std::any(3)), NotImplementedError);
}

// A scene component that listens through its own member operation.
class Listener : public engine::Component {
public:
    void OnEvent() { ++calls; }
    int calls = 0;
};

class EventOwnerTest : public ::testing::Test {
protected:
    // Each test gets its own loop. Only the deferred destruction test steps it, since the others
    // destroy their objects at once.
    engine::FrameLoop loop;
};

TEST_F(EventOwnerTest, AListenerOfADestroyedComponentNeverRuns) {
    const std::string name = Name("e");
    engine::GameObject* go = engine::GameObject::Create("listener");
    Listener* listener = go->AddComponent<Listener>();
    int survivorCalls = 0;
    EventManager::AddEvent(name, listener, &Listener::OnEvent);
    EventManager::AddEvent(name, [&] { ++survivorCalls; });

    EventManager::DispatchEvent(name);
    // Read before the destruction, because the component goes away with its game object and the
    // pointer must not be used afterwards.
    EXPECT_EQ(listener->calls, 1);
    engine::Object::DestroyImmediate(go);

    EXPECT_NO_THROW(EventManager::DispatchEvent(name));  // would call into freed memory
    EXPECT_EQ(survivorCalls, 2);
    // Two listeners were added and only the lambda without an owner is left, so the destroyed
    // component's entry has gone without a RemoveEvent call.
    EXPECT_EQ(EventManager::ListenerCount(name), 1u);
    EventManager::RemoveAllEvents();
}

TEST_F(EventOwnerTest, DeferredDestructionStopsTheListenerAfterTheFrame) {
    const std::string name = Name("e");
    engine::GameObject* go = engine::GameObject::Create("owner");
    int calls = 0;
    // Ties a plain lambda to an owner: the lambda never touches the object, yet it must stop being
    // called once the object is gone.
    EventManager::AddEvent(name, engine::Ref<engine::Object>(go), [&] { ++calls; });
    engine::Object::Destroy(go);
    EventManager::DispatchEvent(name);  // still there until the frame ends
    // Finishes the frame and with it the pending destruction. Of the two dispatches only the one
    // before this step reaches the listener, so calls ends at 1.
    loop.Step(0.016);
    EventManager::DispatchEvent(name);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(EventManager::ListenerCount(name), 0u);
}

TEST_F(EventOwnerTest, AnOwnerDestroyedByAnEarlierListenerIsSkippedWithoutError) {
    const std::string name = Name("e");
    engine::GameObject* go = engine::GameObject::Create("victim");
    Listener* victim = go->AddComponent<Listener>();
    int after = 0;
    engine::Ref<engine::GameObject> target(go);
    // This listener runs again in the second dispatch, when the object is already destroyed. It
    // therefore goes through the Ref and does not keep the raw pointer.
    EventManager::AddEvent(name, [&] { engine::Object::DestroyImmediate(target.get()); });
    EventManager::AddEvent(name, victim, &Listener::OnEvent);
    EventManager::AddEvent(name, [&] { ++after; });
    // An owner that dies during the walk is treated differently from an explicit RemoveEvent: its
    // entry is skipped, no EventListChangedError is thrown, and the listener behind it still runs.
    EXPECT_NO_THROW(EventManager::DispatchEvent(name));
    EXPECT_EQ(after, 1);
    EXPECT_NO_THROW(EventManager::DispatchEvent(name));
    EXPECT_EQ(after, 2);
    EventManager::RemoveAllEvents();
}

TEST_F(EventOwnerTest, AnOwnerThatIsAlreadyGoneIsRefused) {
    const std::string name = Name("e");
    engine::GameObject* go = engine::GameObject::Create("gone");
    engine::Ref<engine::Object> gone(go);
    engine::Object::DestroyImmediate(go);
    EXPECT_THROW(EventManager::AddEvent(name, gone, [] {}), std::invalid_argument);
    // A Ref that never pointed to an object is refused in the same way as one whose object has
    // died. Neither attempt may leave an entry behind.
    EXPECT_THROW(EventManager::AddEvent(name, engine::Ref<engine::Object>(), [] {}), std::invalid_argument);
    EXPECT_EQ(EventManager::ListenerCount(name), 0u);
}

// The pump: names first (at most 5), then callbacks (at most 5).
class EventPumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The queues are static, so items may be left from before. At five names and five
        // callbacks a round, 50 rounds clear up to 250 of each. The log is emptied afterwards
        // because pumping writes to it.
        for (int i = 0; i < 50; ++i) {
            EventManager::MainThreadCall();  // leftovers of earlier tests
        }
        log.Clear();
    }
    void TearDown() override { EventManager::RemoveAllEvents(); }

    std::vector<std::string> PumpLogLines() const {
        std::vector<std::string> lines;
        for (const auto& e : log.entries()) {
            // rfind with position 0 can match only at the start of the text, so this is a prefix
            // test and other log lines are passed over.
            if (e.text.rfind("执行主线程事件：", 0) == 0) {
                lines.push_back(e.text);
            }
        }
        return lines;
    }

    LogCapture log;
    std::vector<std::string> order;
};

TEST_F(EventPumpTest, SevenNamesTakeTwoFramesAndCallbacksFollowTheFirstFive) {
    std::vector<std::string> names;
    for (int i = 1; i <= 7; ++i) {
        names.push_back(Name(std::to_string(i)));
        // Each listener keeps its own copy of the name, since names can move its strings to new
        // storage as it grows.
        EventManager::AddEvent(names.back(), [this, n = names.back()] { order.push_back(n); });
        EventManager::MainThreadDispatchEvent(names.back());
    }
    // Queued last, yet it must run in the first pump while two names still wait: callbacks have a
    // budget of their own and do not wait for the name queue to empty.
    EventManager::Dispatch([this] { order.push_back("callback"); });

    EXPECT_TRUE(EventManager::MainThreadCall());
    EXPECT_EQ(order,
              (std::vector<std::string>{names[0], names[1], names[2], names[3], names[4], "callback"}));
    std::vector<std::string> expectedLines;
    for (int i = 0; i < 5; ++i) {
        expectedLines.push_back("执行主线程事件：" + names[i]);
    }
    EXPECT_EQ(PumpLogLines(), expectedLines);

    order.clear();
    // The first pump served names 1 to 5, which leaves 6 and 7. The callback has already run and
    // must not appear again.
    EXPECT_TRUE(EventManager::MainThreadCall());
    EXPECT_EQ(order, (std::vector<std::string>{names[5], names[6]}));
}

TEST_F(EventPumpTest, ItemsQueuedDuringThePumpRunWhileTheBudgetLasts) {
    // Three callbacks; the third queues a fourth, which runs in the same pump.
    EventManager::Dispatch([this] { order.push_back("1"); });
    EventManager::Dispatch([this] { order.push_back("2"); });
    EventManager::Dispatch([this] {
        order.push_back("3");
        // Posted while the pump is running. It is the fourth of five allowed callbacks, so it
        // still fits into this pump. A pump that only served a snapshot of the queue would leave
        // it for later.
        EventManager::Dispatch([this] { order.push_back("4"); });
    });
    EventManager::MainThreadCall();
    EXPECT_EQ(order, (std::vector<std::string>{"1", "2", "3", "4"}));

    // Six at once: the sixth waits for the next frame.
    order.clear();
    for (int i = 1; i <= 6; ++i) {
        EventManager::Dispatch([this, i] { order.push_back(std::to_string(i)); });
    }
    // Serves five of the six callbacks. The sixth stays queued and is the last entry after the
    // following call.
    EventManager::MainThreadCall();
    EXPECT_EQ(order.size(), 5u);
    EventManager::MainThreadCall();
    EXPECT_EQ(order.back(), "6");

    // A listener that queues a name: served in the same pump.
    order.clear();
    const std::string first = Name("first");
    const std::string second = Name("second");
    EventManager::AddEvent(first, [&] {
        order.push_back("first");
        // Queued from inside a listener, this is the second name of the pump and so within the
        // budget of five.
        EventManager::MainThreadDispatchEvent(second);
    });
    EventManager::AddEvent(second, [this] { order.push_back("second"); });
    EventManager::MainThreadDispatchEvent(first);
    EventManager::MainThreadCall();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(EventPumpTest, AFailingItemIsLoggedDroppedAndEndsThisFramesPump) {
    const std::string ok1 = Name("ok1");
    const std::string bad = Name("bad");
    const std::string ok2 = Name("ok2");
    EventManager::AddEvent(ok1, [this] { order.push_back("ok1"); });
    EventManager::AddEvent(bad, [this] {
        order.push_back("bad");
        throw std::runtime_error("listener broke");
    });
    EventManager::AddEvent(ok2, [this] { order.push_back("ok2"); });
    EventManager::MainThreadDispatchEvent(ok1);
    EventManager::MainThreadDispatchEvent(bad);
    EventManager::MainThreadDispatchEvent(ok2);
    EventManager::Dispatch([this] { order.push_back("callback"); });

    // False reports the failure, and the exception itself does not reach the caller. ok2 and the
    // callback stay queued, so an error among the names also holds back the callbacks of that
    // frame.
    EXPECT_FALSE(EventManager::MainThreadCall());
    EXPECT_EQ(order, (std::vector<std::string>{"ok1", "bad"}));
    ASSERT_EQ(log.Count(engine::LogType::Exception), 1);
    bool mentioned = false;
    for (const auto& e : log.entries()) {
        if (e.type == engine::LogType::Exception) {
            // The log entry must carry both the event name and the exception's message, so that a
            // failure can be traced to its event.
            mentioned =
                e.text.find(bad) != std::string::npos && e.text.find("listener broke") != std::string::npos;
        }
    }
    EXPECT_TRUE(mentioned);

    // Next frame: the rest, and the failed name is not retried.
    EXPECT_TRUE(EventManager::MainThreadCall());
    EXPECT_EQ(order, (std::vector<std::string>{"ok1", "bad", "ok2", "callback"}));

    // A failing callback behaves the same way.
    order.clear();
    EventManager::Dispatch([this] {
        order.push_back("c1");
        // Shows that the pump must catch everything: a handler for std::exception alone would let
        // this int escape from MainThreadCall.
        throw 42;  // not even an exception class
    });
    EventManager::Dispatch([this] { order.push_back("c2"); });
    EXPECT_FALSE(EventManager::MainThreadCall());
    EXPECT_EQ(order, std::vector<std::string>{"c1"});
    // c1 was dropped when it failed, so this pump starts with c2 and succeeds.
    EXPECT_TRUE(EventManager::MainThreadCall());
    EXPECT_EQ(order, (std::vector<std::string>{"c1", "c2"}));
}

TEST_F(EventPumpTest, AnEmptyCallbackIsRefusedAndNotQueued) {
    EXPECT_THROW(EventManager::Dispatch(EventManager::Callback()), std::invalid_argument);
    // Pumping right after the refusal shows that nothing was queued: an empty callback that failed
    // here would give false and an Exception entry in the log.
    EXPECT_TRUE(EventManager::MainThreadCall());
    EXPECT_EQ(log.Count(engine::LogType::Exception), 0);
}

}  // namespace
