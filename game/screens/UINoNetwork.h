#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shell/INoNetworkScreen.h"
#include "shell/UIBase.h"

// "No network" with a retry button: once the device is online again the stored action runs
// and the pop-up hides; while offline it stays up with the same action.
class UINoNetwork : public UIBase, public INoNetworkScreen {
public:
    UINoNetwork() { AniTime = 0.3f; }
    // A copy keeps no action: the action belongs to one opening.
    UINoNetwork(const UINoNetwork& other);

    void OnCreateUI() override;
    void OnOpenUI() override;
    void OnCloseUI() override {}

    // The screen manager stores the retry action here each time it opens the pop-up.
    void SetCallBack(std::function<void()> retry) override { callBack = std::move(retry); }
    void SetCallback(std::function<void()> callback) { SetCallBack(std::move(callback)); }
    // The retry button.
    void TryAgain();

    void RemapReferences(const engine::CloneMap& map) override;

    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtTips;
    engine::Ref<engine::Button> btnTryAgain;
    engine::Ref<engine::Text> txtTryAgain;
    std::function<void()> callBack;

protected:
    void Start() override;
};
