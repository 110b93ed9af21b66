/*
 * Takes single screens through creation, opening, closing and destruction on a simulated clock and
 * checks what each step leaves behind. A test makes a screen that is not yet active, sets its
 * animation kinds or fields, then activates it, which fills the defaults, starts the opening
 * animation and runs the open hook. Frame(seconds) then moves the tweens on, and the test reads
 * position, scale, alpha and the active flag. The hooks write to the shared Journal(), so a test
 * that cares only about later steps clears it first. Fields have to be set before activation,
 * because creation and opening read them there.
 */
#include "shell/UIBase.h"

#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "tests/shell/ScreenTestSupport.h"

namespace {

using engine::Vector3;
using shelltest::Journal;
using shelltest::TestScreen;

class UIBaseTest : public shelltest::ScreenTest {};

// Allows 0.001 per axis for the float rounding of interpolated values. A failure is reported at
// these lines and not at the caller, so loops that use it need a SCOPED_TRACE to show which case
// failed.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

TEST_F(UIBaseTest, CreationFillsTheDefaultsThenCallsOnCreateUI) {
    TestScreen* screen = MakeScreen("S");
    screen->gameObject()->SetActive(true);
    // With no Content assigned, the screen animates its own transform.
    EXPECT_EQ(screen->Content.get(), screen->transform());
    ASSERT_TRUE(screen->canvasGroup);
    EXPECT_EQ(screen->canvasGroup.get(), screen->GetComponent<engine::CanvasGroup>());
    // These are also the distances the move animations travel: the table further down starts
    // vertical moves 1920 away and horizontal ones 1080 away.
    EXPECT_EQ(screen->width, 1080);
    EXPECT_EQ(screen->height, 1920);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create S", "open S"}));
}

TEST_F(UIBaseTest, AnExistingCanvasGroupAndContentAreKept) {
    TestScreen* screen = MakeScreen("S");
    // Both the group and the content must be in place before SetActive, since activation fills in
    // whatever is still empty.
    auto* group = screen->gameObject()->AddComponent<engine::CanvasGroup>();
    engine::GameObject* content = engine::GameObject::Create("Content", screen->transform());
    screen->Content = content->transform();
    screen->gameObject()->SetActive(true);
    EXPECT_EQ(screen->canvasGroup.get(), group);
    // A count of one shows that the existing group was adopted and no second one was added beside
    // it.
    EXPECT_EQ(screen->GetComponents<engine::CanvasGroup>().size(), 1u);
    EXPECT_EQ(screen->Content.get(), content->transform());
}

// Each kind: the state set at once, and that the animation ends exactly at its duration.
TEST_F(UIBaseTest, OpenAnimationsStartAtOnceAndEndOnTime) {
    struct Case {
        UIOpenUIAniType kind;
        Vector3 startPosition;
        Vector3 startScale;
        float startAlpha;
        double duration;
    };
    // Vertical kinds are named for the direction of travel and horizontal ones for the side they
    // come from: MoveUpIn starts at y -1920 and rises to 0, while MoveLeftIn starts at x -1080 and
    // travels right.
    const Case cases[] = {
        {UIOpenUIAniType::PopIn, {0, 0, 0}, {0, 0, 0}, 1, 0.3},
        {UIOpenUIAniType::FadeIn, {0, 0, 0}, {1, 1, 1}, 0, 1.0},  // fixed 1 s, not AniTime
        {UIOpenUIAniType::MoveUpIn, {0, -1920, 0}, {1, 1, 1}, 1, 0.3},
        {UIOpenUIAniType::MoveDownIn, {0, 1920, 0}, {1, 1, 1}, 1, 0.3},
        {UIOpenUIAniType::MoveLeftIn, {-1080, 0, 0}, {1, 1, 1}, 1, 0.3},
        {UIOpenUIAniType::MoveRightIn, {1080, 0, 0}, {1, 1, 1}, 1, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Tweens left from an earlier case or test would otherwise go on running in the frames
        // stepped below.
        engine::Tween::KillAll();
        TestScreen* screen = MakeScreen("S");
        screen->uiOpenUIAniType = c.kind;
        screen->gameObject()->SetActive(true);
        engine::Transform* content = screen->Content.get();
        ExpectNear(content->localPosition(), c.startPosition);
        ExpectNear(content->localScale(), c.startScale);
        EXPECT_FLOAT_EQ(screen->canvasGroup->alpha(), c.startAlpha);

        // For a 0.3 s kind the steps are 0.15, 0.075 and 0.075, so the last one lands on the
        // duration itself.
        Frame(c.duration / 2);
        Frame(c.duration / 4);  // three quarters through: not there yet
        // One property away from rest is enough, because each kind in the table starts with just
        // one of position, scale and alpha changed.
        const bool moving = content->localPosition() != Vector3{0, 0, 0} ||
                            content->localScale() != Vector3::one() || screen->canvasGroup->alpha() != 1.0f;
        EXPECT_TRUE(moving);
        Frame(c.duration / 4);
        ExpectNear(content->localPosition(), {0, 0, 0});
        ExpectNear(content->localScale(), {1, 1, 1});
        EXPECT_FLOAT_EQ(screen->canvasGroup->alpha(), 1.0f);
        engine::Object::DestroyImmediate(screen->gameObject());
    }
}

TEST_F(UIBaseTest, OpenKindNoneAndUnknownKindsChangeNothing) {
    for (int kind : {0, 7, -1}) {
        TestScreen* screen = MakeScreen("S");
        screen->uiOpenUIAniType = static_cast<UIOpenUIAniType>(kind);
        // A position other than zero is needed here: an opening that reset the screen to the
        // origin would go unnoticed on a default one.
        screen->transform()->SetLocalPosition({5, 6, 0});
        screen->gameObject()->SetActive(true);
        EXPECT_EQ(screen->transform()->localPosition(), (Vector3{5, 6, 0})) << kind;
        EXPECT_EQ(engine::Tween::ActiveCount(), 0) << kind;
        engine::Object::DestroyImmediate(screen->gameObject());
    }
}

// No frame is stepped, so the hook has run while the scale is still 0. An OnOpenUI override
// therefore sees the animation's start values and not the finished layout.
TEST_F(UIBaseTest, OnOpenUIRunsRightAfterTheAnimationStartsNotAfterItEnds) {
    TestScreen* screen = MakeScreen("S");
    screen->uiOpenUIAniType = UIOpenUIAniType::PopIn;
    screen->gameObject()->SetActive(true);
    EXPECT_EQ(Journal().back(), "open S");
    EXPECT_EQ(screen->transform()->localScale(), (Vector3{0, 0, 0}));
}

TEST_F(UIBaseTest, CloseKindNoneHidesAndCallsBackBeforeReturning) {
    TestScreen* screen = MakeScreen("S");
    screen->gameObject()->SetActive(true);
    Journal().clear();
    // No Frame follows this call: without an animation, the hiding, OnCloseUI and the callback all
    // happen inside DoCloseUI.
    screen->DoCloseUI([] { Journal().push_back("callback"); });
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"close S", "callback"}));
}

// Each tween kind: shown until the tween ends, then hidden, reset for the next opening, and
// OnCloseUI before the callback.
TEST_F(UIBaseTest, CloseAnimationsHideAtTheEndAndResetTheScreen) {
    struct Case {
        UICloseUIAniType kind;
        Vector3 midwayDirection;  // the sign of the position change while moving
        double duration;
    };
    const Case cases[] = {
        {UICloseUIAniType::PopOut, {0, 0, 0}, 0.3},       {UICloseUIAniType::FadeOut, {0, 0, 0}, 1.0},
        {UICloseUIAniType::MoveUpOut, {0, 1, 0}, 0.3},    {UICloseUIAniType::MoveDownOut, {0, -1, 0}, 0.3},
        {UICloseUIAniType::MoveLeftOut, {-1, 0, 0}, 0.3}, {UICloseUIAniType::MoveRightOut, {1, 0, 0}, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        TestScreen* screen = MakeScreen("S");
        screen->uiCloseUIAniType = c.kind;
        screen->gameObject()->SetActive(true);
        Journal().clear();
        int calls = 0;
        // The callback refers to locals of this iteration, so the tween has to finish before the
        // loop body ends.
        screen->DoCloseUI([&] {
            ++calls;
            Journal().push_back("callback");
        });
        EXPECT_TRUE(screen->gameObject()->activeSelf());
        Frame(c.duration / 2);
        EXPECT_TRUE(screen->gameObject()->activeSelf());
        EXPECT_EQ(calls, 0);
        const Vector3 p = screen->transform()->localPosition();
        // Multiplying by the expected sign makes a correct move positive: x = -500 with direction
        // -1 gives 500. For PopOut and FadeOut the direction is zero, the sum is 0, and the check
        // still passes.
        EXPECT_GT(p.x * c.midwayDirection.x + p.y * c.midwayDirection.y, -1e-3f);
        if (c.kind == UICloseUIAniType::PopOut) {
            EXPECT_LT(screen->transform()->localScale().x, 1.0f);
        }
        if (c.kind == UICloseUIAniType::FadeOut) {
            EXPECT_LT(screen->canvasGroup->alpha(), 1.0f);
        }
        Frame(c.duration / 2);
        EXPECT_FALSE(screen->gameObject()->activeSelf());
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(Journal(), (std::vector<std::string>{"close S", "callback"}));
        // The comparison is exact because the next opening starts from these values, so no
        // remainder of the tween may stay.
        EXPECT_EQ(screen->transform()->localPosition(), (Vector3{0, 0, 0}));
        EXPECT_EQ(screen->transform()->localScale(), Vector3::one());
        EXPECT_FLOAT_EQ(screen->canvasGroup->alpha(), 1.0f);
        // One more second shows that a finished tween does not call back again.
        Frame(1);
        EXPECT_EQ(calls, 1);
        engine::Object::DestroyImmediate(screen->gameObject());
    }
}

TEST_F(UIBaseTest, MoveRightOutSlidesAScreenWidthAndComesBackForTheNextOpening) {
    TestScreen* screen = MakeScreen("S");
    screen->uiOpenUIAniType = UIOpenUIAniType::MoveLeftIn;
    screen->uiCloseUIAniType = UICloseUIAniType::MoveRightOut;
    screen->gameObject()->SetActive(true);
    EXPECT_EQ(screen->transform()->localPosition(), (Vector3{-1080, 0, 0}));
    Frame(0.3);
    EXPECT_EQ(screen->transform()->localPosition(), (Vector3{0, 0, 0}));
    screen->DoCloseUI();
    // At 0.29 of 0.3 s an even slide would be at 1044 of 1080, so the bound of 1000 leaves some
    // room.
    Frame(0.29);
    EXPECT_GT(screen->transform()->localPosition().x, 1000.0f);
    Frame(0.01);
    EXPECT_FALSE(screen->gameObject()->activeSelf());
    EXPECT_EQ(screen->transform()->localPosition(), (Vector3{0, 0, 0}));
    // Starting at -1080 again, and not at an offset from where the close ended, depends on the
    // reset made when the screen was hidden.
    screen->gameObject()->SetActive(true);
    EXPECT_EQ(screen->transform()->localPosition(), (Vector3{-1080, 0, 0}));
}

TEST_F(UIBaseTest, AnUnknownCloseKindLeavesTheScreenShownAndNeverCallsBack) {
    TestScreen* screen = MakeScreen("S");
    screen->uiCloseUIAniType = static_cast<UICloseUIAniType>(9);
    screen->gameObject()->SetActive(true);
    bool called = false;
    screen->DoCloseUI([&] { called = true; });
    // Two seconds is longer than the longest close animation, 1 s, so a late callback would have
    // shown up by now.
    Frame(2);
    EXPECT_TRUE(screen->gameObject()->activeSelf());
    EXPECT_FALSE(called);
}

TEST_F(UIBaseTest, CloseAnimationsWithoutTheirTargetDoNothing) {
    for (UICloseUIAniType kind : {UICloseUIAniType::PopOut, UICloseUIAniType::FadeOut}) {
        TestScreen* screen = MakeScreen("S");
        screen->uiCloseUIAniType = kind;
        screen->gameObject()->SetActive(true);
        // Cleared only after activation, which would have filled both in again. Whoever waits for
        // the callback of such a close gets none.
        screen->Content = nullptr;
        screen->canvasGroup = nullptr;
        bool called = false;
        screen->DoCloseUI([&] { called = true; });
        Frame(2);
        EXPECT_TRUE(screen->gameObject()->activeSelf());
        EXPECT_FALSE(called);
        engine::Object::DestroyImmediate(screen->gameObject());
    }
}

// Destroying a shown screen first disables it and then destroys it, which gives two calls. The
// hidden one had its first call before the journal was cleared, so only destruction is left.
// OnCloseUI overrides must therefore bear being called more than once.
TEST_F(UIBaseTest, OnCloseUIRunsPerHidingAndOnceMoreAtDestruction) {
    TestScreen* shown = MakeScreen("Shown");
    shown->gameObject()->SetActive(true);
    TestScreen* hidden = MakeScreen("Hidden");
    hidden->gameObject()->SetActive(true);
    hidden->gameObject()->SetActive(false);
    Journal().clear();
    engine::Object::Destroy(shown->gameObject());
    engine::Object::Destroy(hidden->gameObject());
    Frame();
    auto count = [](const std::string& line) { return std::count(Journal().begin(), Journal().end(), line); };
    EXPECT_EQ(count("close Shown"), 2);
    EXPECT_EQ(count("close Hidden"), 1);
}

TEST_F(UIBaseTest, ASubclassMayReplaceTheActivationMoment) {
    auto* screen = MakeScreen<shelltest::ReplacingScreen>("R");
    screen->uiOpenUIAniType = UIOpenUIAniType::PopIn;
    screen->gameObject()->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"create R", "own enable R"}));
    // PopIn would have set the scale to 0. It is still one, so replacing the activation step drops
    // the animation along with the open hook, while creation still runs.
    EXPECT_EQ(screen->transform()->localScale(), Vector3::one());
}

TEST_F(UIBaseTest, PauseAndResumeSwitchPointerBlocking) {
    TestScreen* screen = MakeScreen("S");
    screen->gameObject()->SetActive(true);
    screen->OnPause();
    EXPECT_FALSE(screen->canvasGroup->blocksRaycasts());
    screen->OnResume();
    EXPECT_TRUE(screen->canvasGroup->blocksRaycasts());
    screen->canvasGroup = nullptr;
    screen->OnPause();  // no group: nothing to switch, no failure
}

TEST_F(UIBaseTest, TemplateFieldsAreRead) {
    engine::GameObject* go = engine::Object::Instantiate(std::string_view("Prefabs/UI/Popper"));
    ASSERT_NE(go, nullptr);
    auto* screen = go->GetComponent<TestScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->uiOpenUIAniType, UIOpenUIAniType::PopIn);
    EXPECT_EQ(screen->uiCloseUIAniType, UICloseUIAniType::FadeOut);
    EXPECT_FLOAT_EQ(screen->AniTime, 0.5f);
    EXPECT_EQ(screen->Content.get(), go->transform()->Find("Content"));
    // Nothing activates the object here: instantiating the template has already opened it. The
    // zero scale is on Content and not on the root, since PopIn works on the assigned content.
    EXPECT_EQ(go->transform()->Find("Content")->localScale(), (Vector3{0, 0, 0}));
}

}  // namespace
