#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "shell/UIBase.h"

// The pop-up after a passed level: applause, maybe the rating prompt, and two ways on: next
// (an interstitial unless VIP, then 10 coins) and double (a rewarded advertisement worth 20 more).
// Both end in CloseUI, which pays, opens the next board and hides the pop-up.
//
// CloseUI takes effect once per showing: a second close report, a reward after the close or a
// second press adds no coins and opens no second board.
class UILevelPass : public UIBase {
public:
    UILevelPass();

    void OnCreateUI() override;
    void OnOpenUI() override;
    void OnCloseUI() override {}

    // The next button.
    void ShowIntAd();
    // The double button.
    void ShowDoubleAd();
    // Award, next level, hide.
    void CloseUI();
    void SetData(int levelId) { lvId = levelId; }

    // Whether this showing has been closed already.
    bool closed() const { return closed_; }
    // Number of the current showing (1 for the first).
    int showing() const { return showing_; }

    engine::Ref<engine::Button> btnNext;
    engine::Ref<engine::Button> btnAd;
    double lvId = 0;
    std::int64_t lastInterInterstitialAdTime = 0;
    int AdsInsertCoins = 10;
    int AdsRewardCoins = 30;
    float cdTime = 5;
    float singleSecond = 1;

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;

private:
    // One per press of the next button: its interstitial closes the pop-up at most once.
    struct PressRecord {
        bool isDelayComplete = false;
        // The showing the press belongs to; a late report never closes a later showing.
        int showing = 0;
    };

    void RatingCheck();
    // Offline: the no-network pop-up, whose retry closes this showing.
    void OpenNoNetwork();
    // The interstitial of a press has closed (game thread).
    void OnInterstitialClosed(const std::shared_ptr<PressRecord>& press);

    bool closed_ = false;
    // Counts the showings of the pop-up.
    int showing_ = 0;
};
