// Restart, hint and skip cost 100 coins; with fewer each opens the add-coins pop-up instead.
#include "game/screens/UIMain.h"
#include "shell/UIName.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

// One press of a paid button with a given purse. goesAhead tells whether the action is carried out
// and paid for, or refused with the add-coins pop-up.
struct CoinsCase {
    const char* button;  // child path on the in-game screen
    int coins;
    bool goesAhead;
};

// Lets GoogleTest print a failing parameter as readable text instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const CoinsCase& c) {
    return os << c.button << " with " << c.coins << " coins";
}

class CoinsGateTest : public screenstest::ScreensTest, public ::testing::WithParamInterface<CoinsCase> {
protected:
    std::optional<PlayerData> InitialRecord() override {
        PlayerData record;
        record.CoinsNum = GetParam().coins;
        return record;
    }
};

TEST_P(CoinsGateTest, PaysTheHundredOrOpensTheAddCoinsPopUp) {
    const CoinsCase c = GetParam();
    GoToBoard();
    // After the tap this pointer is only compared, never followed, because the board it points to
    // may have been replaced.
    UIMain* before = Screen<UIMain>(UIName::UIMain);
    // Opening the board reports events of its own. Dropping them here lets the exact event lists
    // below hold just what the tap causes.
    standin->ClearCalls();

    Tap(before, c.button);

    // With 100 coins nothing is left, with 250 there are 150, and a refused press at 99 keeps all
    // 99.
    const int left = c.goesAhead ? c.coins - 100 : c.coins;
    // The live record and the saved one are both checked, so a payment that is not written back
    // fails.
    EXPECT_EQ(Record().CoinsNum, left);
    EXPECT_EQ(Saved().CoinsNum, left);
    EXPECT_EQ(Shown(UIName::UIAddCoins), !c.goesAhead);
    UIMain* after = Screen<UIMain>(UIName::UIMain);
    ASSERT_NE(after, nullptr);
    if (!c.goesAhead) {
        EXPECT_EQ(after, before) << "a refused action keeps the board";
        EXPECT_EQ(CountCalls("Event"), 0);
        return;
    }
    // The fresh or kept board must show the new balance, not the one it opened with.
    EXPECT_EQ(TextAt(after, "coinBox/txtCoinsNum"), std::to_string(left));
    const std::string button = c.button;
    if (button == "btnReStart") {
        EXPECT_NE(after, before) << "a restart builds a fresh board";
        EXPECT_EQ(SdkCalls("Event"), std::vector<std::string>{R"(Event "CUSTOM" "reset_level_1" "1")"});
        EXPECT_EQ(TextAt(after, "txtLevel"), "Level : 1");
    } else if (button == "btnTips") {
        EXPECT_EQ(after, before);
        EXPECT_TRUE(Shown(UIName::UIGameTips));
    } else {
        // Skipping counts as passing: level 1 is reported as passed before level 2 is reported as
        // entered, the next level is unlocked, and a new board is built for it.
        EXPECT_NE(after, before);
        EXPECT_EQ(Record().PassHighestLevel, 1);
        EXPECT_EQ(Saved().UnlockHightestLevel, 2);
        EXPECT_EQ(SdkCalls("Event"), (std::vector<std::string>{R"(Event "LEVEL" "1" "PASS")",
                                                               R"(Event "LEVEL" "2|0|1" "ENTER")"}));
        EXPECT_EQ(TextAt(after, "txtLevel"), "Level : 2");
    }
}

// 99 and 100 sit on either side of the price for each button. 0 covers an empty purse, and 250 a
// payment that leaves coins over.
INSTANTIATE_TEST_SUITE_P(Actions, CoinsGateTest,
                         ::testing::Values(CoinsCase{"btnReStart", 99, false},
                                           CoinsCase{"btnReStart", 100, true},
                                           CoinsCase{"btnTips", 99, false}, CoinsCase{"btnTips", 100, true},
                                           CoinsCase{"btnSkip", 99, false}, CoinsCase{"btnSkip", 100, true},
                                           CoinsCase{"btnSkip", 0, false},
                                           CoinsCase{"btnReStart", 250, true}));

}  // namespace
