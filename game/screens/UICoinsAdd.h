#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/UIBase.h"

// The add-coins pop-up (screen name "UIAddCoins"): one watched rewarded advertisement gives 30
// coins. Its creation and activation replace the base's, so the template must set Content (and
// the close animation kind) itself.
class UICoinsAdd : public UIBase {
public:
    UICoinsAdd() { AniTime = 0.3f; }

    void OnCreateUI() override {}
    void OnOpenUI() override {}
    void OnCloseUI() override {}

    // The advertisement button.
    void ShowRewardAd();

    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Button> btnAd;
    engine::Ref<engine::Text> txtTipsNum;
    int AdsCoins = 30;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    // Replaces the base's creation steps: finds the two buttons only.
    void Awake() override;
    // Replaces the base's: no open animation, no OnOpenUI.
    void OnEnable() override {}
    void Start() override;
};
