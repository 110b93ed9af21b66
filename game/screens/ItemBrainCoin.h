#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/screens/PricingTable.h"

// A shop row: shows a product's reward and price and buys it; a purchase adds the product's
// Rewards to the player's brain coins, saved at once.
class ItemBrainCoin : public engine::Component {
public:
    ItemBrainCoin() = default;

    void SetData(const Class_PricingTable& row);
    void Buy();

    void RemapReferences(const engine::CloneMap& map) override;

    engine::Ref<engine::Text> txtNum;
    engine::Ref<engine::Button> btnBuy;
    engine::Ref<engine::Text> txtCost;
    Class_PricingTable classPricingTable;

protected:
    void Awake() override;
    void Start() override;
};
