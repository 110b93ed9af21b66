/*
 * Runs the life of a screen: it prepares the fields the animations need, plays the opening tween
 * on activation and the closing tween on request. Awake must come first, because the tweens read
 * Content, canvasGroup, width and height, which it fills. Closing goes from DoCloseUI through a
 * tween to FinishClose, whose deactivation leads to OnDisable and so to OnCloseUI. Each closing
 * tween brings a reset, so the next showing finds the screen at its normal scale, alpha or
 * position.
 */
#include "shell/UIBase.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Application.h"
#include "engine/base/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Tween.h"

// OnCreateUI comes last, so a subclass finds Content, the canvas group and the screen size already
// set.
void UIBase::Awake() {
    if (!Content) {
        Content = transform();
    }
    // This assignment replaces any earlier canvasGroup with the one on the screen's own object,
    // and a missing one is added so that fades and pausing have something to act on.
    canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!canvasGroup) {
        canvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
    }
    width = engine::Application::screenWidth();
    height = engine::Application::screenHeight();
    OnCreateUI();
}

// The tween has already set its start state when OnOpenUI runs, so a PopIn screen has scale 0 at
// that moment.
void UIBase::OnEnable() {
    PlayOpenAnimation();
    OnOpenUI();
}

void UIBase::OnDisable() {
    OnCloseUI();
}

// An OnCloseUI override must stand a second call with no OnOpenUI in between, since a hidden
// screen that is destroyed gets here too.
void UIBase::OnDestroy() {
    OnCloseUI();
}

void UIBase::PlayOpenAnimation() {
    engine::Transform* content = Content.get();
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    switch (uiOpenUIAniType) {
        case UIOpenUIAniType::PopIn:
            if (content != nullptr) {
                // The start value is set at once because the tween runs from the current one; at
                // scale 1 there would be nothing to grow.
                content->SetLocalScale({0, 0, 0});
                engine::DOScale(content, engine::Vector3::one(), AniTime);
            }
            break;
        case UIOpenUIAniType::FadeIn:
            if (engine::CanvasGroup* group = canvasGroup.get()) {
                group->SetAlpha(0);
                engine::DOFade(group, 1, kFadeTime);
            }
            break;
        case UIOpenUIAniType::MoveUpIn:
        case UIOpenUIAniType::MoveDownIn:
            if (content != nullptr) {
                // On a screen 1920 high, MoveUpIn starts at y = -1920 and rises to 0, while
                // MoveDownIn starts at 1920 and sinks to 0. x and z are zeroed, so the content
                // rests at its local origin.
                content->SetLocalPosition({0, uiOpenUIAniType == UIOpenUIAniType::MoveUpIn ? -h : h, 0});
                engine::DOLocalMoveY(content, 0, AniTime);
            }
            break;
        case UIOpenUIAniType::MoveLeftIn:
        case UIOpenUIAniType::MoveRightIn:
            if (content != nullptr) {
                content->SetLocalPosition({uiOpenUIAniType == UIOpenUIAniType::MoveLeftIn ? -w : w, 0, 0});
                engine::DOLocalMoveX(content, 0, AniTime);
            }
            break;
        default:  // None, and values no template should hold
            break;
    }
}

void UIBase::DoCloseUI() {
    DoCloseUI(nullptr);
}

void UIBase::DoCloseUI(Callback callback) {
    engine::Transform* content = Content.get();
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    engine::Ref<UIBase> self(this);
    // Runs when the tween ends; the screen may be gone by then (its tween dies with its content,
    // but Content may lie outside the screen).
    auto finish = [self, callback](std::function<void(UIBase&)> reset) {
        return [self, callback, reset = std::move(reset)] {
            if (UIBase* ui = self.get()) {
                ui->FinishClose(callback, reset);
            }
        };
    };
    // Content is looked up again when the tween ends, because the raw pointer taken above may no
    // longer be valid by then.
    auto resetPosition = [](UIBase& ui) {
        if (engine::Transform* t = ui.Content.get()) {
            t->SetLocalPosition({0, 0, 0});
        }
    };
    switch (uiCloseUIAniType) {
        case UICloseUIAniType::None:
            FinishClose(callback, nullptr);
            break;
        case UICloseUIAniType::PopOut:
            if (content != nullptr) {
                engine::DOScale(content, engine::Vector3{0, 0, 0}, AniTime).OnComplete(finish([](UIBase& ui) {
                    if (engine::Transform* t = ui.Content.get()) {
                        t->SetLocalScale(engine::Vector3::one());
                    }
                }));
            }
            break;
        case UICloseUIAniType::FadeOut:
            if (engine::CanvasGroup* group = canvasGroup.get()) {
                engine::DOFade(group, 0, kFadeTime).OnComplete(finish([](UIBase& ui) {
                    if (engine::CanvasGroup* g = ui.canvasGroup.get()) {
                        g->SetAlpha(1);
                    }
                }));
            }
            break;
        case UICloseUIAniType::MoveUpOut:
        case UICloseUIAniType::MoveDownOut:
            if (content != nullptr) {
                // Up and down name the direction of travel: MoveUpIn begins at -h and MoveUpOut
                // ends at h. Left and right name the side instead, so MoveLeftIn begins at -w and
                // MoveLeftOut ends at -w too.
                const float y = uiCloseUIAniType == UICloseUIAniType::MoveUpOut ? h : -h;
                engine::DOLocalMoveY(content, y, AniTime).OnComplete(finish(resetPosition));
            }
            break;
        case UICloseUIAniType::MoveLeftOut:
        case UICloseUIAniType::MoveRightOut:
            if (content != nullptr) {
                const float x = uiCloseUIAniType == UICloseUIAniType::MoveLeftOut ? -w : w;
                engine::DOLocalMoveX(content, x, AniTime).OnComplete(finish(resetPosition));
            }
            break;
        default:  // an unknown kind leaves the screen shown
            break;
    }
}

// The reset waits until the screen is inactive, so it is not seen jumping back. The callback comes
// last because it may open this screen again; a later reset would then overwrite the start state
// of the new opening tween.
void UIBase::FinishClose(const Callback& callback, const std::function<void(UIBase&)>& reset) {
    // Deactivation runs OnCloseUI before the reset and the callback.
    gameObject()->SetActive(false);
    if (reset) {
        reset(*this);
    }
    if (callback) {
        callback();
    }
}

// Pauses are not counted: one OnResume undoes any number of OnPause calls.
void UIBase::OnPause() {
    if (engine::CanvasGroup* group = canvasGroup.get()) {
        group->SetBlocksRaycasts(false);
    }
}

void UIBase::OnResume() {
    if (engine::CanvasGroup* group = canvasGroup.get()) {
        group->SetBlocksRaycasts(true);
    }
}

void UIBase::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    engine::Ref<engine::GameObject> content;
    if (ctx.Read(fields, "Content", content)) {
        Content = content ? content->transform() : nullptr;
    }
    ctx.ReadRef(fields, "canvasGroup", canvasGroup);
    int kind = 0;
    if (ctx.Read(fields, "uiOpenUIAniType", kind)) {
        // The number is cast without a range check; one that matches no enumerator ends in the
        // default branch of the animation switches.
        uiOpenUIAniType = static_cast<UIOpenUIAniType>(kind);
    }
    if (ctx.Read(fields, "uiCloseUIAniType", kind)) {
        uiCloseUIAniType = static_cast<UICloseUIAniType>(kind);
    }
    ctx.Read(fields, "AniTime", AniTime);
    ctx.Read(fields, "DoubleTipsNum", DoubleTipsNum);
    std::string atlas;
    // An empty path counts as no atlas, and a failed load is logged and leaves spriteAtlas as it
    // was.
    if (ctx.Read(fields, "spriteAtlas", atlas) && !atlas.empty()) {
        auto loaded = engine::Resources::Load<engine::SpriteAtlas>(atlas);
        if (loaded) {
            spriteAtlas = loaded.shared();
        } else {
            engine::Log::Error(ctx.sourceName() + ": sprite atlas \"" + atlas + "\" of " + name() +
                               " cannot be loaded: " + loaded.error());
        }
    }
}

// The defaulted copy constructor leaves both references naming the source's objects, so they are
// mapped here. The atlas is shared read-only data and needs no mapping.
void UIBase::RemapReferences(const engine::CloneMap& map) {
    map.Remap(Content);
    map.Remap(canvasGroup);
}
