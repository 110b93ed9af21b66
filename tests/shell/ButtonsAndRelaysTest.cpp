/*
 * Checks the small interface components that turn pointer, submit, toggle and animation events
 * into callbacks, sounds or visible states. Tests build a component on a fresh object or from a
 * saved template, send it events by direct calls and then look at counters, recorded names or
 * active flags. Where time matters, as for click intervals, the pressed state, the end of a clip
 * or the coin's frames, they step the frame loop by chosen amounts. The audio manager and the
 * click filter are reached through static access, so they are set up inside the tests that need
 * them.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "shell/AniCoin.h"
#include "shell/AnimatorEvent.h"
#include "shell/AudioManager.h"
#include "shell/QovButton.h"
#include "shell/UGUIEventListener.h"
#include "shell/UniversalButton.h"
#include "shell/UniversalToggle.h"
#include "tests/shell/ScreenTestSupport.h"

namespace {

// Records the states the button shows.
class RecordingButton : public QovButton {
public:
    std::vector<SelectionState> shown;

protected:
    // Records the state before handing it on, so the list holds each transition in call order
    // while the button still behaves as usual.
    void DoStateTransition(SelectionState state, bool instant) override {
        shown.push_back(state);
        QovButton::DoStateTransition(state, instant);
    }
};

class ButtonsTest : public shelltest::ScreenTest {
protected:
    template <class T>
    T* Make(const std::string& name) {
        // The object is active from the start, so a component that needs its fields filled before
        // it wakes has to be built by hand on an inactive object instead, as the toggle and coin
        // tests do.
        engine::GameObject* go = engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        return go->AddComponent<T>();
    }
    // Runs frames until `seconds` of time have passed since start-up.
    void RunTo(double seconds) {
        // The last frame is cut short to end on the target: 0.12 s from zero takes frames of 0.05,
        // 0.05 and 0.02. The small tolerance keeps a rounding remainder from causing one more tiny
        // frame, and a target already passed runs none.
        while (engine::Time::realtimeSinceStartup() + 1e-9 < seconds) {
            Frame(std::min(0.05, seconds - engine::Time::realtimeSinceStartup()));
        }
    }
};

TEST_F(ButtonsTest, QovButtonDropsClicksInsideTheInterval) {
    auto* button = Make<QovButton>("B");
    button->重复触碰间隔 = 0.5f;
    int fired = 0;
    button->onClick().AddListener([&] { ++fired; });
    struct Case {
        double at;
        int firedAfter;
    };
    // The press at 0.9 comes 0.3 s after the one that fired and is dropped. The press at 1.2 fires
    // because the interval counts from the last press that fired, 0.6 s before; counted from the
    // dropped press it would be only 0.3 s.
    for (const Case& c : {Case{0.6, 1}, Case{0.9, 1}, Case{1.2, 2}}) {
        RunTo(c.at);
        button->Press();
        EXPECT_EQ(fired, c.firedAfter) << c.at;
    }
}

// With only one press allowed, nothing fires after the first press, also after the interval.
// A first press that comes before the interval has passed since start-up is taken without firing.
class OnlyOnceTest : public ButtonsTest, public ::testing::WithParamInterface<std::pair<double, int>> {};

TEST_P(OnlyOnceTest, QovButtonWithOnlyOnceNeverFiresAgain) {
    const auto [firstPressAt, firedAfterFirst] = GetParam();
    auto* button = Make<QovButton>("B");
    button->只能触碰一次 = true;
    button->重复触碰间隔 = 0.5f;
    int fired = 0;
    button->onClick().AddListener([&] { ++fired; });
    RunTo(firstPressAt);
    button->Press();
    EXPECT_EQ(fired, firedAfterFirst);
    // Two seconds are well past the 0.5 s interval, so only the single-press setting can hold this
    // press back.
    RunTo(firstPressAt + 2);
    button->Press();
    EXPECT_EQ(fired, firedAfterFirst);
}

INSTANTIATE_TEST_SUITE_P(FirstPress, OnlyOnceTest,
                         ::testing::Values(std::make_pair(0.6, 1), std::make_pair(0.2, 0)));

TEST_F(ButtonsTest, QovButtonIgnoresOtherPointerButtonsAndUnusableStates) {
    auto* button = Make<RecordingButton>("B");
    int fired = 0;
    button->onClick().AddListener([&] { ++fired; });
    engine::PointerEventData right;
    right.button = engine::PointerEventData::InputButton::Right;
    button->OnPointerClick(right);
    EXPECT_EQ(fired, 0);
    // The button is left at its default, which counts as the left one.
    engine::PointerEventData left;
    button->OnPointerClick(left);
    EXPECT_EQ(fired, 1);

    button->shown.clear();
    button->SetInteractable(false);
    // Changing whether the button is interactable can itself cause a transition, so the list is
    // emptied again afterwards. What it holds later can then only come from the submit.
    button->shown.clear();
    engine::BaseEventData submit;
    button->OnSubmit(submit);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(button->shown.empty());
    button->SetInteractable(true);
    // The second unusable state: the button is interactable again, but its object is inactive.
    // Submit and click must both do nothing.
    button->gameObject()->SetActive(false);
    button->shown.clear();
    button->OnSubmit(submit);
    button->OnPointerClick(left);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(button->shown.empty());
}

TEST_F(ButtonsTest, QovButtonSubmitShowsThePressedStateForTheFadeDuration) {
    auto* button = Make<RecordingButton>("B");
    int fired = 0;
    button->onClick().AddListener([&] { ++fired; });
    Frame();
    // Drops the states shown while the button came up, so the first entry is the one caused by the
    // submit.
    button->shown.clear();
    engine::BaseEventData submit;
    button->OnSubmit(submit);
    EXPECT_EQ(fired, 1);
    ASSERT_EQ(button->shown.size(), 1u);
    EXPECT_EQ(button->shown[0], engine::Selectable::SelectionState::Pressed);
    Frame(0.05);  // fade 0.1 s: still pressed
    EXPECT_EQ(button->shown.size(), 1u);
    // These two frames bring the time since the submit to 0.15 s, past the 0.1 s fade, and the
    // button must have left the pressed state by itself.
    Frame(0.05);
    Frame(0.05);
    ASSERT_GE(button->shown.size(), 2u);
    EXPECT_EQ(button->shown.back(), engine::Selectable::SelectionState::Normal);
}

// The button is given no reference to the manager and has to find it by itself. The sound must
// come out of source 1, the "Sound" child, which is why the two children are created in this
// order.
TEST_F(ButtonsTest, UniversalButtonPlaysTheClickSound) {
    engine::Audio::SetBackend(std::make_unique<engine::SilentAudioBackend>());
    engine::GameObject* audioObject = engine::GameObject::Create("AudioManager");
    // Kept inactive until the clip list is filled, so that the manager finds the clip when it is
    // set up.
    audioObject->SetActive(false);
    for (const char* name : {"BgMusic", "Sound"}) {
        engine::GameObject::Create(name, audioObject->transform())
            ->AddComponent<engine::AudioSource>()
            ->SetPlayOnAwake(false);
    }
    auto* audio = audioObject->AddComponent<AudioManager>();
    audio->audioList = {
        engine::AudioClip::FromSamples("UniversalBtnClick", std::vector<std::int16_t>(500), 1000, 1).value()};
    audioObject->SetActive(true);

    auto* button = Make<UniversalButton>("U");
    engine::PointerEventData click;
    button->OnPointerClick(click);
    engine::AudioSource* effects = audio->allAudioSource[1].get();
    EXPECT_TRUE(effects->isPlaying());
    EXPECT_EQ(effects->clip()->name(), "UniversalBtnClick");
}

TEST_F(ButtonsTest, UniversalToggleShowsTheGraphicOfItsState) {
    engine::GameObject* go = engine::GameObject::Create("T");
    go->AddComponent<engine::RectTransform>();
    // Inactive until both graphics are assigned, so the relay has them when it starts and can show
    // the off state without any change of the toggle.
    go->SetActive(false);
    auto* toggle = go->AddComponent<engine::Toggle>();
    toggle->SetIsOnWithoutNotify(false);
    auto* relay = go->AddComponent<UniversalToggle>();
    auto* on = engine::GameObject::Create("On", go->transform())->AddComponent<engine::Image>();
    auto* off = engine::GameObject::Create("Off", go->transform())->AddComponent<engine::Image>();
    relay->On = on;
    relay->Off = off;
    go->SetActive(true);
    Frame();
    EXPECT_FALSE(on->gameObject()->activeSelf());
    EXPECT_TRUE(off->gameObject()->activeSelf());
    toggle->SetIsOn(true);
    EXPECT_TRUE(on->gameObject()->activeSelf());
    EXPECT_FALSE(off->gameObject()->activeSelf());
    relay->Off = nullptr;  // either graphic may be missing
    toggle->SetIsOn(false);
    EXPECT_FALSE(on->gameObject()->activeSelf());
}

TEST_F(ButtonsTest, AClickFilterBlocksOnlyTheClickRelays) {
    engine::GameObject* go = engine::GameObject::Create("L");
    UGUIEventListener* listener = UGUIEventListener::Get(go);
    // The first call put the listener on the object; a further call must return that one and not
    // add a second.
    EXPECT_EQ(UGUIEventListener::Get(go), listener);
    std::vector<std::string> seen;
    auto note = [&](const char* what) {
        return [&seen, what](engine::PointerEventData&) { seen.push_back(what); };
    };
    listener->onClick = note("click");
    listener->onDown = note("down");
    listener->onUp = note("up");
    listener->onEnter = note("enter");
    listener->onExit = note("exit");
    listener->onStartDrag = note("begin");
    listener->onDrag = note("drag");
    listener->onEndDrag = note("end");
    // The filter is static and applies to every listener. Returning false holds back the click,
    // while the other seven relays still run in the order they are called.
    UGUIEventListener::ClickListenerHandle() = [](engine::PointerEventData&) { return false; };
    engine::PointerEventData e;
    listener->OnPointerClick(e);
    listener->OnPointerDown(e);
    listener->OnPointerUp(e);
    listener->OnPointerEnter(e);
    listener->OnPointerExit(e);
    listener->OnBeginDrag(e);
    listener->OnDrag(e);
    listener->OnEndDrag(e);
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "enter", "exit", "begin", "drag", "end"}));
    UGUIEventListener::ClickListenerHandle() = [](engine::PointerEventData&) { return true; };
    listener->OnPointerClick(e);
    EXPECT_EQ(seen.back(), "click");
    // Must be cleared before the test ends, or the filter would stay in force for later tests in
    // the same process.
    UGUIEventListener::ClickListenerHandle() = nullptr;
    listener->SetEventNil();
    listener->OnPointerClick(e);  // no delegate: nothing
    // Seven relays from the first round and one click that the filter let through make eight; the
    // last click adds none.
    EXPECT_EQ(seen.size(), 8u);
}

TEST_F(ButtonsTest, AnimatorEventCallsWhatIsSet) {
    auto* relay = Make<AnimatorEvent>("A");
    relay->EndOfGuessing();  // nothing set: nothing happens
    std::vector<std::string> seen;
    // The two forms of SetData fill separate slots, so the second call does not replace the first.
    // EndOfGuessing passes the stored flag to the first callback and then calls the second.
    relay->SetData([&](bool right) { seen.push_back(right ? "right" : "wrong"); }, true);
    relay->SetData([&] { seen.push_back("done"); });
    relay->EndOfGuessing();
    EXPECT_EQ(seen, (std::vector<std::string>{"right", "done"}));
}

// The relay as screens use it: the end event of its object's clip, saved in the template, calls it.
TEST_F(ButtonsTest, AnimatorEventIsCalledByTheEndEventOfItsObjectsClip) {
    engine::GameObject* go = engine::Object::Instantiate("Prefabs/Effects/GuessMark");
    ASSERT_NE(go, nullptr);
    auto* relay = go->GetComponent<AnimatorEvent>();
    ASSERT_NE(relay, nullptr);
    std::vector<std::string> seen;
    relay->SetData([&](bool right) { seen.push_back(right ? "right" : "wrong"); }, false);
    relay->SetData([&] { seen.push_back("done"); });
    // A frame of 1/64 s is exact in binary, so the sum has no rounding error. After 47 frames
    // 0.734 s have passed, and the 48th lands exactly on 0.75 s.
    for (int i = 0; i < 47; ++i) {
        Frame(1.0 / 64);
    }
    EXPECT_TRUE(seen.empty()) << "the event lies at the clip's end, 0.75 s";
    Frame(1.0 / 64);
    EXPECT_EQ(seen, (std::vector<std::string>{"wrong", "done"}));
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 1.0f);
    for (int i = 0; i < 64; ++i) {
        Frame(1.0 / 64);
    }
    EXPECT_EQ(seen.size(), 2u) << "once per playback";
}

// Each 0.1 s moves on by one sprite, and after "9" comes "1" again. The atlas is not set here, so
// the component has to get it itself.
TEST_F(ButtonsTest, AniCoinCyclesNineFramesAndGoesOnAfterAPause) {
    engine::GameObject* go = engine::GameObject::Create("Coin");
    go->AddComponent<engine::RectTransform>();
    go->SetActive(false);
    auto* coin = go->AddComponent<AniCoin>();
    coin->imgCoin = go->AddComponent<engine::Image>();
    go->SetActive(true);
    ASSERT_NE(coin->spriteAtlas, nullptr);
    auto shown = [&] { return coin->imgCoin->sprite() ? coin->imgCoin->sprite()->name() : std::string(); };
    EXPECT_EQ(shown(), "1");
    std::vector<std::string> frames;
    for (int i = 0; i < 10; ++i) {
        Frame(0.1);
        frames.push_back(shown());
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"2", "3", "4", "5", "6", "7", "8", "9", "1", "2"}));
    Frame(0.1);
    Frame(0.1);
    EXPECT_EQ(shown(), "4");
    // The 0.5 s spent inactive do not count. On waking, the coin at once shows the sprite after
    // "4"; it neither starts over at "1" nor skips five sprites.
    go->SetActive(false);
    Frame(0.5);
    go->SetActive(true);
    EXPECT_EQ(shown(), "5");
}

}  // namespace
