#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/screens/PricingTable.h"
#include "shell/UIBase.h"

// The no-ads purchase pop-up: price, buy and restore. A purchase or a restore of the no-ads
// product makes the player VIP (no banner, no interstitials); the VIP state is saved as soon as
// the store reports it.
class UIVip : public UIBase {
public:
    UIVip() { AniTime = 0.3f; }

    void OnCreateUI() override;
    void OnOpenUI() override {}
    void OnCloseUI() override {}

    void Buy();
    void Restore();

    void RemapReferences(const engine::CloneMap& map) override;

    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Button> btnBuy;
    engine::Ref<engine::Text> txtPrice;
    engine::Ref<engine::Button> btnRestore;
    Class_PricingTable classPricingTable;

protected:
    void Start() override;

private:
    // The store reported the purchase of `productId` for the order of `orderedId` (game thread).
    void OnPaid(const std::string& orderedId, const std::string& productId);
};
