/*
 * Collects a star rating and routes it. OnCreateUI gathers the button and lit image of each usable
 * star into two parallel lists, Start ties each button to its rating, and GetStars redraws the row
 * and keeps the choice in num. Rate reads num, reports it, opens the review or the feedback box,
 * saves the record and destroys the prompt.
 */
#include "game/screens/UIRate.h"

#include "engine/base/Log.h"
#include "game/screens/ScreenWidgets.h"
#include "sdk/VerumoApp.h"
#include "shell/DataManager.h"
#include "shell/DataPath.h"
#include "shell/NumberText.h"
#include "shell/SDKCustomEventName.h"
#include "shell/Tool.h"
#include "shell/UIManager.h"
#include "shell/UIName.h"

namespace {

constexpr int kFullRating = 5;

// "rate_L%l" with the level in place of "%l".
std::string RateEventName(double level) {
    std::string name = SDKCustomEventName::Rate;
    const std::string mark = "%l";
    const auto at = name.find(mark);
    // For level 12 the name becomes "rate_L12". A name without the mark is returned unchanged.
    if (at != std::string::npos) {
        name.replace(at, mark.size(), NumberToText(level));
    }
    return name;
}

}  // namespace

void UIRate::OnCreateUI() {
    txtTitle = screens::FindWidget<engine::Text>(*this, "BG/txtTitle");
    txtTips = screens::FindWidget<engine::Text>(*this, "BG/txtTips");
    if (engine::Transform* grid = transform()->Find("BG/trsBtnStarsGrid")) {
        trsBtnStarsGrid = grid;
    } else {
        engine::Log::Error(name() + ": no child \"BG/trsBtnStarsGrid\"");
    }
    btnOk = screens::FindWidget<engine::Button>(*this, "BG/btnOk");
    txtOk = screens::FindWidget<engine::Text>(*this, "BG/btnOk/txtOk");
    if (engine::Transform* grid = trsBtnStarsGrid.get()) {
        for (engine::Transform* star : grid->children()) {
            engine::Transform* lit = star->GetChild(0);
            auto* button = star->gameObject()->GetComponent<engine::Button>();
            auto* image = lit != nullptr ? lit->gameObject()->GetComponent<engine::Image>() : nullptr;
            if (button == nullptr || image == nullptr) {
                engine::Log::Error(name() + ": the star " + star->gameObject()->name() +
                                   " needs a button and a first child with an image");
                // Leaving out both entries keeps btnStars and imgStars in step, so one index means
                // the same star in each. Later stars move down: with one of five skipped, the
                // highest rating is 4.
                continue;
            }
            btnStars.emplace_back(button);
            imgStars.emplace_back(image);
        }
    }
}

void UIRate::GetStars(int index) {
    for (std::size_t i = 0; i < imgStars.size(); ++i) {
        // A rating of 3 lights images 0, 1 and 2 and hides the rest; 0, used on opening, clears
        // the row.
        screens::SetShown(imgStars[i].get(), static_cast<int>(i) < index);
    }
    if (engine::Button* ok = btnOk.get()) {
        ok->SetInteractable(index > 0);
    }
    num = index;
}

void UIRate::Start() {
    for (std::size_t i = 0; i < btnStars.size(); ++i) {
        if (engine::Button* star = btnStars[i].get()) {
            // Positions count from 0 and ratings from 1. The value is captured by copy because i
            // moves on before any click.
            const int stars = static_cast<int>(i) + 1;
            star->onClick().AddListener(this, [this, stars] { GetStars(stars); });
        }
    }
    if (engine::Button* ok = btnOk.get()) {
        ok->onClick().AddListener(this, [this] { Rate(); });
    }
}

void UIRate::Rate() {
    if (num <= 0) {
        return;  // OK is not interactable without a star
    }
    UIManager& manager = UIManager::Instance();
    VerumoSDK::VerumoApp::CustomEvent(RateEventName(manager.curLevel), std::to_string(num));
    if (num == kFullRating) {
        VerumoSDK::VerumoApp::CustomEvent("RateFiveStar", DataManager::Instance().chanel);
        VerumoSDK::VerumoApp::AppReview();
    } else {
        manager.OpenUI(UIName::UIFeedback, nullptr, true);
    }
    PlayerData& record = DataManager::Instance().playerData;
    // Set after low ratings too. UILevelPass hands this flag to AsksForRating when it decides
    // whether to open the prompt.
    record.isAppReviewed = true;
    Tool::UniversalSaveDataByBF(DataPath::PlayerDataFilePath(), record);
    // Kept as the last step, so no member is touched once the prompt has been given up.
    manager.DestroyUI(this);
}

void UIRate::RemapReferences(const engine::CloneMap& map) {
    UIBase::RemapReferences(map);
    map.Remap(txtTitle);
    map.Remap(txtTips);
    map.Remap(trsBtnStarsGrid);
    map.Remap(btnOk);
    map.Remap(txtOk);
    // The loop variable must be a reference: remapping a copy would leave the Ref in the list
    // unchanged.
    for (auto& star : btnStars) {
        map.Remap(star);
    }
    for (auto& image : imgStars) {
        map.Remap(image);
    }
}
