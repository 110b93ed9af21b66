#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/UIBase.h"

// The five-star rating prompt. Five stars lead to the store's review, fewer to the feedback
// box; either way the player counts as having rated and the prompt is destroyed. It has no
// close button.
class UIRate : public UIBase {
public:
    UIRate() { AniTime = 0.3f; }

    void OnCreateUI() override;
    void OnOpenUI() override { GetStars(0); }
    void OnCloseUI() override {}

    // Lights the first `index` stars; OK takes a rating of at least one star.
    void GetStars(int index);
    // The OK button.
    void Rate();

    void RemapReferences(const engine::CloneMap& map) override;

    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtTips;
    engine::Ref<engine::Transform> trsBtnStarsGrid;
    engine::Ref<engine::Button> btnOk;
    engine::Ref<engine::Text> txtOk;
    std::vector<engine::Ref<engine::Button>> btnStars;
    std::vector<engine::Ref<engine::Image>> imgStars;
    int num = 0;

protected:
    void Start() override;
};
