// The level-pass pop-up: the VIP gate of its advertisements, the double reward, and one close
// per showing whatever the advertisements report.
#include "game/screens/UILevelPass.h"

#include <chrono>
#include <cstdint>
#include <limits>
#include <thread>

#include "game/screens/UIMain.h"
#include "sdk/OnIntersListener.h"
#include "sdk/OnRewardListener.h"
#include "shell/UIName.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

using screenstest::ScreensTest;

// What a player with or without VIP must see over one passed level and the move to the next.
struct VipCase {
    bool isVip;
    int banners;        // banner requests of the two boards
    int interstitials;  // shown on the next button
    double noAdsStages;
};

std::ostream& operator<<(std::ostream& os, const VipCase& c) {
    return os << (c.isVip ? "VIP" : "not VIP");
}

class VipGateTest : public ScreensTest, public ::testing::WithParamInterface<VipCase> {
protected:
    std::optional<PlayerData> InitialRecord() override {
        PlayerData record;
        // The rest of the record keeps its defaults, so the VIP flag is the one difference between
        // the two runs.
        record.isVip = GetParam().isVip;
        return record;
    }
};

TEST_P(VipGateTest, VipPlayersSeeNoBannerAndNoInterstitialAndStillGetTheirCoins) {
    const VipCase c = GetParam();
    GoToBoard();
    PassLevel();
    ASSERT_TRUE(Shown(UIName::UILevelPass));

    Tap(Screen<UILevelPass>(UIName::UILevelPass), "Content/BG/btnNext");

    // Two boards are opened, level 1 and level 2. Without VIP each requests a banner, giving 2;
    // with VIP there are none.
    EXPECT_EQ(CountCalls("CreateBanner"), c.banners);
    EXPECT_EQ(CountCalls("ShowInterstitialAd"), c.interstitials);
    // The count stays 0 in both rows: without VIP an interstitial was shown, and a VIP player's
    // stage is not counted as one without advertisements.
    EXPECT_EQ(Saved().SuccessiveNoAdsStages, c.noAdsStages);
    EXPECT_EQ(Saved().CoinsNum, 10);
    EXPECT_FALSE(Shown(UIName::UILevelPass));
    EXPECT_EQ(TextAt(Screen<UIMain>(UIName::UIMain), "txtLevel"), "Level : 2");
}

INSTANTIATE_TEST_SUITE_P(Vip, VipGateTest,
                         ::testing::Values(VipCase{false, 2, 1, 0}, VipCase{true, 0, 0, 0}));

class LevelPassTest : public ScreensTest {
protected:
    // Looks the pop-up up at each call, so a test does not hold a pointer across a close and a new
    // showing.
    UILevelPass* Pass() { return Screen<UILevelPass>(UIName::UILevelPass); }
    // How many boards have been made (each asks for a banner).
    int Boards() { return CountCalls("CreateBanner"); }
};

TEST_F(LevelPassTest, TwoCloseReportsForOneInterstitialCloseThePopUpOnce) {
    GoToBoard();
    PassLevel();
    Tap(Pass(), "Content/BG/btnNext");
    // The pop-up has to be finished with and the second board open before the extra report is
    // sent; otherwise that report could be taken for the first one.
    ASSERT_EQ(Boards(), 2);
    ASSERT_EQ(Record().CoinsNum, 10);

    // Calling the listener directly delivers a close that belongs to no showing. If it were acted
    // on, a third board would open and the coins would rise above 10.
    VerumoSDK::OnIntersListener::instance()->onClosed();  // the SDK reports the close again
    // The report must have time to take effect, or the checks below would pass simply because
    // nothing had happened yet.
    SettleSdk();
    Frames(10);

    EXPECT_EQ(Boards(), 2) << "no second board";
    EXPECT_EQ(Record().CoinsNum, 10);
    EXPECT_EQ(Saved().CoinsNum, 10);
    EXPECT_EQ(TextAt(Screen<UIMain>(UIName::UIMain), "txtLevel"), "Level : 2");
}

TEST_F(LevelPassTest, ASecondPressPaysNothingAndItsLateReportLeavesTheNextShowingAlone) {
    GoToBoard();
    PassLevel();
    // The method is called directly, with no frames run before the second call, so both presses
    // reach the same showing of the pop-up.
    Pass()->ShowIntAd();
    // The second press's interstitial reports its close only much later.
    standin->Configure([](standin::StandinSettings& s) { s.answerDelayMs = 800; });
    Pass()->ShowIntAd();
    // The first close report comes at once from the stand-in's thread, the second 800 ms later:
    // frames run until the first has closed the pop-up, however fast they are.
    for (int i = 0; i < 500 && Shown(UIName::UILevelPass); ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(Shown(UIName::UILevelPass));
    // Two presses, one payment: 10 coins, not 20.
    ASSERT_EQ(Record().CoinsNum, 10);

    PassLevel();  // level 2 passed; the late report comes while the pop-up is up again
    EXPECT_TRUE(Shown(UIName::UILevelPass));
    // The reward for level 2 is paid when its pop-up is left, so the count is still 10. A late
    // report applied to this showing would have paid it and opened a third board.
    EXPECT_EQ(Record().CoinsNum, 10);
    EXPECT_EQ(Boards(), 2);
    // Both presses did ask for an interstitial, so the single payment is not due to the second
    // press being ignored.
    EXPECT_EQ(CountCalls("ShowInterstitialAd"), 2);
}

TEST_F(LevelPassTest, DoubleWithAWatchedAdvertisementGivesThirtyCoinsSavedOnce) {
    GoToBoard();
    PassLevel();
    Tap(Pass(), "Content/BG/btnAd");

    // The double button pays 30 coins where the next button pays 10.
    EXPECT_EQ(Saved().CoinsNum, 30);
    EXPECT_EQ(Boards(), 2);
    // at(0) throws when no video was requested, which fails the test instead of reading past an
    // empty list.
    EXPECT_NE(SdkCalls("ShowRewardVideoAd").at(0).find("Double_Level_1"), std::string::npos);

    // Sent straight to the listener after the pop-up has closed. It must not pay again or open
    // another board.
    VerumoSDK::OnRewardListener::instance()->onReward(0.01);  // a second reward report
    SettleSdk();
    EXPECT_EQ(Record().CoinsNum, 30);
    EXPECT_EQ(Boards(), 2);
}

TEST_F(LevelPassTest, AnAdvertisementClosedWithoutRewardLeavesThePopUpUp) {
    standin->Configure([](standin::StandinSettings& s) {
        s.rewardOutcome = standin::StandinSettings::RewardOutcome::Close;
    });
    GoToBoard();
    PassLevel();
    Tap(Pass(), "Content/BG/btnAd");

    EXPECT_TRUE(Shown(UIName::UILevelPass));
    // Nothing is paid and no new board opens, so the player can still choose either button.
    EXPECT_EQ(Record().CoinsNum, 0);
    EXPECT_EQ(Boards(), 1);
}

// Twelve levels in: the placement keys carry the level that was passed.
class LevelTwelveTest : public LevelPassTest {
protected:
    std::optional<PlayerData> InitialRecord() override {
        PlayerData record;
        record.UnlockHightestLevel = 12;
        record.PassHighestLevel = 11;
        // Level 12 already counts as entered, so the record stands exactly at the level about to
        // be played.
        record.EnterHightestLevel = 12;
        return record;
    }
};

TEST_F(LevelTwelveTest, NextUsesTheKeyOfThePassedLevelAndOpensTheFollowingOne) {
    GoToBoard();
    PassLevel();
    Tap(Pass(), "Content/BG/btnNext");

    const auto shown = SdkCalls("ShowInterstitialAd");
    ASSERT_EQ(shown.size(), 1u);
    // The quotes are part of the search so that the whole key must match. Without them, a longer
    // key such as one for level 120 would be accepted too.
    EXPECT_NE(shown[0].find("\"Nothanks_Level_12\""), std::string::npos) << shown[0];
    // The manager has already moved on to 13 here, while the key above still carries 12, the level
    // that was passed.
    EXPECT_DOUBLE_EQ(Manager().curLevel, 13);
    EXPECT_EQ(TextAt(Screen<UIMain>(UIName::UIMain), "txtLevel"), "Level : 13");
}

TEST_F(LevelTwelveTest, DoubleUsesTheKeyOfThePassedLevel) {
    GoToBoard();
    PassLevel();
    Tap(Pass(), "Content/BG/btnAd");

    const auto shown = SdkCalls("ShowRewardVideoAd");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("\"Double_Level_12\""), std::string::npos) << shown[0];
    EXPECT_EQ(TextAt(Screen<UIMain>(UIName::UIMain), "txtLevel"), "Level : 13");
}

// A record a few coins short of the counter's limit: passing pays up to the limit and no further,
// with or without the double reward.
class RichRecordTest : public LevelPassTest, public ::testing::WithParamInterface<const char*> {
protected:
    std::optional<PlayerData> InitialRecord() override {
        PlayerData record;
        // Five below the limit, so that both rewards overshoot: 2147483642 + 10 would be
        // 2147483652, which a 32-bit counter cannot hold. It must stop at 2147483647.
        record.CoinsNum = std::numeric_limits<std::int32_t>::max() - 5;
        return record;
    }
};

// The saved count is checked as well, since the limit has to hold in the file and not just in
// memory.
TEST_P(RichRecordTest, CoinsStopAtTheLimit) {
    GoToBoard();
    PassLevel();
    Tap(Pass(), GetParam());
    EXPECT_EQ(Record().CoinsNum, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Saved().CoinsNum, std::numeric_limits<std::int32_t>::max());
}

// The parameter is the button's path: next for the plain reward and ad for the double one.
INSTANTIATE_TEST_SUITE_P(Buttons, RichRecordTest, ::testing::Values("Content/BG/btnNext", "Content/BG/btnAd"));

// A press on the pop-up while no advertisement is ready, with or without a network.
struct NotReadyCase {
    const char* button;
    bool online;
    // Also tells whether the level-pass pop-up stays up, since it remains exactly when the network
    // is asked for.
    bool noNetworkShown;
    int coins;
};

class NotReadyTest : public ScreensTest, public ::testing::WithParamInterface<NotReadyCase> {
protected:
    void Configure(standin::StandinSettings& s) override {
        // Neither kind of advertisement is ready, so both buttons take the path without one.
        s.interstitialReady = false;
        s.rewardReady = false;
    }
};

TEST_P(NotReadyTest, OnlineGoesOnWithTenCoinsOfflineAsksForTheNetwork) {
    const NotReadyCase c = GetParam();
    GoToBoard();
    PassLevel();
    if (!c.online) {
        // The network is cut after the level is passed, so the game starts and the board opens
        // online and just the press meets the lost connection.
        engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    }
    Tap(Screen<UILevelPass>(UIName::UILevelPass), c.button);

    EXPECT_EQ(Shown(UIName::UINoNetwork), c.noNetworkShown);
    EXPECT_EQ(Record().CoinsNum, c.coins);
    // Online, the pop-up closes and the game goes on; offline, it stays up together with the
    // network pop-up, and nothing is paid.
    EXPECT_EQ(Shown(UIName::UILevelPass), c.noNetworkShown);
    if (!c.online) {
        UIBase* noNetwork = Screen<UIBase>(UIName::UINoNetwork);
        Tap(noNetwork, "BG/btnTryAgain");  // still offline: stays, nothing paid
        EXPECT_TRUE(Shown(UIName::UINoNetwork));
        EXPECT_EQ(Record().CoinsNum, 0);

        // Mobile data is enough: any reachable state lets the retry through.
        engine::Application::SetInternetReachability(
            engine::NetworkReachability::ReachableViaCarrierDataNetwork);
        Tap(noNetwork, "BG/btnTryAgain");
        EXPECT_FALSE(Shown(UIName::UINoNetwork));
        EXPECT_FALSE(Shown(UIName::UILevelPass));
        // The retry pays 10 coins after either button. As no video was watched, the ad button does
        // not bring the double reward.
        EXPECT_EQ(Saved().CoinsNum, 10);
        EXPECT_EQ(TextAt(Screen<UIMain>(UIName::UIMain), "txtLevel"), "Level : 2");
    }
}

// The rows cross both buttons with both network states. The outcome depends on the network alone:
// 10 coins online, and 0 offline until the retry.
INSTANTIATE_TEST_SUITE_P(NoAdvertisement, NotReadyTest,
                         ::testing::Values(NotReadyCase{"Content/BG/btnNext", true, false, 10},
                                           NotReadyCase{"Content/BG/btnAd", true, false, 10},
                                           NotReadyCase{"Content/BG/btnNext", false, true, 0},
                                           NotReadyCase{"Content/BG/btnAd", false, true, 0}));

}  // namespace
