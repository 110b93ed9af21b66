// The rating prompt: when the level-pass pop-up opens it, and what a rating does.
#include "engine/ui/InputField.h"
#include "game/screens/UIRate.h"
#include "shell/UIName.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

using screenstest::ScreensTest;

// Passes a level on the board and follows the rating prompt from the condition that opens it to
// what a submitted rating sends. The first fixture runs a table of cases, each setting the install
// source and player record before start-up, and checks whether the prompt is up. The second
// fixture begins with the prompt open, then taps stars, OK and the feedback box and reads the
// outcome from the recorded SDK calls and the saved record.
struct RatingCase {
    double level;  // the level passed
    bool isOrganic;
    bool isAppReviewed;
    bool asked;
};

// GoogleTest prints the parameter of a failing case through this operator; without it the struct
// would appear as raw bytes. RatingCase{5, true, false, false} prints as "level 5 organic".
std::ostream& operator<<(std::ostream& os, const RatingCase& c) {
    return os << "level " << c.level << (c.isOrganic ? " organic" : " paid")
              << (c.isAppReviewed ? " reviewed" : "");
}

class RatingGateTest : public ScreensTest, public ::testing::WithParamInterface<RatingCase> {
protected:
    void Configure(standin::StandinSettings& s) override {
        s.isOrganic = GetParam().isOrganic;
        s.network = "Google Ads";
    }
    std::optional<PlayerData> InitialRecord() override {
        PlayerData record;
        // Places the player just before the pass: for level 5, the unlocked and entered levels are
        // 5 and the highest passed is 4.
        record.UnlockHightestLevel = GetParam().level;
        record.PassHighestLevel = GetParam().level - 1;
        record.EnterHightestLevel = GetParam().level;
        record.isAppReviewed = GetParam().isAppReviewed;
        return record;
    }
};

TEST_P(RatingGateTest, PaidInstallsAreAskedFromLevelFiveUntilTheyRate) {
    const RatingCase c = GetParam();
    GoToBoard();
    PassLevel();
    // Without this stop, a pass that never happened would look like "not asked" and let those
    // cases succeed for the wrong reason.
    ASSERT_TRUE(Shown(UIName::UILevelPass));
    EXPECT_EQ(Shown(UIName::UIRate), c.asked);
}

// Levels 4 and 5 fix the lower limit, the next two cases show that each flag blocks the prompt on
// its own at level 5, and 12 shows that the limit is not a single level.
INSTANTIATE_TEST_SUITE_P(
    Gate, RatingGateTest,
    ::testing::Values(RatingCase{4, false, false, false}, RatingCase{5, false, false, true},
                      RatingCase{5, true, false, false}, RatingCase{5, false, true, false},
                      RatingCase{12, false, false, true}, RatingCase{12, true, true, false}));

// A paid install on level 8 that has not rated yet, with the prompt up.
class RatePopUpTest : public ScreensTest {
protected:
    void Configure(standin::StandinSettings& s) override {
        s.isOrganic = false;
        // The uneven spaces are deliberate: the five-star test expects this name to be sent as
        // "googleads".
        s.network = " Google  Ads ";
    }
    std::optional<PlayerData> InitialRecord() override {
        PlayerData record;
        record.UnlockHightestLevel = 8;
        record.PassHighestLevel = 7;
        record.EnterHightestLevel = 8;
        return record;
    }
    void SetUp() override {
        ScreensTest::SetUp();
        GoToBoard();
        PassLevel();
        rate = Screen<UIRate>(UIName::UIRate);
        ASSERT_NE(rate, nullptr);
        // Drops the calls made by start-up and the level pass, so the tests count events from
        // zero.
        standin->ClearCalls();
    }
    std::vector<bool> Lit() {
        std::vector<bool> lit;
        for (const auto& image : rate->imgStars) {
            lit.push_back(image->gameObject()->activeSelf());
        }
        return lit;
    }
    bool OkEnabled() { return rate->btnOk->interactable(); }

    // Not owned here. Once OK has destroyed the prompt this pointer is stale, so look the screen
    // up by name instead.
    UIRate* rate = nullptr;
};

TEST_F(RatePopUpTest, StarsLightUpToTheTappedOneAndOkNeedsOne) {
    EXPECT_EQ(Lit(), (std::vector<bool>{false, false, false, false, false}));
    EXPECT_FALSE(OkEnabled());
    Tap(rate, "BG/btnOk");  // not interactable: nothing happens
    EXPECT_TRUE(Shown(UIName::UIRate));
    EXPECT_EQ(CountCalls("Event"), 0);

    Tap(rate, "BG/trsBtnStarsGrid/Star3");
    EXPECT_EQ(Lit(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_TRUE(OkEnabled());
    // Going from three stars down to one must also put out stars 2 and 3.
    Tap(rate, "BG/trsBtnStarsGrid/Star1");
    EXPECT_EQ(Lit(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(rate->num, 1);
}

TEST_F(RatePopUpTest, FiveStarsAskForTheStoreReview) {
    Tap(rate, "BG/trsBtnStarsGrid/Star5");
    Tap(rate, "BG/btnOk");

    // Comparing the whole list fixes the order as well: the rating with its level first, then the
    // five-star event with the network.
    EXPECT_EQ(SdkCalls("Event"), (std::vector<std::string>{R"(Event "CUSTOM" "rate_L8" "5")",
                                                           R"(Event "CUSTOM" "RateFiveStar" "googleads")"}));
    EXPECT_EQ(CountCalls("GGAppReview"), 1);
    EXPECT_FALSE(Shown(UIName::UIFeedback));
    EXPECT_TRUE(Saved().isAppReviewed);
    EXPECT_EQ(Screen<UIRate>(UIName::UIRate), nullptr) << "the prompt is destroyed";
}

TEST_F(RatePopUpTest, FewerStarsOpenTheFeedbackBoxWhoseTextIsSent) {
    Tap(rate, "BG/trsBtnStarsGrid/Star2");
    Tap(rate, "BG/btnOk");

    EXPECT_EQ(SdkCalls("Event"), std::vector<std::string>{R"(Event "CUSTOM" "rate_L8" "2")"});
    EXPECT_EQ(CountCalls("GGAppReview"), 0);
    EXPECT_TRUE(Saved().isAppReviewed);
    ASSERT_TRUE(Shown(UIName::UIFeedback));

    // This pointer serves all three showings, which relies on the feedback box being hidden on
    // close and not destroyed.
    UIBase* feedback = Screen<UIBase>(UIName::UIFeedback);
    EXPECT_EQ(TextAt(feedback, "BG/txtTitle"), "comment");
    Tap(feedback, "BG/btnSubmit");  // an empty box is sent too
    EXPECT_EQ(SdkCalls("Event").back(), R"(Event "CUSTOM" "Feedback" "")");
    EXPECT_FALSE(Shown(UIName::UIFeedback));

    Manager().OpenUI(UIName::UIFeedback, nullptr, true);
    Frames(30);
    auto* input =
        feedback->transform()->Find("BG/inputComment")->gameObject()->GetComponent<engine::InputField>();
    input->SetText("too hard");
    Tap(feedback, "BG/btnSubmit");
    EXPECT_EQ(SdkCalls("Event").back(), R"(Event "CUSTOM" "Feedback" "too hard")");

    Manager().OpenUI(UIName::UIFeedback, nullptr, true);
    Frames(30);
    EXPECT_EQ(input->text(), "") << "each showing starts empty";
    Tap(feedback, "BG/btnClose");
    // The three are the rating and the two submitted comments.
    EXPECT_EQ(CountCalls("Event"), 3) << "closing sends nothing";
}

}  // namespace
