// The home screen: the first-run event, the attribution answer and play.
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Scene.h"
#include "game/board/GameContent.h"
#include "game/screens/UIHome.h"
#include "game/screens/UIMain.h"
#include "shell/UIName.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

using screenstest::ScreensTest;

// A start-up record and what it must lead to. The expected name stands for the password too, as
// the two are set and checked together.
struct HomeCase {
    bool firstOpen;        // the record's IsFirstOpenSelectMode at start
    std::string userName;  // the record's login name at start
    // How often the first-run event must be sent: 1 on the first open, otherwise 0.
    int gameStartEvents;
    std::string userNameAfter;
};

std::ostream& operator<<(std::ostream& os, const HomeCase& c) {
    return os << (c.firstOpen ? "first open" : "later open") << ", user \"" << c.userName << "\"";
}

class HomeTest : public ScreensTest, public ::testing::WithParamInterface<HomeCase> {
protected:
    void Configure(standin::StandinSettings& s) override { s.adid = "ad-123"; }
    std::optional<PlayerData> InitialRecord() override {
        PlayerData record;
        record.isFirstLoading = false;
        record.IsFirstOpenSelectMode = GetParam().firstOpen;
        record.UserName = GetParam().userName;
        // Both login fields start with the same value, so an empty name always comes with an empty
        // password.
        record.Password = GetParam().userName;
        return record;
    }
};

TEST_P(HomeTest, SendsTheFirstRunEventOnceAndTakesTheAdvertisingIdAsLoginWhenThereIsNone) {
    const HomeCase c = GetParam();
    StartGame();

    int gameStart = 0;
    for (const std::string& call : SdkCalls("Event")) {
        // Other events may be sent during start-up, so the matching ones are counted instead of
        // comparing the whole list.
        gameStart += call == R"(Event "CUSTOM" "F_GameStart" "1")" ? 1 : 0;
    }
    EXPECT_EQ(gameStart, c.gameStartEvents);
    // The flag is down after start-up in every case, which is what keeps the event from being sent
    // on a later run.
    EXPECT_FALSE(Record().IsFirstOpenSelectMode);
    EXPECT_EQ(Saved().UserName, c.userNameAfter);
    EXPECT_EQ(Saved().Password, c.userNameAfter);

    // The screen is first found in the scene and then compared with the registered one; if the
    // home screen did not register itself, the second lookup would not give the same object.
    UIHome* home = engine::Scene::FindObjectOfType<UIHome>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(Screen<UIHome>(UIName::UIHome), home) << "registers itself";
    EXPECT_EQ(TextAt(home, "Bg/PlayBox/btnStart"), "play");
    EXPECT_EQ(TextAt(home, "Bg/txtVersion"), engine::Application::version());
    EXPECT_EQ(TextAt(home, "Bg/txtName"), "Tallowmere");
    EXPECT_FALSE(home->btnNoAds->gameObject()->activeSelf());
}

// The four rows cross first or later open with an empty or existing login. They show that the two
// rules are independent: a later open still fills in an empty login, and a first open keeps
// "player-7".
INSTANTIATE_TEST_SUITE_P(Records, HomeTest,
                         ::testing::Values(HomeCase{true, "", 1, "ad-123"}, HomeCase{false, "", 0, "ad-123"},
                                           HomeCase{true, "player-7", 1, "player-7"},
                                           HomeCase{false, "player-7", 0, "player-7"}));

// A player in the middle of the game: level 29 is passed and 30 is unlocked but not yet entered,
// so opening it must report an entry.
class PlayTest : public ScreensTest {
protected:
    std::optional<PlayerData> InitialRecord() override {
        PlayerData record;
        record.UnlockHightestLevel = 30;
        record.PassHighestLevel = 29;
        record.EnterHightestLevel = 29;
        return record;
    }
};

TEST_F(PlayTest, PlayOpensTheUnlockedLevelAndHidesTheHomeScreen) {
    GoToBoard();
    // Play goes to the unlocked level, 30, not to the last one passed.
    EXPECT_EQ(Manager().curLevel, 30);
    EXPECT_EQ(TextAt(Screen<UIMain>(UIName::UIMain), "txtLevel"), "Level : 30");
    // The argument true includes inactive objects in the search; the home screen is hidden by now
    // and would not be found without it.
    EXPECT_FALSE(engine::Scene::FindObjectOfType<UIHome>(true)->gameObject()->activeSelf());
    EXPECT_EQ(SdkCalls("Event").back(), R"(Event "LEVEL" "30|0|1" "ENTER")");
    EXPECT_EQ(Saved().EnterHightestLevel, 30);

    // A restart of the same level reports no second entry.
    Record().CoinsNum = 100;
    // The restart costs 100 coins, which is why the record was given that many just before. Had
    // the board reported another entry, that would be the last event instead of the reset.
    Tap(Screen<UIMain>(UIName::UIMain), "btnReStart");
    EXPECT_EQ(SdkCalls("Event").back(), R"(Event "CUSTOM" "reset_level_30" "1")");
}

// A player file whose fields lie out of range: start-up holds them within the limits with one
// error, and play opens a board that can be passed.
class SpoiledRecordTest : public ScreensTest {
protected:
    // SetUp reads this through the member, so a test can fill in spoiled and call SetUp again to
    // start from a different record.
    std::optional<PlayerData> InitialRecord() override { return spoiled; }
    PlayerData spoiled;
};

TEST_F(SpoiledRecordTest, PlayOpensAPlayableBoardWhateverTheFileHolds) {
    struct Case {
        const char* what;
        // These are doubles because the level fields can hold values no integer has, such as NaN.
        double unlocked, passed;
        double level;  // the board's level
    };
    // Each row gives the unlocked level, the passed level and the level expected on the board. -5
    // and NaN fall back to level 1. With 40 passed and 5 unlocked, the passed level wins and the
    // board is 40 + 1 = 41.
    const Case cases[] = {
        {"level -5", -5, 0, 1},
        {"NaN levels", std::nan(""), std::nan(""), 1},
        {"passed above unlocked", 5, 40, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture has already been set up with a default record, so it is taken down and set
        // up again for each case. The TearDown that GoogleTest runs at the end then matches the
        // last SetUp.
        TearDown();
        spoiled = PlayerData{};
        spoiled.UnlockHightestLevel = c.unlocked;
        spoiled.PassHighestLevel = c.passed;
        // A language out of range is added to every case; it must come back as 1.
        spoiled.curLanguage = 999;
        SetUp();
        std::vector<std::string> errors;
        // The hook goes in before GoToBoard, so that it catches errors logged while the game
        // starts and the board opens.
        const int hook = engine::Log::AddHook([&errors](const std::string& text, const std::string&,
                                                        engine::LogType type) {
            if (type == engine::LogType::Error) {
                errors.push_back(text);
            }
        });
        GoToBoard();
        EXPECT_EQ(Manager().curLevel, c.level);
        const auto* board = engine::Scene::FindObjectOfType<GameContent>();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->level(), c.level);
        EXPECT_TRUE(board->isBuilt());
        EXPECT_FALSE(board->list_pipe.empty());
        EXPECT_EQ(Record().curLanguage, 1);
        // Written back as it is used.
        EXPECT_EQ(Saved().UnlockHightestLevel, c.level);
        // Passing the board opens the next level.
        PassLevel();
        EXPECT_EQ(Record().UnlockHightestLevel, c.level + 1);
        // The hook refers to this pass's errors vector, so it has to come off before the vector
        // goes away.
        engine::Log::RemoveHook(hook);
        // Several fields are out of range at once, yet they must be reported together in one
        // error.
        ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
        // rfind with position 0 can match only at the start, so a result of 0 means the text
        // begins with this prefix.
        EXPECT_EQ(errors[0].rfind("PlayerData from the player file: ", 0), 0u) << errors[0];
    }
}

}  // namespace
