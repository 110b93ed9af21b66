/*
 * Plays one toast at a time: SetTips stops the running tweens, takes the new text and stay,
 * restores the look and starts DoAnimator, whose text fade switches the object off at its end.
 * Start hands the toast to UIManager, and disabling the toast restores its look for the next
 * showing.
 */
#include "game/screens/UITips.h"

#include "game/screens/ScreenWidgets.h"
#include "shell/UIManager.h"

UITips::UITips(const UITips& other)
    : UIBase(other), IToastScreen(other), txtTips(other.txtTips), bg(other.bg), stayTime(other.stayTime) {}

void UITips::Awake() {
    txtTips = screens::FindWidget<engine::Text>(*this, "txtTips");
    bg = screens::FindWidget<engine::Image>(*this, "txtTips/tipBg");
}

void UITips::Start() {
    UIManager::Instance().uiTips = this;
    if (engine::Image* strip = bg.get()) {
        strip->transform()->SetLocalPosition({0, 0, 0});
    }
}

void UITips::ResetLook() {
    if (engine::Text* text = txtTips.get()) {
        text->transform()->SetLocalPosition({0, 0, 0});
        text->SetColor(engine::Color{1, 1, 1, 1});
    }
    if (engine::Image* strip = bg.get()) {
        strip->SetColor(engine::Color{0, 0, 0, 1});
    }
}

void UITips::OnDisable() {
    ResetLook();
}

void UITips::SetTips(const std::string& tips, float stay) {
    // The old tweens must stop before ResetLook: a live one would go on moving or fading the new
    // toast, and the old FadeTxt could hide it early.
    MoveY.Kill();
    Fadeself.Kill();
    FadeTxt.Kill();
    stayTime = stay;
    if (engine::Text* text = txtTips.get()) {
        text->SetText(tips);
    }
    ResetLook();
    DoAnimator();
}

void UITips::DoAnimator() {
    engine::Text* text = txtTips.get();
    engine::Image* strip = bg.get();
    if (text == nullptr || strip == nullptr) {
        return;
    }
    MoveY = engine::DOLocalMoveY(text->transform(), kRiseY, kRiseSeconds);
    // Both fades wait for stayTime while the rise starts at once: with a stay of 1 they run from
    // second 1 to second 2, ending together with the 2-second rise.
    Fadeself = engine::DOFade(strip, 0, kFadeSeconds).SetDelay(stayTime);
    engine::Ref<UITips> self(this);
    FadeTxt = engine::DOFade(text, 0, kFadeSeconds).SetDelay(stayTime).OnComplete([self] {
        if (UITips* toast = self.get()) {
            toast->gameObject()->SetActive(false);
        }
    });
}

void UITips::RemapReferences(const engine::CloneMap& map) {
    UIBase::RemapReferences(map);
    map.Remap(txtTips);
    map.Remap(bg);
}
