/*
 * Fills a hint offer with its widgets, texts and price. Opening first runs OnPlayerDataChange,
 * which shows or hides the buttons and sets tipsCost from the VIP flag, and then writes that cost
 * into the texts. OnCreateUI has to find the widgets before that, as a text without a widget is
 * skipped.
 */
#include "game/screens/UIViewTips.h"

#include "game/screens/ScreenWidgets.h"
#include "shell/DataManager.h"
#include "shell/EventManager.h"
#include "shell/EventName.h"

namespace {

// The price when isVip is set; other players pay kCost, twice as much.
constexpr int kVipCost = 25;
constexpr int kCost = 50;

}  // namespace

void UIViewTips::OnCreateUI() {
    txtTitle = screens::FindWidget<engine::Text>(*this, "BG/txtTitle");
    btnClose = screens::FindWidget<engine::Button>(*this, "BG/btnClose");
    txtTipsCost = screens::FindWidget<engine::Text>(*this, "BG/ImgTips/txtTipsCost");
    txtTip = screens::FindWidget<engine::Text>(*this, "BG/txtTip");
    btnViewTips = screens::FindWidget<engine::Button>(*this, "BG/btnViewTips");
    txtSkip = screens::FindWidget<engine::Text>(*this, "BG/btnViewTips/txtSkip");
    btnAd = screens::FindWidget<engine::Button>(*this, "BG/btnAd");
    txtBrainNum = screens::FindWidget<engine::Text>(*this, "BG/btnAd/txtBrainNum");
    btnShop = screens::FindWidget<engine::Button>(*this, "BG/btnShop");
    txtShop = screens::FindWidget<engine::Text>(*this, "BG/btnShop/txtShop");
}

void UIViewTips::OnOpenUI() {
    // Must run before the cost is read, since it sets tipsCost: a VIP player then sees "X 25"
    // instead of the "X 50" that the field's default would give.
    OnPlayerDataChange();
    const std::string cost = std::to_string(tipsCost);
    auto set = [](const engine::Ref<engine::Text>& text, const std::string& value) {
        if (engine::Text* t = text.get()) {
            t->SetText(value);
        }
    };
    set(txtTitle, "Hints");
    set(txtTipsCost, "X " + cost);
    std::string tip = "You need to consume $a token to get the hint. Are you sure?";
    // The literal above contains "$a", so find cannot fail here; replacing its 2 characters with
    // "25" gives "consume 25 token".
    tip.replace(tip.find("$a"), 2, cost);
    set(txtTip, tip);
    set(txtSkip, "Hints");
    set(txtBrainNum, "+" + std::to_string(AddBrain));
    set(txtShop, "SHOP");
}

void UIViewTips::OnPlayerDataChange() {
    const PlayerData& record = DataManager::Instance().playerData;
    const bool enough = record.brainPower >= tipsCost;
    screens::SetShown(btnViewTips.get(), enough);
    screens::SetShown(btnAd.get(), !enough);
    screens::SetShown(btnShop.get(), !enough);
    tipsCost = record.isVip ? kVipCost : kCost;
}

void UIViewTips::OnDestroy() {
    EventManager::RemoveEvent(EventName::OnPlayerDataChange, this, &UIViewTips::OnPlayerDataChange);
}

void UIViewTips::RemapReferences(const engine::CloneMap& map) {
    UIBase::RemapReferences(map);
    // Texts and buttons need a loop each, because the pointers in one braced list must share a
    // type. A new widget field belongs in the list of its type.
    for (auto* ref : {&txtTitle, &txtTipsCost, &txtTip, &txtSkip, &txtBrainNum, &txtShop}) {
        map.Remap(*ref);
    }
    for (auto* ref : {&btnClose, &btnViewTips, &btnAd, &btnShop}) {
        map.Remap(*ref);
    }
}
