/*
 * Runs the screen manager on a small canvas and checks that its table of screens, the scene
 * objects and the order of the screens' hooks agree. Opening a name makes the screen from its
 * template or shows the registered one again, hiding keeps the entry, and destroying drops the
 * entry at once but the object only at the end of the frame, so tests step Frame() before they
 * expect it gone. Further tests reach the manager through application focus, network reachability,
 * the event bus and level passes. The fixture sets up process-wide state before the manager
 * starts, because start-up may read it.
 */
#include "shell/UIManager.h"

#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>

#include "engine/base/Application.h"
#include "engine/core/Scene.h"
#include "engine/java/InProcessJava.h"
#include "engine/ui/Button.h"
#include "sdk/QovSDK.h"
#include "sdk/standin/VerumoSdkStandin.h"
#include "shell/DataManager.h"
#include "shell/DataPath.h"
#include "shell/EventName.h"
#include "shell/Tool.h"
#include "shell/UICallBack.h"
#include "tests/shell/LogCapture.h"
#include "tests/shell/ScreenTestSupport.h"

namespace {

using shelltest::Journal;
using shelltest::TestScreen;

// A UIManager on a canvas root with a pop-up layer, an SDK stand-in that records calls, and a
// fresh player record; the manager's start-up has run.
class UIManagerScreensTest : public shelltest::ScreenTest {
protected:
    UIManagerScreensTest() {
        // With no delay and a single answering thread, WaitIdle returns quickly and answers cannot
        // overtake each other.
        standin::StandinSettings settings;
        settings.answerDelayMs = 0;
        settings.answerThreads = 1;
        standin = standin::VerumoSdkStandin::Create(settings, java);
        engine::JavaEnvironment::SetCurrent(java);
        engine::Application::SetInternetReachability(
            engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        // The file and the record in memory are reset together: either one left over could carry
        // levels from an earlier test into this one.
        std::filesystem::remove(DataPath::PlayerDataFilePath());
        DataManager::Instance() = DataManager();

        engine::GameObject* root = engine::GameObject::Create("Canvas");
        root->AddComponent<engine::RectTransform>();
        // This layer is the root's first child, so it takes sibling index 0 and screens opened
        // directly under the root count from 1.
        engine::GameObject* pop = engine::GameObject::Create("popUI", root->transform());
        pop->AddComponent<engine::RectTransform>();
        manager = root->AddComponent<UIManager>();
        // Has to be assigned before the frame below, in which the manager starts up.
        manager->popUI = pop->transform();
        Frame();  // start-up
        Journal().clear();
        // Waiting comes before clearing, or a call still under way from start-up could be recorded
        // afterwards and appear in a test's list.
        standin->WaitIdle();
        standin->ClearCalls();
    }
    ~UIManagerScreensTest() override {
        standin->WaitIdle();
        engine::JavaEnvironment::SetCurrent(nullptr);
        VerumoSDK::QovSDK::ClearCallBacks();
        engine::Application::ClearInternetReachability();
    }

    // Returns null for a name that is not in the table, and also when the entry is empty or is not
    // a TestScreen. It uses find because operator[] would add an entry and upset the tests that
    // count them.
    TestScreen* Screen(const std::string& name) {
        auto it = manager->uis.find(name);
        return it == manager->uis.end() ? nullptr : dynamic_cast<TestScreen*>(it->second.get());
    }
    // The SDK events sent since the fixture was made, as "method value...".
    std::vector<std::string> SdkCalls() {
        std::vector<std::string> out;
        for (const standin::CallRecord& call : standin->calls()) {
            std::string line = call.method;
            for (const engine::JavaValue& arg : call.args) {
                line += " " + arg.ToString();
            }
            out.push_back(line);
        }
        return out;
    }

    std::shared_ptr<engine::InProcessJava> java = std::make_shared<engine::InProcessJava>();
    std::shared_ptr<standin::VerumoSdkStandin> standin;
    // The scene object owns the manager. Tests that destroy that object must not use this pointer
    // afterwards.
    UIManager* manager = nullptr;
};

TEST_F(UIManagerScreensTest, OpeningTwiceMakesOneScreenAndOnlyBringsItToTheFront) {
    manager->OpenUI("Plain", false);
    TestScreen* first = Screen("Plain");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name(), "Plain");
    EXPECT_EQ(first->transform()->parent(), manager->transform());
    manager->OpenUI("Popper", false);
    EXPECT_EQ(first->transform()->GetSiblingIndex(), 1);  // popUI, Plain, Popper
    manager->OpenUI("Plain", false);
    EXPECT_EQ(Screen("Plain"), first);
    // The last sibling is the one in front, so being brought forward means taking the highest
    // index.
    EXPECT_EQ(first->transform()->GetSiblingIndex(), manager->transform()->childCount() - 1);
    // The second opening of Plain adds no line: a screen that is already shown is moved but its
    // open hook does not run again.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"create Plain", "open Plain", "create Popper", "open Popper"}));
}

TEST_F(UIManagerScreensTest, AHiddenScreenOpensAgainWithoutBeingCreatedAgain) {
    manager->OpenUI("Popper", false);
    TestScreen* screen = Screen("Popper");
    screen->gameObject()->SetActive(false);
    Journal().clear();
    manager->OpenUI("Popper", false);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"open Popper"}));
    EXPECT_EQ(screen->Content->localScale(), (engine::Vector3{0, 0, 0}));  // the pop starts again
}

// The pop-up flag picks the parent only when the screen is made. Opening it later with false shows
// it again where it already is.
TEST_F(UIManagerScreensTest, PopUpsGoUnderThePopUpLayerAndKeepTheirParent) {
    manager->OpenUI("Plain", true);
    TestScreen* screen = Screen("Plain");
    EXPECT_EQ(screen->transform()->parent(), manager->popUI.get());
    screen->gameObject()->SetActive(false);
    manager->OpenUI("Plain", false);
    EXPECT_EQ(screen->transform()->parent(), manager->popUI.get());
}

// An inactive template does not run its creation step when instantiated, so the manager has to
// activate the copy itself.
TEST_F(UIManagerScreensTest, AScreenStoredInactiveIsCreatedWhenShown) {
    manager->OpenUI("HiddenScreen", false);
    EXPECT_TRUE(Screen("HiddenScreen")->gameObject()->activeSelf());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create HiddenScreen", "open HiddenScreen"}));
}

TEST_F(UIManagerScreensTest, AMissingOrScreenlessTemplateFailsAndLeavesTheTableAlone) {
    LogCapture log;
    EXPECT_THROW(manager->OpenUI("NoSuchScreen", false), std::runtime_error);
    // This template exists but carries no screen, so an object has already been made when the
    // failure is found. It must be removed again, which takes effect at the end of the frame.
    EXPECT_THROW(manager->OpenUI("NoScreen", false), std::runtime_error);
    EXPECT_TRUE(manager->uis.empty());
    Frame();
    EXPECT_EQ(manager->transform()->Find("NoScreen"), nullptr);  // the half-made object is gone
}

TEST_F(UIManagerScreensTest, DestroyAndReopenInOneFrameReplacesTheScreenAtOnce) {
    manager->OpenUI("UIMain", false);
    // A Ref turns empty once its object is destroyed, so it can be tested after the frame, where a
    // plain pointer would dangle.
    engine::Ref<TestScreen> old(Screen("UIMain"));
    Journal().clear();
    manager->DestroyUI("UIMain");
    EXPECT_FALSE(manager->GetUIIsOpened("UIMain"));
    manager->OpenUI("UIMain", false);
    TestScreen* fresh = Screen("UIMain");
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old.get());
    EXPECT_TRUE(old);  // gone only at the end of the frame
    Frame();
    EXPECT_FALSE(old);
    EXPECT_EQ(Screen("UIMain"), fresh);
    // The new screen is created and opened before the old one closes, because the old object is
    // torn down only at the end of the frame. State shared by two screens of one name must allow
    // for the old OnCloseUI running after the new OnOpenUI. The two close lines are the old
    // screen's disabling and its destruction.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"create UIMain", "open UIMain", "close UIMain", "close UIMain"}));
}

TEST_F(UIManagerScreensTest, AScreenDestroyedBehindTheTablesBackIsMadeAfresh) {
    manager->OpenUI("Plain", false);
    engine::Ref<TestScreen> old(Screen("Plain"));
    // The table still holds this screen, and the object lives until the end of the frame. OpenUI
    // has to see that it is already marked for destruction and must not show it again.
    engine::Object::Destroy(old->gameObject());
    manager->OpenUI("Plain", false);
    EXPECT_NE(Screen("Plain"), old.get());
    Frame();
    EXPECT_FALSE(old);
    // Finishing off the old object leaves the new entry under the same name in place.
    EXPECT_TRUE(manager->GetUIActive("Plain"));
}

TEST_F(UIManagerScreensTest, DestroyByScreenUsesTheObjectNameAsKey) {
    // Made outside the manager under a name it does not know: destroyed, table unchanged.
    manager->OpenUI("Plain", false);
    TestScreen* stray = MakeScreen("Stray");
    engine::Ref<TestScreen> strayRef(stray);
    manager->DestroyUI(stray);
    Frame();
    EXPECT_FALSE(strayRef);
    EXPECT_EQ(manager->uis.size(), 1u);
    // A registered one by its own pointer.
    engine::Ref<TestScreen> plain(Screen("Plain"));
    // The entry is found through the object's name, so a screen has to keep the name it was
    // registered under.
    manager->DestroyUI(plain.get());
    EXPECT_TRUE(manager->uis.empty());
    Frame();
    EXPECT_FALSE(plain);
    manager->DestroyUI(nullptr);
}

TEST_F(UIManagerScreensTest, CloseUIHidesOrDestroysAndIgnoresUnknownNames) {
    manager->OpenUI("Plain", false);
    manager->OpenUI("Popper", false);
    // The second argument decides what closing means: false hides the screen and keeps its entry,
    // true destroys it and drops the entry.
    manager->CloseUI("Plain", false);
    EXPECT_TRUE(manager->GetUIIsOpened("Plain"));
    EXPECT_FALSE(manager->GetUIActive("Plain"));
    EXPECT_TRUE(manager->GetUIActive("Popper"));
    manager->CloseUI("Popper", true);
    EXPECT_FALSE(manager->GetUIIsOpened("Popper"));
    manager->CloseUI("Nobody", true);
    manager->DestroyUI("Nobody");
    // UIMain was not opened in this test, so there is nothing to pause and the call has no effect.
    manager->PauseUIMain();
    // Only the hidden Plain is left, which also shows that asking for Nobody did not add an entry.
    EXPECT_EQ(manager->uis.size(), 1u);
}

TEST_F(UIManagerScreensTest, CloseAllHidesEveryScreenWithoutAnimationAndMayKeepOne) {
    manager->OpenUI("Plain", false);
    manager->OpenUI("Popper", true);
    Journal().clear();
    manager->CloseAllUIWithOut(Screen("Plain"));
    EXPECT_TRUE(manager->GetUIActive("Plain"));
    EXPECT_FALSE(manager->GetUIActive("Popper"));
    manager->CloseAllUI();
    EXPECT_FALSE(manager->GetUIActive("Plain"));
    // Popper appears once although CloseAllUI also covers it: it was already hidden, and hiding it
    // again does not run its hook. No frame was stepped, so both closings happened inside the
    // calls.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"close Popper", "close Plain"}));
    EXPECT_EQ(manager->uis.size(), 2u);
}

TEST_F(UIManagerScreensTest, TheOpenersCallbackRunsOnTheScreensButton) {
    int calls = 0;
    manager->OpenUI(
        "WithCallback", [&] { ++calls; }, false);
    Frame();  // the relay subscribes before its first frame
    engine::Button* button = Screen("WithCallback")->GetComponent<UICallBack>()->btnCallback.get();
    ASSERT_NE(button, nullptr);
    button->onClick().Invoke();
    EXPECT_EQ(calls, 1);
    // Without a callback the click does nothing.
    Screen("WithCallback")->GetComponent<UICallBack>()->callback = nullptr;
    // The button stays subscribed. The relay looks at its callback at the moment of the click, so
    // clearing the field is enough to silence it.
    button->onClick().Invoke();
    EXPECT_EQ(calls, 1);
}

// The missing relay costs only the callback: the screen is still opened and shown, and one error
// is logged.
TEST_F(UIManagerScreensTest, ACallbackForAScreenWithoutRelayIsDroppedWithAnError) {
    LogCapture log;
    manager->OpenUI(
        "Plain", [] {}, false);
    EXPECT_TRUE(manager->GetUIActive("Plain"));
    EXPECT_EQ(log.Count(engine::LogType::Error), 1);
}

TEST_F(UIManagerScreensTest, TheFirstToastMakesTheToastScreenAsAPopUp) {
    manager->ShowTips("No Ads!", 1);
    ASSERT_TRUE(manager->uiTips);
    EXPECT_EQ(manager->uiTips->transform()->parent(), manager->popUI.get());
    // The toast's own line comes last because the screen is opened first and given its text and
    // time afterwards.
    EXPECT_EQ(Journal().back(), "tips No Ads! 1.000000");
    UIBase* toast = manager->uiTips.get();
    // Hiding the toast checks that a later call reuses the same screen and makes it visible again.
    toast->gameObject()->SetActive(false);
    manager->ShowTips("Again", 2);
    EXPECT_EQ(manager->uiTips.get(), toast);
    EXPECT_TRUE(toast->gameObject()->activeSelf());
    EXPECT_EQ(Journal().back(), "tips Again 2.000000");
}

TEST_F(UIManagerScreensTest, NoNetworkPopUpGetsItsRetryAction) {
    bool retried = false;
    manager->OpenUINoNetwork([&] { retried = true; });
    auto* popUp = dynamic_cast<shelltest::TestNoNetwork*>(manager->uis.at("UINoNetwork").get());
    ASSERT_NE(popUp, nullptr);
    ASSERT_TRUE(popUp->callBack);
    popUp->callBack();
    EXPECT_TRUE(retried);

    // GetNoNetwork retries itself: offline it shows the pop-up again on every retry.
    popUp->gameObject()->SetActive(false);
    manager->GetNoNetwork();  // online: nothing
    EXPECT_FALSE(popUp->gameObject()->activeSelf());
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    manager->GetNoNetwork();
    EXPECT_TRUE(popUp->gameObject()->activeSelf());
    popUp->gameObject()->SetActive(false);
    // The callback is now the one GetNoNetwork installed, in place of the lambda from the start of
    // the test. It runs the check again, and since the network is still unreachable the hidden
    // pop-up returns.
    popUp->callBack();
    EXPECT_TRUE(popUp->gameObject()->activeSelf());
}

TEST_F(UIManagerScreensTest, RegainedFocusOfflineOpensTheNoNetworkPopUpEachTime) {
    struct Case {
        engine::NetworkReachability reach;
        bool opens;
    };
    // The offline case stands last because nothing in the loop closes the pop-up, and an online
    // case after it would still find it shown.
    const Case cases[] = {
        {engine::NetworkReachability::ReachableViaLocalAreaNetwork, false},
        {engine::NetworkReachability::ReachableViaCarrierDataNetwork, false},
        {engine::NetworkReachability::NotReachable, true},
    };
    for (const Case& c : cases) {
        engine::Application::SetInternetReachability(c.reach);
        EXPECT_EQ(UIManager::CheckNetWork(), !c.opens);
        // Focus is dropped first so that the next line is a real change from unfocused to focused.
        engine::FrameLoop::SetApplicationFocus(false);
        engine::FrameLoop::SetApplicationFocus(true);
        EXPECT_EQ(manager->GetUIActive("UINoNetwork"), c.opens);
    }
    // Hidden by hand, since a pop-up that is still visible could not show that a later focus opens
    // it again.
    manager->uis.at("UINoNetwork")->gameObject()->SetActive(false);
    engine::FrameLoop::SetApplicationFocus(false);
    EXPECT_FALSE(manager->GetUIActive("UINoNetwork"));  // losing focus does nothing
    engine::FrameLoop::SetApplicationFocus(true);
    EXPECT_TRUE(manager->GetUIActive("UINoNetwork"));
}

// With the mode screen registered, regained focus offline hides every screen, shows the mode
// screen again and puts the no-network pop-up above it; each time, also over later pop-ups.
TEST_F(UIManagerScreensTest, RegainedFocusOfflineShowsTheModeScreenAgainUnderTheNoNetworkPopUp) {
    manager->OpenUI("Plain", false);
    TestScreen* mode = MakeScreen("UISelectMode");
    mode->transform()->SetParent(manager->popUI.get(), false);
    // Entered in the table by hand and not yet activated, so its creation line appears in the
    // journal only when the manager first shows it.
    manager->uis["UISelectMode"] = mode;
    Journal().clear();
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);

    engine::FrameLoop::SetApplicationFocus(false);
    engine::FrameLoop::SetApplicationFocus(true);
    Frame();  // the mode screen was just made: the focus waits for its Start
    EXPECT_FALSE(manager->GetUIActive("Plain"));
    EXPECT_TRUE(manager->GetUIActive("UISelectMode"));
    ASSERT_TRUE(manager->GetUIActive("UINoNetwork"));
    engine::Transform* layer = manager->popUI.get();
    EXPECT_EQ(manager->uis.at("UINoNetwork")->transform()->GetSiblingIndex(), layer->childCount() - 1);
    // The order carries the rule: first everything is hidden, then the mode screen is shown, then
    // the pop-up. Hiding after showing would take the new screens away as well.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"close Plain", "create UISelectMode", "open UISelectMode",
                                                   "create UINoNetwork", "open UINoNetwork"}));

    // Popper now lies above the no-network pop-up in the same layer, at index 2 against 1, so the
    // next focus has to hide it and move the pop-up to the end again.
    manager->OpenUI("Popper", true);
    engine::FrameLoop::SetApplicationFocus(false);
    engine::FrameLoop::SetApplicationFocus(true);
    Frame();
    EXPECT_TRUE(manager->GetUIActive("UINoNetwork"));
    EXPECT_FALSE(manager->GetUIActive("Popper"));
    EXPECT_EQ(manager->uis.at("UINoNetwork")->transform()->GetSiblingIndex(), layer->childCount() - 1);
}

// A screen that destroys itself through the manager as soon as it is shown.
class VanishingScreen : public TestScreen {
public:
    // This runs inside the manager's own show call. When that call goes on, the table entry is
    // already gone while the object still lives until the end of the frame. The object must bear
    // the name it is registered under, since DestroyUI goes by that name.
    void OnOpenUI() override {
        TestScreen::OnOpenUI();
        UIManager::Instance().DestroyUI(this);
    }
};

// The toast and the no-network pop-up may vanish while they are being shown: the manager reports
// it and goes on, and the name can be made afresh later.
TEST_F(UIManagerScreensTest, AToastOrNoNetworkScreenThatVanishesWhileShownIsReported) {
    struct Case {
        std::string name;
        std::function<void(UIManager&)> show;
    };
    const Case cases[] = {
        {"UITips", [](UIManager& m) { m.ShowTips("No Ads!", 1); }},
        {"UINoNetwork", [](UIManager& m) { m.OpenUINoNetwork([] {}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* screen = MakeScreen<VanishingScreen>(c.name);
        screen->transform()->SetParent(manager->popUI.get(), false);
        // Registering the screen beforehand makes the first show activate this object and not a
        // copy of the template.
        manager->uis[c.name] = screen;
        LogCapture log;
        c.show(*manager);
        EXPECT_EQ(log.Count(engine::LogType::Error), 1);
        EXPECT_FALSE(manager->GetUIIsOpened(c.name));
        // Ends the frame so that the vanished object is really gone before the name is used again.
        Frame();
        c.show(*manager);  // made afresh from its template
        EXPECT_TRUE(manager->GetUIActive(c.name));
    }
    EXPECT_EQ(Journal().back(), "open UINoNetwork");
}

// The pump runs first; the one-second counter advances by the frame time and wraps, except in a
// frame whose pump failed.
TEST_F(UIManagerScreensTest, EachFramePumpsTheBusThenAdvancesTheSecondCounter) {
    // The fixture's start-up frame may already have moved the counter, so the steps below need a
    // known start.
    manager->timeCD = 0;
    struct Step {
        double seconds;
        bool failingItem;
        float timeCD;
    };
    // The third step stays at 0.6 because its queued work throws before the counter is reached.
    // The fifth goes from 0.9 to 1.2 and wraps to 0.2: the part beyond one second is kept and not
    // reset to zero.
    const Step steps[] = {
        {0.3, false, 0.3f}, {0.3, false, 0.6f}, {0.3, true, 0.6f}, {0.3, false, 0.9f}, {0.3, false, 0.2f},
    };
    int ran = 0;
    for (const Step& s : steps) {
        // Dispatch only queues the work, which runs inside Frame. The flag is copied for each
        // item, while the count is shared by reference.
        EventManager::Dispatch([&ran, fail = s.failingItem] {
            ++ran;
            if (fail) {
                throw std::runtime_error("queued work failed");
            }
        });
        LogCapture log;
        Frame(s.seconds);
        EXPECT_NEAR(manager->timeCD, s.timeCD, 1e-4f) << ran;
        // The exception is logged and does not escape from Frame, so the following steps still
        // run.
        EXPECT_EQ(log.Count(engine::LogType::Exception), s.failingItem ? 1 : 0) << ran;
    }
    // The failing item is counted too, since it adds to the count before it throws.
    EXPECT_EQ(ran, 5);
}

TEST_F(UIManagerScreensTest, ALevelPassOnTheHighestLevelAdvancesSavesTwiceAndOpensThePopUp) {
    PlayerData& record = DataManager::Instance().playerData;
    // Level 7 is unlocked and 6 is the last one passed, so this pass is on the frontier and moves
    // both numbers up by one.
    record.UnlockHightestLevel = 7;
    record.PassHighestLevel = 6;
    manager->OpenUI("UIMain", false);
    int stops = 0;
    EventManager::AddEvent(EventName::StopTipAni, [&] { ++stops; });
    LogCapture log;
    const std::string file = DataPath::PlayerDataFilePath();
    // Counts saves by the ordinary log lines that name the player file, so it depends on each save
    // writing one such line. Each match adds 1 as a converted bool.
    auto saves = [&] {
        int n = 0;
        for (const auto& e : log.entries()) {
            n += e.text.find(file) != std::string::npos && e.type == engine::LogType::Log;
        }
        return n;
    };

    // The second argument is the delay in seconds before the pop-up opens. The record, the saves,
    // the event and the pausing of UIMain do not wait for it.
    manager->GetImgCorrect({0, 0, 0}, 1);
    EXPECT_EQ(manager->curLevel, 7);
    EXPECT_EQ(record.PassHighestLevel, 7);
    EXPECT_EQ(record.UnlockHightestLevel, 8);
    EXPECT_EQ(saves(), 2);
    EXPECT_EQ(stops, 1);
    // The main screen stops taking pointer input at once, which covers the second until the pop-up
    // appears.
    EXPECT_FALSE(Screen("UIMain")->canvasGroup->blocksRaycasts());
    standin->WaitIdle();
    // The event names the level just passed, 7, and not the newly unlocked 8.
    EXPECT_EQ(SdkCalls(), (std::vector<std::string>{"Event \"LEVEL\" \"7\" \"PASS\""}));
    // Reading the file back shows that the advanced level reached the disk and not just the record
    // in memory.
    EXPECT_EQ(Tool::UniversalLoadDataByBF<PlayerData>(file)->UnlockHightestLevel, 8);

    // Two half-second frames make up the delay of 1 s: after the first the pop-up must still be
    // missing.
    Frame(0.5);
    EXPECT_FALSE(manager->GetUIIsOpened("UILevelPass"));
    Frame(0.5);
    EXPECT_TRUE(manager->GetUIActive("UILevelPass"));
    EXPECT_EQ(Screen("UILevelPass")->transform()->parent(), manager->popUI.get());

    standin->ClearCalls();
    manager->GetImgCorrect({0, 0, 0}, 1);
    standin->WaitIdle();
    // The first pass unlocked level 8, so the second one is again on the frontier and reports 8.
    EXPECT_EQ(SdkCalls(), (std::vector<std::string>{"Event \"LEVEL\" \"8\" \"PASS\""}));
}

TEST_F(UIManagerScreensTest, ALevelPassBelowTheHighestLevelOnlySavesOnceAndStillOpensThePopUp) {
    PlayerData& record = DataManager::Instance().playerData;
    record.UnlockHightestLevel = 5;
    // Level 5 is both unlocked and already passed, so nothing moves up: the numbers stay at 5, one
    // save is made and no event is sent.
    record.PassHighestLevel = 5;
    LogCapture log;
    manager->GetImgCorrect({0, 0, 0}, 0.25f);
    int saves = 0;
    for (const auto& e : log.entries()) {
        saves += e.text.find(DataPath::PlayerDataFilePath()) != std::string::npos;
    }
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(record.UnlockHightestLevel, 5);
    EXPECT_EQ(manager->curLevel, 5);
    standin->WaitIdle();
    EXPECT_TRUE(SdkCalls().empty());
    // Here the delay passed in was 0.25 s, and the pop-up opens after just that, as it does for an
    // advancing pass.
    Frame(0.25);
    EXPECT_TRUE(manager->GetUIActive("UILevelPass"));
}

TEST_F(UIManagerScreensTest, TheLookupKeepsTheFirstManagerAndDestroysTheOthers) {
    // This lookup finds the fixture's manager, and adding a second one below does not change it.
    EXPECT_EQ(&UIManager::Instance(), manager);
    engine::GameObject* second = engine::GameObject::Create("Second");
    second->AddComponent<UIManager>();
    engine::Ref<engine::GameObject> secondRef(second);
    // Destroying the manager that was found empties the cached lookup, so the next call has to
    // search the scene.
    engine::Object::DestroyImmediate(manager->gameObject());
    engine::GameObject* third = engine::GameObject::Create("Third");
    third->AddComponent<UIManager>();
    engine::Ref<engine::GameObject> thirdRef(third);
    // The cache is empty now: the search finds the second (older) one and removes the third.
    EXPECT_EQ(&UIManager::Instance(), second->GetComponent<UIManager>());
    Frame();
    EXPECT_TRUE(secondRef);
    // The surplus manager loses its whole object, since the survivor lives on another one.
    EXPECT_FALSE(thirdRef);
    engine::Object::DestroyImmediate(second);
    // With no manager left the lookup throws. It neither makes a new one nor returns an empty
    // reference.
    EXPECT_THROW(UIManager::Instance(), std::runtime_error);
}

// A second manager on the survivor's own object is removed alone, so the survivor stays.
TEST_F(UIManagerScreensTest, ASecondManagerOnTheSameObjectIsRemovedWithoutItsObject) {
    // The fixture's manager must go first, or the lookup would return that one and never compare
    // the two made here.
    engine::Object::DestroyImmediate(manager->gameObject());
    engine::GameObject* root = engine::GameObject::Create("Canvas");
    root->AddComponent<engine::RectTransform>();
    // These references follow the components and not their shared object, so they can tell the
    // removed duplicate from the survivor beside it.
    engine::Ref<UIManager> first(root->AddComponent<UIManager>());
    engine::Ref<UIManager> duplicate(root->AddComponent<UIManager>());
    EXPECT_EQ(&UIManager::Instance(), first.get());
    Frame();
    EXPECT_TRUE(first);
    EXPECT_FALSE(duplicate);
    // The lookup gives the same manager after the duplicate is gone, so its removal did not clear
    // or replace the survivor.
    EXPECT_EQ(&UIManager::Instance(), first.get());
}

}  // namespace
