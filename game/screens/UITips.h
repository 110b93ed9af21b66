#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/IToastScreen.h"
#include "shell/UIBase.h"

// The toast: a short text on a black strip that rises and fades out, then hides itself. A new
// toast replaces the running one at once, from the bottom and opaque.
class UITips : public UIBase, public IToastScreen {
public:
    // Height the text rises to, and how long the rise and the fade take.
    static constexpr float kRiseY = 50.0f;
    static constexpr float kRiseSeconds = 2.0f;
    static constexpr float kFadeSeconds = 1.0f;

    UITips() { AniTime = 0.3f; }
    // A copy runs none of the original's tweens.
    UITips(const UITips& other);

    void OnCreateUI() override {}
    void OnOpenUI() override {}
    void OnCloseUI() override {}

    void SetTips(const std::string& tips, float stayTime) override;
    void DoAnimator();

    void RemapReferences(const engine::CloneMap& map) override;

    engine::Ref<engine::Text> txtTips;
    engine::Ref<engine::Image> bg;
    engine::Tween MoveY;
    engine::Tween Fadeself;
    engine::Tween FadeTxt;
    float stayTime = 1.0f;

protected:
    // Replaces the base's creation steps: finds the text and its strip.
    void Awake() override;
    void Start() override;
    // Replaces the base's: back to the start position and opaque.
    void OnDisable() override;

private:
    void ResetLook();
};
