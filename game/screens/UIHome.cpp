/*
 * Runs the title screen, from its captions to the hand-over into the game. Start wires the buttons
 * and event listeners, then calls the handlers once itself so the screen is right before the first
 * event arrives. A tap on play runs the close step, whose callback picks the level and opens the
 * in-game screen. The login methods pass an SDK user id into the shared player record and then log
 * in through UIManager.
 */
#include "game/screens/UIHome.h"

#include <nlohmann/json.hpp>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/base/Preferences.h"
#include "engine/core/Template.h"
#include "game/screens/ScreenWidgets.h"
#include "sdk/VerumoApp.h"
#include "shell/DataManager.h"
#include "shell/DataPath.h"
#include "shell/EventManager.h"
#include "shell/EventName.h"
#include "shell/SDKCustomEventName.h"
#include "shell/Tool.h"
#include "shell/UIManager.h"
#include "shell/UIName.h"

namespace {

void SavePlayerData() {
    Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), DataManager::Instance().playerData);
}

}  // namespace

UIHome::UIHome() {
    AniTime = 0.3f;
}

void UIHome::OnCreateUI() {
    btnSetting = screens::FindWidget<engine::Button>(*this, "Bg/btnSetting");
    txtVersion = screens::FindWidget<engine::Text>(*this, "Bg/txtVersion");
    // The button sits on PlayBox; the child named btnStart is its caption, so it goes to txtStart.
    btnStart = screens::FindWidget<engine::Button>(*this, "Bg/PlayBox");
    txtStart = screens::FindWidget<engine::Text>(*this, "Bg/PlayBox/btnStart");
}

void UIHome::OnOpenUI() {
    RegisterInTable();
    if (engine::Text* version = txtVersion.get()) {
        version->SetText(engine::Application::version());
    }
    OnLanguageChange();
}

void UIHome::RegisterInTable() {
    UIManager& manager = UIManager::Instance();
    // An entry already in the table is kept, which makes the calls from both OnOpenUI and Start
    // harmless in either order.
    if (manager.uis.find(UIName::UIHome) == manager.uis.end()) {
        manager.uis[UIName::UIHome] = this;
    }
}

void UIHome::Start() {
    RegisterInTable();
    engine::Ref<UIHome> self(this);
    if (engine::Button* button = btnSetting.get()) {
        button->onClick().AddListener(this, [] { UIManager::Instance().OpenUI(UIName::UISetting, true); });
    }
    if (engine::Button* button = btnNoAds.get()) {
        button->onClick().AddListener(this, [] { UIManager::Instance().OpenUI(UIName::UIVip, true); });
    }
    if (engine::Button* button = btnStart.get()) {
        // The screen could be destroyed before the tap or before closing ends, so the reference is
        // checked at both points. OnEnter waits for the close step's callback.
        button->onClick().AddListener(this, [self] {
            if (UIHome* home = self.get()) {
                home->DoCloseUI([self] {
                    if (UIHome* closed = self.get()) {
                        closed->OnEnter();
                    }
                });
            }
        });
    }
    EventManager::AddEvent(EventName::OnPlayerDataChange, this, &UIHome::OnPlayerDataChange);
    EventManager::AddEvent(EventName::OnLanguageChange, this, &UIHome::OnLanguageChange);
    EventManager::AddEvent(EventName::IsOrganic, this, &UIHome::OnIsOrganic);
    OnLanguageChange();
    OnPlayerDataChange();
    // Hides the no-ads button although its listener was added above.
    CloseBtnNoAds();
}

void UIHome::OnDestroy() {
    EventManager::RemoveEvent(EventName::OnLanguageChange, this, &UIHome::OnLanguageChange);
}

void UIHome::OnLanguageChange() {
    if (engine::Text* caption = txtStart.get()) {
        caption->SetText("play");
    }
}

void UIHome::OnPlayerDataChange() {
    // While the screen is hidden the first-run flag stays set, so the event is sent by a later
    // call with the screen visible.
    if (!gameObject()->activeInHierarchy()) {
        return;
    }
    PlayerData& record = DataManager::Instance().playerData;
    if (record.IsFirstOpenSelectMode) {
        record.IsFirstOpenSelectMode = false;
        VerumoSDK::VerumoApp::CustomEvent(SDKCustomEventName::FGameStart, "1");
    }
}

void UIHome::CloseBtnNoAds() {
    screens::SetShown(btnNoAds.get(), false);
    if (engine::Text* title = txtName.get()) {
        title->SetText("Tallowmere");
    }
}

void UIHome::OnEnter() {
    UIManager& manager = UIManager::Instance();
    // Set before OpenUI, so the level is already in place when the in-game screen opens.
    manager.curLevel = DataManager::Instance().playerData.UnlockHightestLevel;
    manager.OpenUI(UIName::UIMain, nullptr, false);
    gameObject()->SetActive(false);
}

void UIHome::OnIsOrganic() {
    PlayerData& record = DataManager::Instance().playerData;
    // A name that is already set is kept, whatever the attribution answer; only a fresh fill is
    // saved.
    if (record.UserName.empty()) {
        record.UserName = record.adid;
        record.Password = record.adid;
        SavePlayerData();
    }
    OnPlayerDataChange();
}

void UIHome::SdkLogin() {
    engine::Ref<UIHome> self(this);
    // With no stored preference the default of 1 selects the guest login.
    const bool guest = engine::Preferences::GetInt("guest", 1) == 1;
    auto listener = VerumoSDK::OnLoginListener::Create(
        [self, guest](std::int32_t, const std::string& uid) {
            // Moves the work from the SDK callback to the event bus, with its own copy of the user
            // id.
            EventManager::Dispatch([self, guest, uid] {
                if (UIHome* home = self.get()) {
                    if (guest) {
                        engine::Log::Info("GuestLogin");
                    }
                    home->InitLogin(uid);
                }
            });
        },
        [](std::int32_t, const std::string&) {});
    if (guest) {
        VerumoSDK::VerumoApp::GuestLogin(listener, "");
    } else {
        VerumoSDK::VerumoApp::Login(false, listener);
    }
}

void UIHome::InitLogin(const std::string& uid) {
    // Only the first user id counts: later calls on this screen leave the record alone.
    if (isLogined) {
        return;
    }
    isLogined = true;
    PlayerData& record = DataManager::Instance().playerData;
    record.UserName = uid;
    record.Password = uid;
    Login();
}

void UIHome::Login() {
    const PlayerData& record = DataManager::Instance().playerData;
    // Both fields are needed; with either one empty no login is tried.
    if (record.UserName.empty() || record.Password.empty()) {
        return;
    }
    engine::Ref<UIHome> self(this);
    UIManager::Instance().Login([self](bool ok) {
        UIHome* home = self.get();
        // A failed login, or one that ends after the screen is gone, changes nothing here.
        if (!ok || home == nullptr) {
            return;
        }
        engine::Log::Info("Sucessfully Logined");
        home->OnLanguageChange();
        if (engine::Button* start = home->btnStart.get()) {
            start->SetInteractable(true);
        }
    });
}

void UIHome::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    UIBase::Deserialize(fields, ctx);
    // These two widgets come from template fields, unlike the four that OnCreateUI finds by path.
    ctx.ReadRef(fields, "txtName", txtName);
    ctx.ReadRef(fields, "btnNoAds", btnNoAds);
}

void UIHome::RemapReferences(const engine::CloneMap& map) {
    UIBase::RemapReferences(map);
    map.Remap(btnSetting);
    map.Remap(txtVersion);
    map.Remap(btnStart);
    map.Remap(txtStart);
    map.Remap(txtName);
    map.Remap(btnNoAds);
}
