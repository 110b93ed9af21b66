/*
 * Fills a shop row from a product record and runs its purchase. SetData keeps the record that Buy
 * later orders from, so it has to come before a tap on the button. The paid callback then credits
 * the player record, saves it, shows a toast and announces the change, in that order.
 */
#include "game/screens/ItemBrainCoin.h"

#include "engine/base/Log.h"
#include "game/screens/Purchase.h"
#include "game/screens/ScreenWidgets.h"
#include "shell/DataManager.h"
#include "shell/DataPath.h"
#include "shell/EventManager.h"
#include "shell/EventName.h"
#include "shell/NumberText.h"
#include "shell/Tool.h"
#include "shell/UIManager.h"

void ItemBrainCoin::Awake() {
    // A widget that is not found stays null, so every use below checks its reference first.
    txtNum = screens::FindWidget<engine::Text>(*this, "txtNum");
    btnBuy = screens::FindWidget<engine::Button>(*this, "btnBuy");
    txtCost = screens::FindWidget<engine::Text>(*this, "btnBuy/txtCost");
}

void ItemBrainCoin::Start() {
    if (engine::Button* buy = btnBuy.get()) {
        buy->onClick().AddListener(this, [this] { Buy(); });
    }
}

void ItemBrainCoin::SetData(const Class_PricingTable& row) {
    classPricingTable = row;
    if (engine::Text* reward = txtNum.get()) {
        reward->SetText("X" + NumberToText(row.Rewards));
    }
    if (engine::Text* cost = txtCost.get()) {
        cost->SetText(screens::PriceText(row.Price));
    }
}

void ItemBrainCoin::Buy() {
    // The amount is copied so that the callback does not touch this row, which may be gone by the
    // time the store reports the payment.
    const double rewards = classPricingTable.Rewards;
    screens::BuyProduct(classPricingTable, true, [rewards] {
        engine::Log::Info("交易成功");
        PlayerData& record = DataManager::Instance().playerData;
        record.brainPower += rewards;
        // Paid coins are saved at once, whether or not a listening screen is alive.
        Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), record);
        UIManager::Instance().ShowTips("Topup Successfully", 1.0f);
        // Sent last, so listeners already read the raised brainPower.
        EventManager::DispatchEvent(EventName::OnPlayerDataChange);
    });
}

void ItemBrainCoin::RemapReferences(const engine::CloneMap& map) {
    map.Remap(txtNum);
    map.Remap(btnBuy);
    map.Remap(txtCost);
}
