// Level 1 played from the home screen through pointer events, as a person would.
#include <unistd.h>

#include <filesystem>

#include "game/screens/Autoplay.h"
#include "game/screens/UIMain.h"
#include "shell/UIName.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

class EndToEndTest : public screenstest::ScreensTest {
protected:
    void TearDown() override {
        // remove_all does not fail when the folder was never made, so this also works after a test
        // that stopped early.
        std::filesystem::remove_all(pictures);
        screenstest::ScreensTest::TearDown();
    }
    // The stand-in answers after a real delay, the way the phone's SDK does.
    void Configure(standin::StandinSettings& settings) override { settings.answerDelayMs = 30; }

    // The process id keeps test processes running at the same time from sharing, and deleting,
    // each other's folder.
    std::filesystem::path pictures =
        std::filesystem::temp_directory_path() / ("screens-e2e-" + std::to_string(::getpid()));
};

TEST_F(EndToEndTest, LevelOnePlayedThroughPointerEventsLeavesTheRecordAPlayerWould) {
    StartGame();
    // Calls made while the game starts are dropped, so the event list below begins with the entry
    // into level 1.
    standin->ClearCalls();

    // The 1 asks for a single board, and the pictures go to the given folder.
    engine::Status played = Autoplay::Run(*host, {1, pictures.string()});
    ASSERT_TRUE(played.ok()) << played.error();
    Frames(10);

    const PlayerData saved = Saved();
    EXPECT_EQ(saved.PassHighestLevel, 1);
    EXPECT_EQ(saved.UnlockHightestLevel, 2);
    EXPECT_EQ(saved.EnterHightestLevel, 2);  // the next board has reported its entry
    // The plain reward for one passed level is 10 coins, since the run takes the next button and
    // not the double one.
    EXPECT_EQ(saved.CoinsNum, 10);
    // The one interstitial shown raises the total to 1 and leaves the count of stages without
    // advertisements at 0.
    EXPECT_EQ(saved.SuccessiveNoAdsStages, 0);
    EXPECT_EQ(saved.ShowAdsTotalTimes, 1);
    EXPECT_FALSE(saved.IsFirstOpenSelectMode);
    // Comparing whole records catches a field that was changed in memory but not saved.
    EXPECT_EQ(saved, Record());

    // The order counts as well: level 1 is entered, then passed, and only then is level 2 entered.
    EXPECT_EQ(SdkCalls("Event"), (std::vector<std::string>{
                                     R"(Event "LEVEL" "1|0|1" "ENTER")",
                                     R"(Event "LEVEL" "1" "PASS")",
                                     R"(Event "LEVEL" "2|0|1" "ENTER")",
                                 }));
    EXPECT_EQ(CountCalls("ShowInterstitialAd"), 1);
    // An empty list has no front, so the test must stop here before the next line reads it.
    ASSERT_FALSE(SdkCalls("ShowInterstitialAd").empty());
    EXPECT_NE(SdkCalls("ShowInterstitialAd").front().find("Nothanks_Level_1"), std::string::npos);
    EXPECT_EQ(CountCalls("CreateBanner"), 2);  // one per board

    auto* next = Screen<UIMain>(UIName::UIMain);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(TextAt(next, "txtLevel"), "Level : 2");
    EXPECT_EQ(TextAt(next, "coinBox/txtCoinsNum"), "10");
    EXPECT_TRUE(std::filesystem::exists(pictures / "level-0001.png"));
}

}  // namespace
