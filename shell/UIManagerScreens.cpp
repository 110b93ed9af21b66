// The screen table of UIManager: opening screens by name from their templates, hiding,
// destroying, the toast, the no-network pop-up and the level pass.
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/Template.h"
#include "game/level/Map.h"
#include "sdk/VerumoApp.h"
#include "shell/DataManager.h"
#include "shell/DataPath.h"
#include "shell/EventManager.h"
#include "shell/EventName.h"
#include "shell/INoNetworkScreen.h"
#include "shell/IToastScreen.h"
#include "shell/NumberText.h"
#include "shell/Tool.h"
#include "shell/TweenExt.h"
#include "shell/UICallBack.h"
#include "shell/UIManager.h"
#include "shell/UIName.h"

namespace {

// A screen that is there and not on its way out.
UIBase* Live(const engine::Ref<UIBase>& ref) {
    // A Ref can outlive its object, and then get() gives null, so this test has to come before any
    // use of the pointer.
    UIBase* ui = ref.get();
    // A screen may be dying through its component or through its whole object, so both flags are
    // asked. Either one makes the screen count as gone.
    if (ui == nullptr || ui->isDestroyRequested() || ui->gameObject()->isDestroyRequested()) {
        return nullptr;
    }
    return ui;
}

// The live screen registered under `name`; an entry whose screen died or is dying behind the
// table's back (a scene load, a Destroy elsewhere) is dropped, so the name can be made afresh.
UIBase* Registered(std::map<std::string, engine::Ref<UIBase>>& uis, const std::string& name) {
    auto it = uis.find(name);
    if (it == uis.end()) {
        return nullptr;
    }
    if (UIBase* ui = Live(it->second)) {
        return ui;
    }
    uis.erase(it);
    return nullptr;
}

}  // namespace

// Loads the template, makes it under its parent and enters it in the table. A missing template, a
// failed instantiation or a root without UIBase throws std::runtime_error, and the table is still
// untouched at that point.
UIBase* UIManager::MakeScreen(const std::string& name, bool isPopUI) {
    const std::string path = DataPath::UIPath + name;
    engine::LoadResult<engine::Template> tpl = engine::Resources::Load<engine::Template>(path);
    if (!tpl) {
        throw std::runtime_error("UIManager::OpenUI: no screen template \"" + path + "\": " + tpl.error());
    }
    engine::Transform* parent = transform();
    if (isPopUI) {
        if (popUI) {
            parent = popUI.get();
        } else {
            engine::Log::Error("UIManager: no pop-up layer (popUI) is set; " + name +
                               " goes on the main canvas");
        }
    }
    engine::GameObject* made = engine::Object::Instantiate(*tpl, parent);
    if (made == nullptr) {
        throw std::runtime_error("UIManager::OpenUI: the screen template \"" + path + "\" cannot be made");
    }
    auto* ui = made->GetComponent<UIBase>();
    if (ui == nullptr) {
        // The object already hangs under the canvas here, so it is destroyed before the throw and
        // does not stay behind without a table entry.
        engine::Object::Destroy(made);
        throw std::runtime_error("UIManager::OpenUI: the root of \"" + path +
                                 "\" carries no screen (UIBase)");
    }
    // The object's name must equal the table key, because DestroyUI(UIBase*) finds the entry by
    // that name.
    made->SetName(name);
    uis[name] = ui;
    return ui;
}

void UIManager::OpenUI(const std::string& name, bool isPopUI) {
    OpenUI(name, nullptr, isPopUI);
}

// Reuses the live screen of that name or makes one. isPopUI counts only when the screen is made: a
// reused screen stays under the parent it already has.
void UIManager::OpenUI(const std::string& name, Callback callback, bool isPopUI) {
    UIBase* ui = Registered(uis, name);
    if (ui == nullptr) {
        ui = MakeScreen(name, isPopUI);
    }
    // An empty callback leaves the relay as it is, so a reused screen keeps the callback from an
    // earlier opening.
    if (callback) {
        if (auto* relay = ui->GetComponent<UICallBack>()) {
            relay->callback = std::move(callback);
        } else {
            engine::Log::Error("UIManager::OpenUI: " + name +
                               " carries no UICallBack; its callback is dropped");
        }
    }
    ui->gameObject()->SetActive(true);
    // This orders the screen only among the children of its own parent. A screen on the main
    // canvas and one in the pop-up layer are not reordered against each other.
    ui->transform()->SetAsLastSibling();
}

// Fetching a screen also opens it, so it becomes active and moves to the end of its siblings. The
// table is asked again afterwards because a screen can destroy itself while being shown, and the
// result is then null.
UIBase* UIManager::GetUIComponent(const std::string& name, bool isPopUI) {
    OpenUI(name, nullptr, isPopUI);
    return Registered(uis, name);
}

// Without isDestory the screen is only hidden and stays registered, so the next OpenUI shows the
// same object again. An unknown name is ignored.
void UIManager::CloseUI(const std::string& name, bool isDestory) {
    UIBase* ui = Registered(uis, name);
    if (ui == nullptr) {
        return;
    }
    if (isDestory) {
        // The entry goes before the object does, so the name is already free if the destruction
        // leads to the screen being opened again.
        uis.erase(name);
        engine::Object::Destroy(ui->gameObject());
    } else {
        ui->gameObject()->SetActive(false);
    }
}

void UIManager::DestroyUI(const std::string& uiName) {
    if (UIBase* ui = Registered(uis, uiName)) {
        uis.erase(uiName);
        engine::Object::Destroy(ui->gameObject());
    }
}

void UIManager::DestroyUI(UIBase* uiBase) {
    if (uiBase == nullptr) {
        return;
    }
    const std::string key = uiBase->gameObject()->name();
    if (UIBase* registered = Registered(uis, key)) {
        uis.erase(key);
        engine::Object::Destroy(registered->gameObject());
    } else {
        // A screen that has no live entry under its object's name is still destroyed, directly and
        // without touching the table.
        engine::Object::Destroy(uiBase->gameObject());
    }
}

void UIManager::CloseAllUI() {
    CloseAllUIWithOut(nullptr);
}

void UIManager::CloseAllUIWithOut(UIBase* uiBase) {
    // A screen's OnCloseUI may change the table; walk a copy.
    std::vector<engine::Ref<UIBase>> screens;
    for (const auto& [name, ui] : uis) {
        screens.push_back(ui);
    }
    for (const engine::Ref<UIBase>& ref : screens) {
        UIBase* ui = ref.get();
        // The copied refs read null for a screen that an earlier one in this loop took down.
        // Passing nullptr as uiBase spares no screen. Hidden screens stay in the table.
        if (ui != nullptr && ui != uiBase) {
            ui->gameObject()->SetActive(false);
        }
    }
}

// Tells whether a live screen is registered, shown or not. After CloseUI(name, false) this is
// still true while GetUIActive is false.
bool UIManager::GetUIIsOpened(const std::string& name) const {
    auto it = uis.find(name);
    return it != uis.end() && Live(it->second) != nullptr;
}

bool UIManager::GetUIActive(const std::string& name) const {
    auto it = uis.find(name);
    UIBase* ui = it != uis.end() ? Live(it->second) : nullptr;
    return ui != nullptr && ui->gameObject()->activeInHierarchy();
}

void UIManager::ShowTips(const std::string& tips, float staryTime) {
    // uiTips keeps the toast between calls, so the table is consulted only when that screen is
    // gone or dying.
    if (Live(uiTips) == nullptr) {
        uiTips = GetUIComponent(UIName::UITips, true);
    }
    UIBase* toast = uiTips.get();
    if (toast == nullptr) {
        // The toast screen went away while it was being shown (it destroyed itself).
        engine::Log::Error("UIManager::ShowTips: the toast screen " + UIName::UITips + " is gone; \"" + tips +
                           "\" is not shown");
        return;
    }
    // A cached toast skips OpenUI, so it has to be activated and moved to the end here.
    toast->gameObject()->SetActive(true);
    toast->transform()->SetAsLastSibling();
    if (auto* screen = dynamic_cast<IToastScreen*>(toast)) {
        screen->SetTips(tips, staryTime);
    } else {
        engine::Log::Error("UIManager::ShowTips: the screen " + toast->name() +
                           " cannot show toasts (IToastScreen)");
    }
}

// The callback goes straight to the screen through INoNetworkScreen, not through the UICallBack
// relay that OpenUI fills.
void UIManager::OpenUINoNetwork(Callback callback) {
    UIBase* ui = GetUIComponent(UIName::UINoNetwork, true);
    if (ui == nullptr) {
        engine::Log::Error("UIManager::OpenUINoNetwork: the screen " + UIName::UINoNetwork +
                           " went away while it was being shown");
        return;
    }
    if (auto* screen = dynamic_cast<INoNetworkScreen*>(ui)) {
        screen->SetCallBack(std::move(callback));
    } else {
        engine::Log::Error("UIManager::OpenUINoNetwork: the screen " + ui->name() +
                           " takes no retry action (INoNetworkScreen)");
    }
}

// Hands itself to the pop-up as the retry action, so each retry checks the network again and
// reopens the pop-up until the check succeeds.
void UIManager::GetNoNetwork() {
    if (CheckNetWork()) {
        return;
    }
    // The callback may run after the manager is gone. The Ref then gives null and nothing happens,
    // where a captured this would dangle.
    engine::Ref<UIManager> self(this);
    OpenUINoNetwork([self] {
        if (UIManager* manager = self.get()) {
            manager->GetNoNetwork();
        }
    });
}

void UIManager::GetImgCorrect(engine::Vector3 target, float delay) {
    (void)target;
    PlayerData& record = DataManager::Instance().playerData;
    // Taken before the increment below, so curLevel stays the level just played. With 5 unlocked
    // and 4 passed, curLevel and PassHighestLevel become 5, level 5 is reported and 6 is unlocked.
    curLevel = record.UnlockHightestLevel;
    if (record.PassHighestLevel < curLevel) {
        record.PassHighestLevel = curLevel;
        VerumoSDK::VerumoApp::LevelPass(NumberToText(record.UnlockHightestLevel));
        record.UnlockHightestLevel += 1;
        Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), record);
    }
    PauseUIMain();
    EventManager::DispatchEvent(EventName::StopTipAni);
    engine::Ref<UIManager> self(this);
    // The level-pass pop-up opens only after the delay, while the rest of this method, including
    // the save below, runs at once.
    TweenExt::DoDelay(transform(), delay).OnComplete([self] {
        if (UIManager* manager = self.get()) {
            manager->OpenUI(UIName::UILevelPass, nullptr, true);
        }
    });
    // Saves the record also when the branch above was skipped.
    Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), record);
}

void UIManager::PauseUIMain() {
    if (UIBase* main = Registered(uis, UIName::UIMain)) {
        main->OnPause();
    }
}

std::int32_t UIManager::GetCurLevelConfigCount() const {
    return static_cast<std::int32_t>(Map::listObjectMap.size());
}

std::string UIManager::GetMacAddress() const {
    return {};
}
