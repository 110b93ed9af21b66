/*
 * Keeps a once-per-second countdown on a text label. OnOpenUI resets the count, Update gathers
 * frame time and takes one off per full second, and the screen closes when the count reaches zero.
 */
#include "game/screens/UIInterstitialAdsTip.h"

#include "engine/core/Time.h"
#include "game/screens/ScreenWidgets.h"

void UIInterstitialAdsTip::OnCreateUI() {
    txtTips = screens::FindWidget<engine::Text>(*this, "txtTips");
}

void UIInterstitialAdsTip::OnOpenUI() {
    cd = kCountdown;
    ShowCount();
}

void UIInterstitialAdsTip::OnCloseUI() {
    cd = 0;
    deltaTime = 0;
}

void UIInterstitialAdsTip::ShowCount() {
    if (engine::Text* text = txtTips.get()) {
        text->SetText("Interstitial Ads will display within " + std::to_string(cd) + "s");
    }
}

void UIInterstitialAdsTip::Update() {
    deltaTime += engine::Time::deltaTime();
    if (deltaTime < 1) {
        return;
    }
    // Taking 1 off instead of zeroing keeps the remainder: at 1.2 the next second starts from 0.2.
    deltaTime -= 1;
    cd -= 1;
    ShowCount();
    if (cd <= 0) {
        DoCloseUI();
    }
}

void UIInterstitialAdsTip::RemapReferences(const engine::CloneMap& map) {
    UIBase::RemapReferences(map);
    map.Remap(txtTips);
}
