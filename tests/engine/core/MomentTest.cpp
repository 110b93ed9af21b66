/*
 * Drives a frame loop by hand and checks which component moments run, in what order and in which
 * frame. Components write a line to one shared journal when a handler runs; a test acts on objects
 * or calls loop.Step, then compares the lines from TakeJournal with an exact list. Taking the
 * journal also empties it, so a call whose result is dropped clears setup lines that would
 * otherwise show up in the next comparison. Frame numbers count steps, with the first Step being
 * frame 1.
 */
#include <stdexcept>

#include "CoreTestSupport.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;
using coretest::CoreTest;
using coretest::Journal;
using coretest::Recorder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// AddComponent has already run Awake and OnEnable on an active object when perFrame is set, so the
// flag cannot affect those two lines. With false, the fixed, normal and late updates stay out of
// the journal while Start is still written, which keeps the expected lists short. A Recorder added
// without this helper does write its updates.
Recorder* AddRecorder(GameObject* go, bool perFrame = false) {
    auto* r = go->AddComponent<Recorder>();
    r->perFrame = perFrame;
    return r;
}

// A screen-like base whose moments turn into its own operations.
class ScreenBase : public Component {
protected:
    void Awake() override { Journal().push_back("base:Create"); }
    void OnEnable() override { Journal().push_back("base:Open"); }
};
// Replaces the base's activation entirely.
class OwnOpenScreen : public ScreenBase {
protected:
    void OnEnable() override { Journal().push_back("own:Open"); }
};

class Thrower : public Component {
protected:
    void Update() override { throw std::runtime_error("boom"); }
};

// Destroys the object named "UIMain" and makes a new one in the same handler.
class Restarter : public Component {
public:
    // Stays null until the handler has run in frame 2, so the test asserts on it before comparing
    // it with what Find returns.
    GameObject* made = nullptr;

protected:
    void Update() override {
        // Acts in one frame only. Without this check each later Update would destroy the object
        // made before and build another.
        if (Time::frameCount() != 2) {
            return;
        }
        // The lookup has to come before Create, because from then on two objects carry the same
        // name until the destruction takes effect.
        if (GameObject* old = GameObject::Find("UIMain")) {
            Object::Destroy(old);
        }
        made = GameObject::Create("UIMain");
        auto* r = made->AddComponent<Recorder>();
        // The tag is set after AddComponent, so Awake and OnEnable are journaled under the
        // object's name, UIMain, and only later moments appear as "new".
        r->tag = "new";
        r->perFrame = false;
    }
};

// Builds a child under a later sibling's subtree when it is enabled, as a board builds its cells.
class CellBuilder : public Component {
public:
    Transform* area = nullptr;
    GameObject* made = nullptr;

protected:
    void OnEnable() override {
        // OnEnable runs again on each re-activation; the null check keeps that from building a
        // second cell.
        if (made == nullptr) {
            made = GameObject::Create("Cell", area);
            made->AddComponent<Recorder>()->perFrame = false;
        }
    }
};

}  // namespace

using MomentTest = CoreTest;

TEST_F(MomentTest, CreationStartAndFrameOrder) {
    GameObject* go = Make("A");
    AddRecorder(go, true);
    EXPECT_THAT(TakeJournal(), ElementsAre("A:Awake", "A:OnEnable"));  // inside AddComponent
    loop.Step(0.02);
    EXPECT_THAT(TakeJournal(), ElementsAre("A:Start", "A:FixedUpdate", "A:Update", "A:LateUpdate"));
    loop.Step(0.01);  // not enough for a fixed step
    EXPECT_THAT(TakeJournal(), ElementsAre("A:Update", "A:LateUpdate"));
}

TEST_F(MomentTest, FixedStepsAccumulateScaledTime) {
    GameObject* go = Make("F");
    AddRecorder(go, true);
    loop.Step(0.0);  // Start
    auto fixedCount = [] {
        int n = 0;
        for (auto& e : TakeJournal()) {
            n += e == "F:FixedUpdate" ? 1 : 0;
        }
        return n;
    };
    // Empties the journal of the creation and Start lines, so the first case counts its own frame
    // alone.
    fixedCount();
    struct Case {
        double step;
        float scale;
        int expected;
    };
    for (Case c :
         {Case{0.05, 1, 2}, Case{0.01, 1, 1}, Case{0.1, 0, 0}, Case{0.02, 0.5f, 0}, Case{0.02, 0.5f, 1}}) {
        Time::SetTimeScale(c.scale);
        loop.Step(c.step);
        EXPECT_EQ(fixedCount(), c.expected) << "step " << c.step << " scale " << c.scale;
    }
}

TEST_F(MomentTest, InactiveObjectAwakesWhenFirstActivated) {
    GameObject* go = Make("Lazy");
    go->SetActive(false);
    Recorder* r = AddRecorder(go);
    auto* disabled = go->AddComponent<Recorder>();
    // The tag is set while the object is still inactive, before Awake, so even the first line of
    // this recorder reads "off".
    disabled->tag = "off";
    disabled->perFrame = false;
    disabled->SetEnabled(false);
    EXPECT_THAT(TakeJournal(), IsEmpty());
    go->SetActive(true);
    // A disabled component still gets Awake when its object is first activated, but not OnEnable.
    // That comes at SetEnabled(true) below, without a second Awake.
    EXPECT_THAT(TakeJournal(), ElementsAre("Lazy:Awake", "Lazy:OnEnable", "off:Awake"));
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("Lazy:OnDisable", "Lazy:OnEnable"));
    disabled->SetEnabled(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("off:OnEnable"));
    (void)r;
}

// Off carries its own inactive flag, so toggling Root gives it no moments in either direction.
// Child and Grandchild keep activeSelf true while an ancestor is inactive; only activeInHierarchy
// changes, which is why they come back with Root. Parents are handled before children both ways.
TEST_F(MomentTest, DeactivatingAParentDisablesChildrenOnly) {
    GameObject* root = Make("Root");
    GameObject* child = Make("Child", root);
    GameObject* grandchild = Make("Grandchild", child);
    GameObject* off = Make("Off", root);
    for (GameObject* go : {root, child, grandchild, off}) {
        AddRecorder(go);
    }
    off->SetActive(false);
    TakeJournal();

    root->SetActive(false);
    EXPECT_THAT(TakeJournal(), ElementsAre("Root:OnDisable", "Child:OnDisable", "Grandchild:OnDisable"));
    EXPECT_FALSE(grandchild->activeInHierarchy());
    EXPECT_TRUE(grandchild->activeSelf());
    root->SetActive(true);
    EXPECT_THAT(TakeJournal(), ElementsAre("Root:OnEnable", "Child:OnEnable", "Grandchild:OnEnable"));
    root->SetActive(true);  // no change, no moments
    EXPECT_THAT(TakeJournal(), IsEmpty());
}

// Board is enabled before the walk gets to its sibling Area, and at that point it adds a Cell
// under Area. The new object must be picked up exactly once: one Awake and one OnEnable, neither
// skipped nor repeated.
TEST_F(MomentTest, ObjectsMadeDuringAnAncestorsActivationAreActivatedInTheSameWalk) {
    GameObject* screen = Make("Screen");
    screen->SetActive(false);
    GameObject* board = Make("Board", screen);
    GameObject* area = Make("Area", screen);
    auto* builder = board->AddComponent<CellBuilder>();
    builder->area = area->transform();
    screen->SetActive(true);
    ASSERT_NE(builder->made, nullptr);
    EXPECT_TRUE(builder->made->activeInHierarchy());
    EXPECT_THAT(TakeJournal(), ElementsAre("Cell:Awake", "Cell:OnEnable"));
}

TEST_F(MomentTest, ReparentingUnderAnInactiveParentDisables) {
    GameObject* hidden = Make("Hidden");
    hidden->SetActive(false);
    GameObject* go = Make("Moving");
    AddRecorder(go);
    TakeJournal();
    // No SetActive call is made on the moving object. The change of parent alone alters its state
    // in the hierarchy, and that runs the moment; a null parent makes it a root again.
    go->transform()->SetParent(hidden->transform());
    EXPECT_THAT(TakeJournal(), ElementsAre("Moving:OnDisable"));
    go->transform()->SetParent(nullptr);
    EXPECT_THAT(TakeJournal(), ElementsAre("Moving:OnEnable"));
}

// Handlers are plain virtual functions, so the base's OnEnable does not run unless an override
// calls it. Awake is not overridden and is still inherited, hence "base:Create" in both lists.
TEST_F(MomentTest, SubclassReplacesAMomentOfItsBase) {
    Make("Plain")->AddComponent<ScreenBase>();
    EXPECT_THAT(TakeJournal(), ElementsAre("base:Create", "base:Open"));
    Make("Own")->AddComponent<OwnOpenScreen>();
    EXPECT_THAT(TakeJournal(), ElementsAre("base:Create", "own:Open"));
}

TEST_F(MomentTest, DestroyInAHandlerAndRecreateTheSameNameInTheSameFrame) {
    GameObject* old = Make("UIMain");
    AddRecorder(old)->tag = "old";
    auto* restarter = Make("Manager")->AddComponent<Restarter>();
    loop.Step(0.016);
    TakeJournal();

    loop.Step(0.016);  // frame 2: the handler destroys and re-creates
    // Destroy is deferred: the new object awakes inside the handler, and the old one gets its
    // OnDisable and OnDestroy after that, in the same step. The new object's Start waits for the
    // next frame.
    EXPECT_THAT(TakeJournal(),
                ElementsAre("UIMain:Awake", "UIMain:OnEnable", "old:OnDisable", "old:OnDestroy"));
    ASSERT_NE(restarter->made, nullptr);
    EXPECT_EQ(GameObject::Find("UIMain"), restarter->made);
    loop.Step(0.016);
    EXPECT_THAT(TakeJournal(), ElementsAre("new:Start"));
}

// Destroyed objects live on to the end of the frame, so Active still gets its pending Start before
// OnDisable and OnDestroy. Never had no Awake, so it has nothing to undo and stays silent.
TEST_F(MomentTest, DestroyRunsDisableThenDestroyAndNothingForNeverActiveObjects) {
    GameObject* active = Make("Active");
    AddRecorder(active);
    GameObject* never = Make("Never");
    never->SetActive(false);
    AddRecorder(never);
    TakeJournal();
    Object::Destroy(active);
    Object::Destroy(never);
    EXPECT_THAT(TakeJournal(), IsEmpty());
    loop.Step(0.016);
    EXPECT_THAT(TakeJournal(), ElementsAre("Active:Start", "Active:OnDisable", "Active:OnDestroy"));
}

// A pending Start is kept while the component is disabled, not lost. FixedUpdate appears because
// the two steps add up to 0.032 s, past one fixed step of 0.02; the first step alone was too
// short.
TEST_F(MomentTest, DisabledBeforeStartStartsWhenEnabledAgain) {
    Recorder* r = AddRecorder(Make("C"), true);
    r->SetEnabled(false);
    loop.Step(0.016);
    TakeJournal();
    r->SetEnabled(true);
    loop.Step(0.016);
    EXPECT_THAT(TakeJournal(),
                ElementsAre("C:OnEnable", "C:Start", "C:FixedUpdate", "C:Update", "C:LateUpdate"));
}

TEST_F(MomentTest, SceneLoadRunsAllStartsBeforeAnyUpdateAndHooksBeforeStart) {
    Scene::AddLoadedHook([] { Journal().push_back("hook"); });
    // Outside a frame the load happens at once. "built" precedes every Awake, so objects made by
    // the builder are held back until it returns, and components can rely on the finished scene in
    // Awake. No FixedUpdate is expected below, as 0.016 is less than 0.02.
    Scene::Load("Main", [] {
        GameObject* a = GameObject::Create("A");
        a->AddComponent<Recorder>();
        GameObject* b = GameObject::Create("B", a->transform());
        b->AddComponent<Recorder>();
        Journal().push_back("built");
    });
    EXPECT_THAT(TakeJournal(),
                ElementsAre("built", "A:Awake", "A:OnEnable", "B:Awake", "B:OnEnable", "hook"));
    loop.Step(0.016);
    EXPECT_THAT(TakeJournal(),
                ElementsAre("A:Start", "B:Start", "A:Update", "B:Update", "A:LateUpdate", "B:LateUpdate"));
}

TEST_F(MomentTest, SceneLoadRequestedInAFrameHappensAtItsEnd) {
    // The Ref turns false once its object is destroyed, so it can be tested after the load, when a
    // raw pointer would dangle.
    Ref<GameObject> old(Make("Old"));
    loop.Step(0.016);
    int id = FrameLoop::AddSystem(FramePoint::EarlyUpdate, [] {
        if (Time::frameCount() == 2) {
            Scene::Load("Next", [] { GameObject::Create("New"); });
        }
    });
    loop.Step(0.016);
    FrameLoop::RemoveSystem(id);
    EXPECT_FALSE(old);
    EXPECT_NE(Scene::Find("New"), nullptr);
}

TEST_F(MomentTest, FocusAndPauseReachActiveEnabledComponents) {
    AddRecorder(Make("On"));
    GameObject* hidden = Make("Hidden");
    AddRecorder(hidden);
    hidden->SetActive(false);
    Recorder* off = AddRecorder(Make("Off"));
    off->SetEnabled(false);
    loop.Step(0.016);
    TakeJournal();
    FrameLoop::SetApplicationFocus(false);
    FrameLoop::SetApplicationPause(true);
    // Hidden and Off get neither event, and the loop's own focus and pause state changes
    // regardless of who was told.
    EXPECT_THAT(TakeJournal(), ElementsAre("On:Focus(false)", "On:Pause(true)"));
    EXPECT_FALSE(FrameLoop::applicationFocused());
    EXPECT_TRUE(FrameLoop::applicationPaused());
}

// A platform event in the input step of a scene's first frame (or before it) must not reach a
// component whose Start has not run: it waits for every Start of the scene, then goes out in order.
TEST_F(MomentTest, FocusAndPauseWaitForTheStartsOfAFreshScene) {
    AddRecorder(Make("A"))->perFrame = false;
    FrameLoop::SetApplicationPause(true);  // between load and first frame
    EXPECT_TRUE(FrameLoop::applicationPaused());
    int id = FrameLoop::AddSystem(FramePoint::EarlyUpdate, [] {
        Journal().push_back("input");
        FrameLoop::SetApplicationFocus(false);
    });
    TakeJournal();
    loop.Step(0.016);
    FrameLoop::RemoveSystem(id);
    // The two events were raised at different times, one before the frame and one within it. Both
    // wait for A:Start and keep the order in which they were raised.
    EXPECT_THAT(TakeJournal(), ElementsAre("input", "A:Start", "A:Pause(true)", "A:Focus(false)"));

    // Once started, an event reaches it at once; a component made since waits for its own Start.
    AddRecorder(Make("B"))->perFrame = false;
    TakeJournal();
    FrameLoop::SetApplicationFocus(true);
    // A has started, yet it hears nothing while B's Start is pending. The event is held for both
    // and goes out after B:Start, A first.
    EXPECT_TRUE(TakeJournal().empty());
    loop.Step(0.016);
    EXPECT_THAT(TakeJournal(), ElementsAre("B:Start", "A:Focus(true)", "B:Focus(true)"));
}

// The throw is caught around the single handler: it leaves one log entry holding the exception's
// text, and Good still gets its Update in the same step.
TEST_F(MomentTest, AnExceptionInAMomentIsLoggedAndTheFrameGoesOn) {
    Make("Bad")->AddComponent<Thrower>();
    AddRecorder(Make("Good"), true);
    loop.Step(0.016);
    EXPECT_EQ(log.exceptions.size(), 1u);
    EXPECT_NE(log.exceptions[0].find("boom"), std::string::npos);
    EXPECT_THAT(TakeJournal(), ::testing::Contains("Good:Update"));
}

TEST_F(MomentTest, SystemsRunAtTheirPointsInOrder) {
    AddRecorder(Make("R"), true);
    loop.Step(0.0);
    TakeJournal();
    FrameLoop::AddSystem(FramePoint::Render, [] { Journal().push_back("render"); });
    FrameLoop::AddSystem(FramePoint::EndOfFrame, [] { Journal().push_back("end"); });
    // The last argument is the order within a point. The system with 2 is registered first and
    // still runs after the one with 1.
    FrameLoop::AddSystem(
        FramePoint::PostLateUpdate, [] { Journal().push_back("layout2"); }, 2);
    FrameLoop::AddSystem(
        FramePoint::PostLateUpdate, [] { Journal().push_back("layout1"); }, 1);
    FrameLoop::AddSystem(FramePoint::EarlyUpdate, [] { Journal().push_back("input"); });
    loop.Step(0.001);
    EXPECT_THAT(TakeJournal(),
                ElementsAre("input", "R:Update", "R:LateUpdate", "layout1", "layout2", "render", "end"));
}

TEST_F(MomentTest, TimeValuesFollowSteps) {
    loop.Step(0.5);
    Time::SetTimeScale(2.0f);
    loop.Step(0.25);
    EXPECT_EQ(Time::frameCount(), 2);
    // Scaled time is 0.5 * 1 + 0.25 * 2 = 1.0, while unscaled time is 0.5 + 0.25 = 0.75. The delta
    // values describe the last step alone: 0.5 scaled and 0.25 unscaled.
    EXPECT_DOUBLE_EQ(Time::time(), 1.0);
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), 0.75);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.5f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f);
    EXPECT_DOUBLE_EQ(Time::realtimeSinceStartup(), 0.75);
    Time::SetFixedDeltaTime(0.0f);  // refused
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);

    double now = 100.0;
    // The clock reads now by reference, so changing the variable moves time. Tick measures the
    // difference between two readings, which is why the first call only sets the starting point.
    loop.SetClock([&now] { return now; });
    loop.Tick();  // first tick: no measured time yet
    now += 0.125;
    loop.Tick();
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.125f);
}
