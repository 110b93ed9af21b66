/*
 * Shows the player record as a settings pop-up and writes changes back. OnOpenUI fills the coin
 * text and switches from the record, and Start connects the listeners. A flipped switch reaches
 * its own handler, which updates the record, passes sound and music on to the AudioManager, and
 * saves. The data-change event keeps the coin text current while the pop-up is open.
 */
#include "game/screens/UISetting.h"

#include <nlohmann/json.hpp>

#include "engine/base/Application.h"
#include "engine/core/Template.h"
#include "game/screens/ScreenWidgets.h"
#include "shell/AudioManager.h"
#include "shell/DataManager.h"
#include "shell/DataPath.h"
#include "shell/EventManager.h"
#include "shell/EventName.h"
#include "shell/Tool.h"
#include "shell/UIManager.h"
#include "shell/UIName.h"

namespace {

PlayerData& Record() {
    return DataManager::Instance().playerData;
}

void SavePlayerData() {
    Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), Record());
}

}  // namespace

void UISetting::OnCreateUI() {
    btnClose = screens::FindWidget<engine::Button>(*this, "BG/btnClose");
    txtCoins = screens::FindWidget<engine::Text>(*this, "BG/btnAddCoins/txtCoins");
    btnAddCoins = screens::FindWidget<engine::Button>(*this, "BG/btnAddCoins");
    toggleMusic = screens::FindWidget<engine::Toggle>(*this, "BG/toggleImg/toggleMusic");
    toggleSound = screens::FindWidget<engine::Toggle>(*this, "BG/toggleImg/toggleSound");
    toggleVibration = screens::FindWidget<engine::Toggle>(*this, "BG/toggleImg/toggleVibration");
}

void UISetting::OnOpenUI() {
    const PlayerData& record = Record();
    if (engine::Text* coins = txtCoins.get()) {
        coins->SetText(std::to_string(record.CoinsNum));
    }
    // Showing the record's state is no change of the setting.
    if (engine::Toggle* sound = toggleSound.get()) {
        // Any volume above 0 counts as on, so a record at 1 and one at 0.7 look the same here.
        sound->SetIsOnWithoutNotify(record.soundVolum > 0);
    }
    if (engine::Toggle* music = toggleMusic.get()) {
        music->SetIsOnWithoutNotify(record.musicVolum > 0);
    }
    if (engine::Toggle* vibration = toggleVibration.get()) {
        vibration->SetIsOnWithoutNotify(record.isVibrate);
    }
}

void UISetting::Start() {
    // The balance can change while this pop-up exists, for example after a visit to the coin
    // screen opened by the add button.
    EventManager::AddEvent(EventName::OnPlayerDataChange, this, &UISetting::OnPlayerDataChange);
    if (engine::Button* close = btnClose.get()) {
        close->onClick().AddListener(this, [this] {
            DoCloseUI();
            SavePlayerData();
        });
    }
    if (engine::Button* add = btnAddCoins.get()) {
        add->onClick().AddListener(this,
                                   [] { UIManager::Instance().OpenUI(UIName::UIAddCoins, nullptr, true); });
    }
    if (engine::Toggle* sound = toggleSound.get()) {
        sound->onValueChanged().AddListener(this, [this](bool on) { OnSoundChanged(on); });
    }
    if (engine::Toggle* music = toggleMusic.get()) {
        music->onValueChanged().AddListener(this, [this](bool on) { OnMusicChanged(on); });
    }
    if (engine::Toggle* vibration = toggleVibration.get()) {
        vibration->onValueChanged().AddListener(this, [this](bool on) { OnVibrationChanged(on); });
    }
    // Written once per instance, unlike the coin text, which each opening renews.
    if (engine::Text* adid = txtADID.get()) {
        adid->SetText("ADID:" + DataManager::Instance().adid);
    }
    if (engine::Button* copy = btnADID.get()) {
        copy->onClick().AddListener(this, [this] { BtnADID(); });
    }
}

void UISetting::OnSoundChanged(bool on) {
    PlayerData& record = Record();
    // Off is stored as volume 0, which OnOpenUI reads back as a cleared switch. Switching on again
    // gives the fixed 0.7, so an earlier value such as 1 is not restored.
    record.soundVolum = on ? kSoundOnVolume : 0.0f;
    // Without an audio manager the choice is still recorded and saved.
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->SoundVolume = record.soundVolum;
        if (on) {
            audio->OpenAllAudio();
        } else {
            audio->CloseAllAudio();
        }
    }
    SavePlayerData();
}

void UISetting::OnMusicChanged(bool on) {
    PlayerData& record = Record();
    record.musicVolum = on ? kMusicOnVolume : 0.0f;
    if (AudioManager* audio = AudioManager::Instance()) {
        // The volume is updated before PlayBGM, so the 0 left by switching off is gone when the
        // music starts.
        audio->BgMusicVolume = record.musicVolum;
        if (on) {
            audio->PlayBGM();
        } else {
            audio->StopBGM();
        }
    }
    SavePlayerData();
}

void UISetting::OnVibrationChanged(bool on) {
    // Nothing has to be started or stopped for vibration; the flag in the record is the whole
    // setting.
    Record().isVibrate = on;
    SavePlayerData();
}

void UISetting::OnPlayerDataChange() {
    // Only the coin text follows the event. The switches are read from the record in OnOpenUI
    // alone.
    if (engine::Text* coins = txtCoins.get()) {
        coins->SetText(std::to_string(Record().CoinsNum));
    }
    SavePlayerData();
}

void UISetting::BtnADID() {
    // Copies the bare id, without the "ADID:" prefix that the label shows.
    engine::Application::SetSystemCopyBuffer(DataManager::Instance().adid);
}

void UISetting::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    UIBase::Deserialize(fields, ctx);
    // These two widgets come from the template's fields, after the base has read its own, while
    // the others are found by path in OnCreateUI.
    ctx.ReadRef(fields, "btnADID", btnADID);
    ctx.ReadRef(fields, "txtADID", txtADID);
}

void UISetting::RemapReferences(const engine::CloneMap& map) {
    UIBase::RemapReferences(map);
    // Covers the widgets found by path as well as the two read from the template.
    map.Remap(btnClose);
    map.Remap(txtCoins);
    map.Remap(btnAddCoins);
    map.Remap(toggleMusic);
    map.Remap(toggleSound);
    map.Remap(toggleVibration);
    map.Remap(btnADID);
    map.Remap(txtADID);
}
