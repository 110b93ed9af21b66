#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "shell/UIBase.h"

// A three-second countdown before an interstitial; it closes itself at 0 and shows no
// advertisement itself.
class UIInterstitialAdsTip : public UIBase {
public:
    static constexpr int kCountdown = 3;

    UIInterstitialAdsTip() { AniTime = 0.3f; }

    void OnCreateUI() override;
    void OnOpenUI() override;
    void OnCloseUI() override;

    engine::Ref<engine::Text> txtTips;
    int cd = kCountdown;
    float deltaTime = 0;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Update() override;

private:
    void ShowCount();
};
