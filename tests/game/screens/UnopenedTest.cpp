// The pop-ups nothing opens, opened by name; and the price table.
#include "game/screens/PricingTable.h"
#include "game/screens/UIImgTxtTips.h"
#include "game/screens/UIInterstitialAdsTip.h"
#include "game/screens/UIViewTips.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

using screenstest::ScreensTest;

// Starts the game with a VIP record, so the view-tips pop-up shows its VIP texts.
class UnopenedTest : public ScreensTest {
protected:
    // The 30 lies above the 25 those texts ask for. That gap is what the view-tips test needs:
    // below 25, the shown cost could not be told apart from the one behind the buttons.
    std::optional<PlayerData> InitialRecord() override {
        PlayerData record;
        record.isVip = true;
        record.brainPower = 30;
        return record;
    }
};

TEST_F(UnopenedTest, ViewTipsDecidesItsButtonsByTheOldCostThenShowsTheVipCost) {
    StartGame();
    Manager().OpenUI("UIViewTips", nullptr, true);
    Frames(30);
    auto* tips = Screen<UIViewTips>("UIViewTips");
    ASSERT_NE(tips, nullptr);
    // The 30 in the record would pay the 25 shown below, yet the view button is hidden and the ad
    // and shop buttons are offered: the buttons are not chosen by the 25.
    EXPECT_FALSE(tips->btnViewTips->gameObject()->activeSelf());
    EXPECT_TRUE(tips->btnAd->gameObject()->activeSelf());
    EXPECT_TRUE(tips->btnShop->gameObject()->activeSelf());
    EXPECT_EQ(TextAt(tips, "BG/ImgTips/txtTipsCost"), "X 25");
    EXPECT_EQ(TextAt(tips, "BG/txtTip"), "You need to consume 25 token to get the hint. Are you sure?");
    EXPECT_EQ(TextAt(tips, "BG/btnAd/txtBrainNum"), "+50");
    EXPECT_EQ(TextAt(tips, "BG/btnShop/txtShop"), "SHOP");
}

TEST_F(UnopenedTest, InterstitialCountdownCountsDownOncePerSecondAndCloses) {
    StartGame();
    Manager().OpenUI("UIInterstitialAdsTip", nullptr, true);
    auto* tip = Screen<UIInterstitialAdsTip>("UIInterstitialAdsTip");
    ASSERT_NE(tip, nullptr);
    std::vector<std::string> seen{TextAt(tip, "txtTips")};
    int frames = 0;
    // At 60 frames a second the limit is four seconds, which ends the loop even if the pop-up
    // never closes.
    for (; frames < 4 * 60 && tip->gameObject()->activeSelf(); ++frames) {
        host->RunFrame();
        // A text is noted when it changes, and the active check comes after it, so the closing
        // frame's "0s" is still recorded.
        if (seen.back() != TextAt(tip, "txtTips")) {
            seen.push_back(TextAt(tip, "txtTips"));
        }
    }
    EXPECT_NEAR(frames, 3 * 60, 2) << "one count a second";
    EXPECT_EQ(seen,
              (std::vector<std::string>{
                  "Interstitial Ads will display within 3s", "Interstitial Ads will display within 2s",
                  "Interstitial Ads will display within 1s", "Interstitial Ads will display within 0s"}));
    EXPECT_FALSE(tip->gameObject()->activeSelf());
}

TEST_F(UnopenedTest, FloatingLabelRisesAndIsGoneAfterItsStay) {
    StartGame();
    engine::GameObject* made =
        engine::Object::Instantiate(std::string_view("Prefabs/UI/UIImgTxtTips"), Manager().popUI.get());
    ASSERT_NE(made, nullptr);
    // The Ref turns false once the label is destroyed; a raw pointer would dangle in the last
    // check.
    engine::Ref<UIImgTxtTips> label(made->GetComponent<UIImgTxtTips>());
    label->SetTips(5, 0, 100, 0, 1);
    EXPECT_EQ(TextAt(label.get(), "bg/txtTips"), "X 5");
    // Half a second: the label still exists and has risen above its 100.
    Frames(30);
    ASSERT_TRUE(label);
    EXPECT_GT(label->bg->localPosition().y, 100.0f);
    // 30 + 35 = 65 frames, five past the one-second stay.
    Frames(35);
    EXPECT_FALSE(label) << "destroyed one second after SetTips";
}

TEST(PricingTableTest, HoldsTheNoAdsProductOnly) {
    ASSERT_EQ(PricingTable::list().size(), 1u);
    const Class_PricingTable& row = PricingTable::Get(51000);
    EXPECT_EQ(row.Name, "NO ADS");
    EXPECT_EQ(row.Price, 3.99);
    EXPECT_EQ(row.Price_HKD, 28);
    EXPECT_EQ(row.itemAndID, "com.and.dunmarrow.iap1");
    EXPECT_EQ(row.itemIosID, "com.ios.dunmarrow.iap1");
    EXPECT_EQ(row.Rewards, 0);
    // An unknown ID throws; no empty row is returned.
    EXPECT_THROW(PricingTable::Get(51001), std::out_of_range);
}

}  // namespace
