#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "shell/UIBase.h"

// The settings pop-up: music, sound and vibration switches, the coin balance with an add-coins
// button, and the advertising id with a copy button. A switch change is saved at once, so it
// survives however the pop-up is left.
//
// Template fields (besides the screen base's): "btnADID" (button), "txtADID" (text).
class UISetting : public UIBase {
public:
    // Sound volume of a switched-on sound switch (a new record starts at 1).
    static constexpr float kSoundOnVolume = 0.7f;
    static constexpr float kMusicOnVolume = 1.0f;

    UISetting() { AniTime = 0.3f; }

    void OnCreateUI() override;
    void OnOpenUI() override;
    void OnCloseUI() override {}

    // Coin text; saves the record.
    void OnPlayerDataChange();
    // Copies the advertising id to the clipboard.
    void BtnADID();

    void OnSoundChanged(bool on);
    void OnMusicChanged(bool on);
    void OnVibrationChanged(bool on);

    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Text> txtCoins;
    engine::Ref<engine::Button> btnAddCoins;
    engine::Ref<engine::Toggle> toggleMusic;
    engine::Ref<engine::Toggle> toggleSound;
    engine::Ref<engine::Toggle> toggleVibration;
    std::vector<std::string> list_tempOptions;
    engine::Ref<engine::Button> btnADID;
    engine::Ref<engine::Text> txtADID;

protected:
    void Start() override;
};
