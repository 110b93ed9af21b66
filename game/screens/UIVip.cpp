/*
 * Sells or restores the no-ads product and makes the player VIP. Start loads the product record
 * that both Buy and Restore read, shows its price and binds the three buttons. When either
 * succeeds, BecomeVip runs before the OnPlayerDataChange event, so listeners read the new state;
 * only a purchase also closes the pop-up.
 */
#include "game/screens/UIVip.h"

#include "engine/base/Log.h"
#include "game/screens/Purchase.h"
#include "game/screens/ScreenWidgets.h"
#include "sdk/VerumoApp.h"
#include "shell/DataManager.h"
#include "shell/DataPath.h"
#include "shell/EventManager.h"
#include "shell/EventName.h"
#include "shell/Tool.h"
#include "shell/UIManager.h"
#include "shell/UIName.h"

namespace {

constexpr float kToastSeconds = 1.0f;

// VIP from now on: no banner, saved at once, and every listening screen refreshes.
void BecomeVip() {
    // The flag is set on the shared record before the save, so that the file holds it. The event
    // that refreshes other screens is not sent here: Buy and Restore dispatch it after this call.
    PlayerData& record = DataManager::Instance().playerData;
    record.isVip = true;
    Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), record);
    VerumoSDK::VerumoApp::ClearBanner();
}

}  // namespace

void UIVip::OnCreateUI() {
    btnClose = screens::FindWidget<engine::Button>(*this, "BG/btnClose");
    btnBuy = screens::FindWidget<engine::Button>(*this, "BG/btnBuy");
    txtPrice = screens::FindWidget<engine::Text>(*this, "BG/btnBuy/txtPrice");
    btnRestore = screens::FindWidget<engine::Button>(*this, "BG/btnRestore");
}

void UIVip::Start() {
    // Loaded before the buttons are bound, because Buy passes the whole record on and Restore its
    // itemAndID.
    classPricingTable = PricingTable::Get(PricingTable::kNoAdsId);
    if (engine::Text* price = txtPrice.get()) {
        price->SetText(screens::PriceText(classPricingTable.Price));
    }
    if (engine::Button* close = btnClose.get()) {
        close->onClick().AddListener(this, [] { UIManager::Instance().DestroyUI(UIName::UIVip); });
    }
    if (engine::Button* buy = btnBuy.get()) {
        buy->onClick().AddListener(this, [this] { Buy(); });
    }
    if (engine::Button* restore = btnRestore.get()) {
        restore->onClick().AddListener(this, [this] { Restore(); });
    }
}

void UIVip::Buy() {
    engine::Ref<UIVip> self(this);
    screens::BuyProduct(classPricingTable, false, [self] {
        // The purchase counts even when the pop-up has been closed meanwhile.
        BecomeVip();
        UIManager& manager = UIManager::Instance();
        manager.ShowTips("Topup Successfully", kToastSeconds);
        engine::Log::Info("交易成功");
        EventManager::DispatchEvent(EventName::OnPlayerDataChange);
        // The pop-up may be gone by now, so self is checked first; its removal is handed to
        // DoCloseUI as a callback.
        if (UIVip* vip = self.get()) {
            vip->DoCloseUI([] { UIManager::Instance().DestroyUI(UIName::UIVip); });
        }
    });
}

void UIVip::Restore() {
    // The listener captures nothing of this object, so it can answer after the pop-up is
    // destroyed. The inner lambda copies owned because it may run after the listener has returned.
    auto listener = VerumoSDK::OnGetPurchasedListener::Create([](bool owned) {
        EventManager::Dispatch([owned] {
            UIManager& manager = UIManager::Instance();
            if (!owned) {
                manager.ShowTips("Nothing to restore", kToastSeconds);
                return;
            }
            BecomeVip();
            manager.ShowTips("Purchase restored", kToastSeconds);
            EventManager::DispatchEvent(EventName::OnPlayerDataChange);
        });
    });
    VerumoSDK::VerumoApp::GetPurchased(classPricingTable.itemAndID, listener);
}

void UIVip::RemapReferences(const engine::CloneMap& map) {
    UIBase::RemapReferences(map);
    map.Remap(btnClose);
    map.Remap(btnBuy);
    map.Remap(txtPrice);
    map.Remap(btnRestore);
}
