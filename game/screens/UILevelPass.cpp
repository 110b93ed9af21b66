/*
 * Takes the pop-up from opening to payout. Each opening starts a new numbered showing and
 * schedules the rating check; a button then plays an advertisement, asks for a network retry or
 * goes straight on, and the paths that finish meet in CloseUI. Callbacks from advertisements and
 * the retry carry a Ref to the pop-up plus the showing number, so an answer that comes late can be
 * told from a current one. Coins and counters live in the shared player record, which CloseUI
 * saves.
 */
#include "game/screens/UILevelPass.h"

#include "engine/base/Log.h"
#include "engine/base/Saturating.h"
#include "game/screens/ScreenGates.h"
#include "game/screens/ScreenWidgets.h"
#include "sdk/VerumoApp.h"
#include "shell/AudioManager.h"
#include "shell/DataManager.h"
#include "shell/DataPath.h"
#include "shell/EventManager.h"
#include "shell/NumberText.h"
#include "shell/SDKCustomEventName.h"
#include "shell/Tool.h"
#include "shell/TweenExt.h"
#include "shell/UIManager.h"
#include "shell/UIName.h"

namespace {

constexpr float kRatingDelay = 0.3f;

PlayerData& Record() {
    return DataManager::Instance().playerData;
}

}  // namespace

UILevelPass::UILevelPass() : lastInterInterstitialAdTime(Tool::GetDateTimeNow()) {
    AniTime = 0.3f;
}

void UILevelPass::OnCreateUI() {
    btnNext = screens::FindWidget<engine::Button>(*this, "Content/BG/btnNext");
    btnAd = screens::FindWidget<engine::Button>(*this, "Content/BG/btnAd");
}

void UILevelPass::OnOpenUI() {
    // CloseUI only hides the object, so an instance can be shown again: clearing the flag lets it
    // pay once more, and the new number makes callbacks of earlier showings fail their comparison.
    closed_ = false;
    ++showing_;
    cdTime = 5;
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayAudio(SoundsEffect::Applaud);
    }
    // Replaces anything SetData stored before the opening. CloseUI works out the next level from
    // this copy, not from the manager's value at that time.
    lvId = UIManager::Instance().curLevel;
    engine::Ref<UILevelPass> self(this);
    // The pop-up may be gone when the delay ends, so the callback goes through the Ref and does
    // nothing on null.
    TweenExt::DoDelay(transform(), kRatingDelay).OnComplete([self] {
        if (UILevelPass* pass = self.get()) {
            pass->RatingCheck();
        }
    });
}

void UILevelPass::RatingCheck() {
    const PlayerData& record = Record();
    if (screens::AsksForRating(lvId, DataManager::Instance().isOrganic, record.isAppReviewed)) {
        UIManager::Instance().OpenUI(UIName::UIRate, nullptr, true);
    }
}

void UILevelPass::Start() {
    if (engine::Button* next = btnNext.get()) {
        next->onClick().AddListener(this, [this] { ShowIntAd(); });
    }
    if (engine::Button* doubled = btnAd.get()) {
        doubled->onClick().AddListener(this, [this] { ShowDoubleAd(); });
    }
}

void UILevelPass::ShowIntAd() {
    if (closed_) {
        return;
    }
    PlayerData& record = Record();
    // Players who get no advertisements are paid at once, and their press is not counted below.
    if (!screens::ShowsAds(record.isVip)) {
        CloseUI();
        return;
    }
    // Raised before it is known whether an advertisement is ready and set back to 0 when one has
    // closed, so presses that showed none add up.
    record.SuccessiveNoAdsStages += 1;
    const std::string key = SDKCustomEventName::Nothanks_Level + NumberToText(lvId);
    engine::Ref<UILevelPass> self(this);
    if (VerumoSDK::VerumoApp::InterstitialIsReady(key)) {
        auto press = std::make_shared<PressRecord>();
        press->isDelayComplete = false;
        press->showing = showing_;
        if (AudioManager* audio = AudioManager::Instance()) {
            // The music stays off until OnInterstitialClosed starts it again.
            audio->StopBGM();
        }
        auto listener = VerumoSDK::OnIntersListener::Create([self, press] {
            EventManager::Dispatch([self, press] {
                if (UILevelPass* pass = self.get()) {
                    pass->OnInterstitialClosed(press);
                }
            });
        });
        VerumoSDK::VerumoApp::ShowInterstitialAd(key, listener);
        return;
    }
    // With nothing ready, an offline player is held at the retry pop-up, while an online one goes
    // on without an advertisement.
    if (!UIManager::CheckNetWork()) {
        OpenNoNetwork();
        return;
    }
    CloseUI();
}

void UILevelPass::OnInterstitialClosed(const std::shared_ptr<PressRecord>& press) {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlayBGM();
    }
    UIManager::Instance().levelStartTime = Tool::GetDateTimeNow();
    PlayerData& record = Record();
    // The counters change before CloseUI, because that call is what writes the record to disk.
    record.SuccessiveNoAdsStages = 0;
    record.ShowAdsTotalTimes += 1;
    record.SuccessiveIntAdsTimes += 1;
    // The flag stops a second report of the same press, the number a report from an earlier
    // showing: a press made in showing 1 and reported during showing 2 leaves the pop-up open.
    if (!press->isDelayComplete && press->showing == showing_) {
        press->isDelayComplete = true;
        CloseUI();
    }
}

void UILevelPass::ShowDoubleAd() {
    if (closed_) {
        return;
    }
    const std::string key = SDKCustomEventName::Double_Level + NumberToText(lvId);
    engine::Ref<UILevelPass> self(this);
    if (VerumoSDK::VerumoApp::RewardAdIsReady(key)) {
        const int showing = showing_;
        auto listener = VerumoSDK::OnRewardListener::Create([self, showing](double) {
            EventManager::Dispatch([self, showing] {
                UILevelPass* pass = self.get();
                // A reward that comes after this showing was closed pays nothing more.
                if (pass == nullptr || pass->closed() || pass->showing() != showing) {
                    return;
                }
                // The extra coins must be added before CloseUI, which adds the normal award and
                // saves: 20 here and 10 there make 30. The saturating sum stops at the type's
                // limit instead of overflowing.
                Record().CoinsNum = engine::SaturatingAdd(Record().CoinsNum, screens::kDoubleExtraCoins);
                pass->CloseUI();
            });
        });
        VerumoSDK::VerumoApp::ShowRewardVideoAd(key, listener);
        return;
    }
    if (UIManager::CheckNetWork()) {
        CloseUI();
        return;
    }
    OpenNoNetwork();
}

void UILevelPass::OpenNoNetwork() {
    engine::Ref<UILevelPass> self(this);
    const int showing = showing_;
    UIManager::Instance().OpenUINoNetwork([self, showing] {
        UILevelPass* pass = self.get();
        if (pass != nullptr && pass->showing() == showing) {
            pass->CloseUI();
        }
    });
}

void UILevelPass::CloseUI() {
    if (closed_) {
        engine::Log::Warning("UILevelPass: level " + NumberToText(lvId) + " was closed already");
        return;
    }
    // Set before the steps below, so that a call arriving while they run is turned away and cannot
    // pay twice.
    closed_ = true;
    PlayerData& record = Record();
    record.CoinsNum = engine::SaturatingAdd(record.CoinsNum, screens::kPassCoins);
    Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), record);
    UIManager& manager = UIManager::Instance();
    // After level 7 this becomes 8. It is in place before the new UIMain opens, and the old screen
    // is given up first so that two boards do not stand side by side.
    manager.curLevel = lvId + 1;
    manager.DestroyUI(UIName::UIMain);
    manager.OpenUI(UIName::UIMain, nullptr, true);
    gameObject()->SetActive(false);
}

void UILevelPass::RemapReferences(const engine::CloneMap& map) {
    UIBase::RemapReferences(map);
    map.Remap(btnNext);
    map.Remap(btnAd);
}
