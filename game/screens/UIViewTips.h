#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/UIBase.h"

// A hint offer priced in brain coins, with buttons for the hint, an advertisement and the shop.
// Nothing opens it and none of its buttons is bound.
class UIViewTips : public UIBase {
public:
    UIViewTips() { AniTime = 0.3f; }

    void OnCreateUI() override;
    void OnOpenUI() override;
    void OnCloseUI() override {}

    // Shows the hint button or the advertisement and shop buttons by the brain coins against
    // the cost as it stands, then takes the cost for the player's VIP state.
    void OnPlayerDataChange();

    void RemapReferences(const engine::CloneMap& map) override;

    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Text> txtTipsCost;
    engine::Ref<engine::Text> txtTip;
    engine::Ref<engine::Button> btnViewTips;
    engine::Ref<engine::Text> txtSkip;
    engine::Ref<engine::Button> btnAd;
    engine::Ref<engine::Text> txtBrainNum;
    engine::Ref<engine::Button> btnShop;
    engine::Ref<engine::Text> txtShop;
    int tipsCost = 50;
    int AddBrain = 50;

protected:
    // Replaces the base's: removes the data listener.
    void OnDestroy() override;
};
