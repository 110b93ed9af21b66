/*
 * Ties the in-game screen to the player record. Creation finds the widgets, and Start reports a
 * newly reached level, requests the banner, subscribes to two events and wires the buttons. The
 * paid actions go through Pay, which takes the coins or opens the coin shop; Restart and Skip then
 * replace the whole screen, while Hint opens another one. OnPlayerDataChange is the common
 * refresh: it redraws level and balance and saves the record.
 */
#include "game/screens/UIMain.h"

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "engine/ui/Input.h"
#include "game/screens/ScreenGates.h"
#include "game/screens/ScreenWidgets.h"
#include "sdk/VerumoApp.h"
#include "shell/DataManager.h"
#include "shell/DataPath.h"
#include "shell/EventManager.h"
#include "shell/EventName.h"
#include "shell/NumberText.h"
#include "shell/SDKCustomEventName.h"
#include "shell/Tool.h"
#include "shell/UIManager.h"
#include "shell/UIName.h"

namespace {

constexpr int kBannerWidth = 320;
constexpr int kBannerHeight = 50;

PlayerData& Record() {
    return DataManager::Instance().playerData;
}

void SavePlayerData() {
    Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), Record());
}

void OpenAddCoins() {
    UIManager::Instance().OpenUI(UIName::UIAddCoins, nullptr, true);
}

// Takes `price` coins from the record; when they are short, opens the coin shop instead and
// answers false so that the paid action does not happen.
bool Pay(PlayerData& record, int price) {
    if (!screens::CanAfford(record.CoinsNum, price)) {
        OpenAddCoins();
        return false;
    }
    // From 250 coins a price of 100 leaves 150. Only the record in memory changes here; saving is
    // left to the caller's next steps.
    record.CoinsNum -= price;
    return true;
}

// A fresh screen and a fresh board; the old one goes at the end of the frame.
void ReopenMain() {
    UIManager& manager = UIManager::Instance();
    manager.DestroyUI(UIName::UIMain);
    manager.OpenUI(UIName::UIMain, nullptr, false);
}

}  // namespace

UIMain::UIMain() {
    // Restart and Hint charge this field, Skip the constant itself, so changing the field leaves
    // the price of Skip as it is.
    tipsCoins = screens::kActionPrice;
    AniTime = 0.3f;
}

void UIMain::OnCreateUI() {
    btnSetting = screens::FindWidget<engine::Button>(*this, "btnSetting");
    txtCoinsNum = screens::FindWidget<engine::Text>(*this, "coinBox/txtCoinsNum");
    btnCoinsAdd = screens::FindWidget<engine::Button>(*this, "coinBox/btnCoinsAdd");
    txtLevel = screens::FindWidget<engine::Text>(*this, "txtLevel");
    btnRestart = screens::FindWidget<engine::Button>(*this, "btnReStart");
    btnTips = screens::FindWidget<engine::Button>(*this, "btnTips");
    btnSkip = screens::FindWidget<engine::Button>(*this, "btnSkip");
    // Read once per instance. When Skip raises the unlocked level, it takes a fresh screen to pick
    // up the new number.
    curLevel = Record().UnlockHightestLevel;
}

void UIMain::OnOpenUI() {
    OnPlayerDataChange();
}

void UIMain::Start() {
    engine::Input::SetMultiTouchEnabled(false);
    PlayerData& record = Record();
    // With 4 entered and 5 unlocked, level 5 is reported and stored as entered. A restart of the
    // same level then compares 5 with 5 and reports nothing.
    if (record.EnterHightestLevel < record.UnlockHightestLevel) {
        VerumoSDK::VerumoApp::LevelEnter(NumberToText(curLevel), true);
        record.EnterHightestLevel = record.UnlockHightestLevel;
        SavePlayerData();
    }
    if (screens::ShowsAds(record.isVip)) {
        VerumoSDK::VerumoApp::CreateBanner(kBannerWidth, kBannerHeight, false, 0, 0);
    }
    EventManager::AddEvent(EventName::OnPlayerDataChange, this, &UIMain::OnPlayerDataChange);
    EventManager::AddEvent(EventName::IsOrganic, this, &UIMain::IsOrganic);

    // An empty Ref is skipped, so a layout without one of the buttons still gets the others wired.
    auto bind = [this](const engine::Ref<engine::Button>& button, std::function<void()> action) {
        if (engine::Button* b = button.get()) {
            b->onClick().AddListener(this, std::move(action));
        }
    };
    bind(btnSetting, [] { UIManager::Instance().OpenUI(UIName::UISetting, nullptr, true); });
    bind(btnNoAds, [] { UIManager::Instance().OpenUI(UIName::UIVip, nullptr, true); });
    bind(btnRestart, [this] { Restart(); });
    bind(btnSkip, [this] { Skip(); });
    bind(btnCoinsAdd, [] { OpenAddCoins(); });
    bind(btnTips, [this] { Hint(); });
    // Runs for VIP and other players alike, so the no-ads button has its listener but starts
    // hidden.
    CloseBtnNoAds();
}

void UIMain::OnDestroy() {
    // Each removal repeats the event, object and method that Start registered. Restart and Skip
    // destroy this screen, and an entry left behind would call into a dead object.
    EventManager::RemoveEvent(EventName::OnPlayerDataChange, this, &UIMain::OnPlayerDataChange);
    EventManager::RemoveEvent(EventName::IsOrganic, this, &UIMain::IsOrganic);
}

void UIMain::OnPlayerDataChange() {
    if (engine::Text* level = txtLevel.get()) {
        level->SetText("Level : " + NumberToText(curLevel));
    }
    if (engine::Text* coins = txtCoinsNum.get()) {
        coins->SetText(std::to_string(Record().CoinsNum));
    }
    // Besides OnOpenUI, Restart and Hint, the data-change event also leads here, so a balance
    // changed by another screen is saved too.
    SavePlayerData();
}

void UIMain::IsOrganic() {
    PlayerData& record = Record();
    // Name and password are filled together, and only while the name is empty; an existing login
    // keeps both.
    if (record.UserName.empty()) {
        record.UserName = record.adid;
        record.Password = record.adid;
        SavePlayerData();
    }
}

void UIMain::CloseBtnNoAds() {
    screens::SetShown(btnNoAds.get(), false);
}

void UIMain::Restart() {
    if (!Pay(Record(), tipsCoins)) {
        return;
    }
    // The payment is shown and saved before the screen is replaced.
    OnPlayerDataChange();
    VerumoSDK::VerumoApp::CustomEvent(SDKCustomEventName::ResetLevel + NumberToText(curLevel), "1");
    ReopenMain();
}

void UIMain::Hint() {
    if (!Pay(Record(), tipsCoins)) {
        return;
    }
    OnPlayerDataChange();
    UIManager::Instance().OpenUI(UIName::UIGameTips, nullptr, true);
}

void UIMain::Skip() {
    PlayerData& record = Record();
    if (!Pay(record, screens::kActionPrice)) {
        return;
    }
    UIManager& manager = UIManager::Instance();
    manager.curLevel += 1;
    // With 4 passed and 5 unlocked, level 5 is reported as passed and 6 is unlocked. If the passed
    // level has already caught up, the skip still costs coins but reports and unlocks nothing.
    if (record.PassHighestLevel < record.UnlockHightestLevel) {
        record.PassHighestLevel = record.UnlockHightestLevel;
        VerumoSDK::VerumoApp::LevelPass(NumberToText(record.UnlockHightestLevel));
        record.UnlockHightestLevel += 1;
    }
    // Skip has not saved its changes itself; the new screen's OnOpenUI does so through
    // OnPlayerDataChange.
    ReopenMain();
}

void UIMain::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    UIBase::Deserialize(fields, ctx);
    // This button comes from the template's fields, which is why OnCreateUI does not look it up by
    // path.
    ctx.ReadRef(fields, "btnNoAds", btnNoAds);
}

void UIMain::RemapReferences(const engine::CloneMap& map) {
    UIBase::RemapReferences(map);
    map.Remap(btnSetting);
    map.Remap(txtCoinsNum);
    map.Remap(btnCoinsAdd);
    map.Remap(txtLevel);
    map.Remap(btnRestart);
    map.Remap(btnTips);
    map.Remap(btnSkip);
    map.Remap(btnNoAds);
}
