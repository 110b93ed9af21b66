// The add-coins, settings, no-ads and toast pop-ups.
#include "engine/ui/Toggle.h"
#include "game/screens/UIMain.h"
#include "game/screens/UITips.h"
#include "game/screens/UIVip.h"
#include "sdk/OnPayListener.h"
#include "shell/AudioManager.h"
#include "shell/UIName.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

using screenstest::ScreensTest;

class PopUpsTest : public ScreensTest {
protected:
    // The coin checks build on this 40: a watched advertisement adds 30 and gives 70, and a
    // missing one leaves 40.
    std::optional<PlayerData> InitialRecord() override {
        PlayerData record;
        record.CoinsNum = 40;
        return record;
    }
    // The 30 frames let the pop-up settle before a tap aims at one of its objects, because Tap
    // uses the position the object has at that moment. Returns null when no screen of that name is
    // registered; Tap reports that as a failure.
    UIBase* Open(const std::string& name) {
        Manager().OpenUI(name, nullptr, true);
        Frames(30);
        return Screen<UIBase>(name);
    }
    // Gives an empty string both when no toast is registered and when it is hidden, so comparing
    // with a message checks visibility and wording together.
    std::string Toast() {
        UIBase* toast = Screen<UIBase>(UIName::UITips);
        return toast != nullptr && toast->gameObject()->activeInHierarchy() ? TextAt(toast, "txtTips") : "";
    }
};

TEST_F(PopUpsTest, AWatchedAddCoinsAdvertisementGivesThirtyAndRefreshesTheBoard) {
    GoToBoard();
    Tap(Screen<UIMain>(UIName::UIMain), "coinBox/btnCoinsAdd");
    UIBase* add = Screen<UIBase>(UIName::UIAddCoins);
    Tap(add, "Content/BG/btnAd");

    EXPECT_EQ(Saved().CoinsNum, 70);
    EXPECT_EQ(TextAt(Screen<UIMain>(UIName::UIMain), "coinBox/txtCoinsNum"), "70");
    // at(0) throws when no call was recorded, which fails the test instead of reading past the
    // end.
    EXPECT_NE(SdkCalls("ShowRewardVideoAd").at(0).find("Add_coins"), std::string::npos);
    EXPECT_FALSE(Shown(UIName::UIAddCoins));
}

TEST_F(PopUpsTest, NoRewardedAdvertisementShowsAToastAndChangesNothing) {
    standin->Configure([](standin::StandinSettings& s) { s.rewardReady = false; });
    GoToBoard();
    UIBase* add = Open(UIName::UIAddCoins);
    Tap(add, "Content/BG/btnAd");

    EXPECT_EQ(Toast(), "No Ads!");
    EXPECT_EQ(Record().CoinsNum, 40);
    EXPECT_TRUE(Shown(UIName::UIAddCoins));
    Tap(add, "Content/BG/btnClose");
    EXPECT_FALSE(Shown(UIName::UIAddCoins));
}

TEST_F(PopUpsTest, SwitchesAreSavedAtOnceAndShownAgainFromTheRecord) {
    StartGame();
    UIBase* settings = Open(UIName::UISetting);
    EXPECT_EQ(TextAt(settings, "BG/btnAddCoins/txtCoins"), "40");
    EXPECT_EQ(TextAt(settings, "BG/btnADID/txtADID"), "ADID:00000000-0000-0000-0000-000000000000");
    // Captures `settings` by reference, so once the pop-up is reopened below, the same lambda
    // searches the newly returned screen.
    auto toggle = [&](const char* name) {
        return settings->transform()
            ->Find(std::string("BG/toggleImg/") + name)
            ->gameObject()
            ->GetComponent<engine::Toggle>();
    };
    EXPECT_TRUE(toggle("toggleSound")->isOn());

    Tap(settings, "BG/toggleImg/toggleSound");
    EXPECT_EQ(Saved().soundVolum, 0.0f);
    Tap(settings, "BG/toggleImg/toggleSound");
    // The file holds a volume and not a flag: off is 0 and on again is 0.7, not 1.
    EXPECT_EQ(Saved().soundVolum, 0.7f);
    Tap(settings, "BG/toggleImg/toggleMusic");
    EXPECT_EQ(Saved().musicVolum, 0.0f);
    EXPECT_EQ(AudioManager::Instance()->BgMusicVolume, 0.0f);
    Tap(settings, "BG/toggleImg/toggleVibration");
    EXPECT_FALSE(Saved().isVibrate);

    // Left without its close button (another screen hides it): the switches are saved already.
    Manager().CloseAllUI();
    Frames(2);
    settings = Open(UIName::UISetting);
    EXPECT_TRUE(toggle("toggleSound")->isOn());
    EXPECT_FALSE(toggle("toggleMusic")->isOn());
    EXPECT_FALSE(toggle("toggleVibration")->isOn());
    EXPECT_EQ(Record().soundVolum, 0.7f) << "showing the switches changes no setting";

    Tap(settings, "BG/btnClose");
    EXPECT_FALSE(Shown(UIName::UISetting));
}

TEST_F(PopUpsTest, TheAdvertisingIdIsCopied) {
    StartGame();
    UIBase* settings = Open(UIName::UISetting);
    Tap(settings, "BG/btnADID");
    EXPECT_EQ(engine::Application::systemCopyBuffer(), "00000000-0000-0000-0000-000000000000");
}

// The SDK's start answer came without an advertising id.
class NoAdidTest : public PopUpsTest {
protected:
    void Configure(standin::StandinSettings& s) override { s.adid = std::string(); }
};

TEST_F(NoAdidTest, TheSettingsShowTheCaptionWithNothingAfterIt) {
    StartGame();
    UIBase* settings = Open(UIName::UISetting);
    EXPECT_EQ(TextAt(settings, "BG/btnADID/txtADID"), "ADID:");
}

TEST_F(PopUpsTest, BuyingNoAdsMakesTheRecordVipAtOnceAndTheNextBoardAsksForNoBanner) {
    GoToBoard();
    UIBase* vip = Open(UIName::UIVip);
    EXPECT_EQ(TextAt(vip, "BG/btnBuy/txtPrice"), "$3.99");
    Tap(vip, "BG/btnBuy");

    EXPECT_TRUE(Saved().isVip);
    EXPECT_EQ(CountCalls("ClearBanner"), 1);
    EXPECT_EQ(Toast(), "Topup Successfully");
    EXPECT_EQ(Screen<UIBase>(UIName::UIVip), nullptr) << "the pop-up is destroyed";
    const auto pay = SdkCalls("Pay");
    // Stops here unless there is exactly one call, so pay[0] below is valid.
    ASSERT_EQ(pay.size(), 1u);
    EXPECT_NE(pay[0].find("com.and.dunmarrow.iap1"), std::string::npos);

    // The first board may have asked for a banner before the purchase, so the count is compared
    // with this number and not with zero. Destroying the main screen keeps the next OpenUI from
    // reusing the old one.
    const int banners = CountCalls("CreateBanner");
    Manager().DestroyUI(UIName::UIMain);
    Manager().OpenUI(UIName::UIMain, nullptr, false);
    Frames(5);
    EXPECT_EQ(CountCalls("CreateBanner"), banners);
}

TEST_F(PopUpsTest, APaidReportForAnotherProductChangesNothing) {
    // The purchase has to fail so that the record is still not VIP and the pop-up still open when
    // the other product's report arrives.
    standin->Configure(
        [](standin::StandinSettings& s) { s.payOutcome = standin::StandinSettings::PayOutcome::Failed; });
    StartGame();
    UIBase* vip = Open(UIName::UIVip);
    Tap(vip, "BG/btnBuy");
    EXPECT_FALSE(Record().isVip) << "a failed purchase";

    // Calls the listener directly with a product id the button never asks for. Without SettleSdk
    // the checks could pass before the report had been handled.
    VerumoSDK::OnPayListener::instance()->onPayed("order-1", "com.and.other.iap");
    SettleSdk();
    EXPECT_FALSE(Record().isVip);
    EXPECT_TRUE(Shown(UIName::UIVip));
}

TEST_F(PopUpsTest, RestoreAsksForTheStoreProductAndSaysWhatHappened) {
    StartGame();
    UIBase* vip = Open(UIName::UIVip);
    Tap(vip, "BG/btnRestore");
    EXPECT_EQ(Toast(), "Nothing to restore");
    EXPECT_FALSE(Record().isVip);
    const auto asked = SdkCalls("GetPurchased");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("com.and.dunmarrow.iap1"), std::string::npos);

    // From here the store owns the product, so a second tap in the same open pop-up takes the
    // successful path.
    standin->Configure([](standin::StandinSettings& s) { s.owned = {"com.and.dunmarrow.iap1"}; });
    Tap(vip, "BG/btnRestore");
    EXPECT_EQ(Toast(), "Purchase restored");
    EXPECT_TRUE(Saved().isVip);
    EXPECT_EQ(CountCalls("ClearBanner"), 1);
    EXPECT_TRUE(Shown(UIName::UIVip)) << "the pop-up stays open";

    Tap(vip, "BG/btnClose");
    EXPECT_EQ(Screen<UIBase>(UIName::UIVip), nullptr);
    // Closing removed the screen from the manager, so the old pointer must not be used again.
    vip = Open(UIName::UIVip);
    EXPECT_EQ(TextAt(vip, "BG/btnBuy/txtPrice"), "$3.99");
}

TEST_F(PopUpsTest, ASecondToastReplacesTheFirstAndItHidesWhenItsRiseEnds) {
    StartGame();
    Manager().ShowTips("first", 1);
    Frames(30);
    Manager().ShowTips("second", 1);
    Frames(1);
    auto* toast = Screen<UITips>(UIName::UITips);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(Toast(), "second");
    EXPECT_EQ(toast->txtTips->color().a, 1.0f);
    EXPECT_EQ(toast->bg->color().a, 1.0f);
    // Below 5 rather than exactly 0 leaves room for the rise made in the one frame already run.
    EXPECT_LT(toast->txtTips->transform()->localPosition().y, 5.0f) << "starts again from the bottom";

    // This makes 56 frames since the second toast but 86 since the first, so full opacity here
    // shows that the timing started over.
    Frames(55);  // not yet a second: still fully shown
    EXPECT_EQ(Toast(), "second");
    EXPECT_EQ(toast->txtTips->color().a, 1.0f);
    Frames(70);  // the fade has ended with the rise
    EXPECT_FALSE(Shown(UIName::UITips));
}

}  // namespace
