/*
 * Pays coins for a watched rewarded advertisement. The button checks that an advertisement is
 * ready and shows it; the reward callback is queued on the event bus, where it raises the coin
 * count, announces the change and closes the pop-up.
 */
#include "game/screens/UICoinsAdd.h"

#include "engine/base/Saturating.h"
#include "game/screens/ScreenWidgets.h"
#include "sdk/VerumoApp.h"
#include "shell/DataManager.h"
#include "shell/DataPath.h"
#include "shell/EventManager.h"
#include "shell/EventName.h"
#include "shell/SDKCustomEventName.h"
#include "shell/Tool.h"
#include "shell/UIManager.h"

namespace {

constexpr float kToastSeconds = 1.0f;

}  // namespace

void UICoinsAdd::Awake() {
    btnClose = screens::FindWidget<engine::Button>(*this, "Content/BG/btnClose");
    btnAd = screens::FindWidget<engine::Button>(*this, "Content/BG/btnAd");
    // Called by hand because this Awake replaces the base's creation steps.
    OnCreateUI();
}

void UICoinsAdd::Start() {
    if (engine::Button* close = btnClose.get()) {
        close->onClick().AddListener(this, [this] { DoCloseUI(); });
    }
    if (engine::Button* ad = btnAd.get()) {
        ad->onClick().AddListener(this, [this] { ShowRewardAd(); });
    }
}

void UICoinsAdd::ShowRewardAd() {
    const std::string& key = SDKCustomEventName::Add_coins;
    if (!VerumoSDK::VerumoApp::RewardAdIsReady(key)) {
        UIManager::Instance().ShowTips("No Ads!", kToastSeconds);
        return;
    }
    // The callback may arrive after the pop-up is destroyed, so it holds a checked reference and a
    // copy of the amount instead of reading AdsCoins through `this`.
    engine::Ref<UICoinsAdd> self(this);
    const int coins = AdsCoins;
    auto listener = VerumoSDK::OnRewardListener::Create([self, coins](double) {
        EventManager::Dispatch([self, coins] {
            PlayerData& record = DataManager::Instance().playerData;
            // 100 coins become 130; a total near the int limit stops there instead of overflowing.
            record.CoinsNum = engine::SaturatingAdd(record.CoinsNum, coins);
            // The listeners refresh their coin texts and save the record.
            EventManager::DispatchEvent(EventName::OnPlayerDataChange);
            if (UICoinsAdd* pop = self.get()) {
                pop->DoCloseUI();
            } else {
                // A watched advertisement pays even when the pop-up is gone.
                Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), record);
            }
        });
    });
    VerumoSDK::VerumoApp::ShowRewardVideoAd(key, listener);
}

void UICoinsAdd::RemapReferences(const engine::CloneMap& map) {
    UIBase::RemapReferences(map);
    // A new widget reference in this class needs its own line here.
    map.Remap(btnClose);
    map.Remap(btnAd);
    map.Remap(txtTipsNum);
}
