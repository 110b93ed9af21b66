/*
 * Shows fixed captions and tests the connection only when retry is pressed. Online, the stored
 * action runs and the pop-up hides; offline, it hides and the manager opens it again with the same
 * action.
 */
#include "game/screens/UINoNetwork.h"

#include "game/screens/ScreenWidgets.h"
#include "shell/UIManager.h"

// Members are copied one by one so that callBack can be left out and start empty. A member added
// later must be listed here too, or copies get its default value.
UINoNetwork::UINoNetwork(const UINoNetwork& other)
    : UIBase(other),
      INoNetworkScreen(other),
      txtTitle(other.txtTitle),
      txtTips(other.txtTips),
      btnTryAgain(other.btnTryAgain),
      txtTryAgain(other.txtTryAgain) {}

void UINoNetwork::OnCreateUI() {
    txtTitle = screens::FindWidget<engine::Text>(*this, "BG/txtTitle");
    txtTips = screens::FindWidget<engine::Text>(*this, "BG/txtTips");
    btnTryAgain = screens::FindWidget<engine::Button>(*this, "BG/btnTryAgain");
    txtTryAgain = screens::FindWidget<engine::Text>(*this, "BG/btnTryAgain/txtTryAgain");
}

void UINoNetwork::OnOpenUI() {
    if (engine::Text* title = txtTitle.get()) {
        title->SetText("No network");
    }
    if (engine::Text* tips = txtTips.get()) {
        tips->SetText("opss, lost the network!!!");
    }
    if (engine::Text* retry = txtTryAgain.get()) {
        retry->SetText("retry");
    }
}

void UINoNetwork::Start() {
    if (engine::Button* retry = btnTryAgain.get()) {
        retry->onClick().AddListener(this, [this] { TryAgain(); });
    }
}

void UINoNetwork::TryAgain() {
    if (UIManager::CheckNetWork()) {
        // The action may open this pop-up again and store a new one; run the one of this press.
        std::function<void()> action = callBack;
        // Calling an empty std::function throws, so without an action the press merely hides the
        // pop-up.
        if (action) {
            action();
        }
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(false);
    UIManager::Instance().OpenUINoNetwork(callBack);
}

void UINoNetwork::RemapReferences(const engine::CloneMap& map) {
    UIBase::RemapReferences(map);
    map.Remap(txtTitle);
    map.Remap(txtTips);
    map.Remap(btnTryAgain);
    map.Remap(txtTryAgain);
}
