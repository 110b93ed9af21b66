#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/UIBase.h"

// The in-game screen around the board: level caption, coin balance, settings, add coins, and
// restart, hint and skip at 100 coins each. One instance serves one board: restart, skip and
// the next level destroy it and open a fresh one.
//
// Template fields (besides the screen base's): "btnNoAds" (button).
class UIMain : public UIBase {
public:
    UIMain();

    void OnCreateUI() override;
    void OnOpenUI() override;
    void OnCloseUI() override {}

    // Refreshes the captions and saves the record.
    void OnPlayerDataChange();
    // Attribution answer: an empty login name becomes the advertising id.
    void IsOrganic();
    void CloseBtnNoAds();

    // The three paid actions.
    void Restart();
    void Hint();
    void Skip();

    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

    engine::Ref<engine::Button> btnSetting;
    engine::Ref<engine::Text> txtCoinsNum;
    engine::Ref<engine::Button> btnCoinsAdd;
    engine::Ref<engine::Text> txtLevel;
    engine::Ref<engine::Button> btnRestart;
    engine::Ref<engine::Button> btnTips;
    engine::Ref<engine::Button> btnSkip;
    engine::Ref<engine::Button> btnNoAds;
    int tipsCoins = 100;
    double curLevel = 0;

protected:
    void Start() override;
    // Replaces the base's: unsubscribes the two listeners.
    void OnDestroy() override;
};
