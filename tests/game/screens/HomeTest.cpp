// The home screen: the first-run event, the attribution answer and play.
#include "engine/core/Scene.h"
#include "game/screens/UIHome.h"
#include "game/screens/UIMain.h"
#include "shell/UIName.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

using screenstest::ScreensTest;

struct HomeCase {
    bool firstOpen;        // the record's IsFirstOpenSelectMode at start
    std::string userName;  // the record's login name at start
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
        record.Password = GetParam().userName;
        return record;
    }
};

TEST_P(HomeTest, SendsTheFirstRunEventOnceAndTakesTheAdvertisingIdAsLoginWhenThereIsNone) {
    const HomeCase c = GetParam();
    StartGame();

    int gameStart = 0;
    for (const std::string& call : SdkCalls("Event")) {
        gameStart += call == R"(Event "CUSTOM" "F_GameStart" "1")" ? 1 : 0;
    }
    EXPECT_EQ(gameStart, c.gameStartEvents);
    EXPECT_FALSE(Record().IsFirstOpenSelectMode);
    EXPECT_EQ(Saved().UserName, c.userNameAfter);
    EXPECT_EQ(Saved().Password, c.userNameAfter);

    UIHome* home = engine::Scene::FindObjectOfType<UIHome>();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(Screen<UIHome>(UIName::UIHome), home) << "registers itself";
    EXPECT_EQ(TextAt(home, "Bg/PlayBox/btnStart"), "play");
    EXPECT_EQ(TextAt(home, "Bg/txtVersion"), engine::Application::version());
    EXPECT_EQ(TextAt(home, "Bg/txtName"), "Tallowmere");
    EXPECT_FALSE(home->btnNoAds->gameObject()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Records, HomeTest,
                         ::testing::Values(HomeCase{true, "", 1, "ad-123"}, HomeCase{false, "", 0, "ad-123"},
                                           HomeCase{true, "player-7", 1, "player-7"},
                                           HomeCase{false, "player-7", 0, "player-7"}));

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
    EXPECT_EQ(Manager().curLevel, 30);
    EXPECT_EQ(TextAt(Screen<UIMain>(UIName::UIMain), "txtLevel"), "Level : 30");
    EXPECT_FALSE(engine::Scene::FindObjectOfType<UIHome>(true)->gameObject()->activeSelf());
    EXPECT_EQ(SdkCalls("Event").back(), R"(Event "LEVEL" "30|0|1" "ENTER")");
    EXPECT_EQ(Saved().EnterHightestLevel, 30);

    // A restart of the same level reports no second entry.
    Record().CoinsNum = 100;
    Tap(Screen<UIMain>(UIName::UIMain), "btnReStart");
    EXPECT_EQ(SdkCalls("Event").back(), R"(Event "CUSTOM" "reset_level_30" "1")");
}

}  // namespace
