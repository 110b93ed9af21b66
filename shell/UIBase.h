#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/CanvasGroup.h"

// How a screen comes in each time it is shown. Values are stored in templates as numbers.
enum class UIOpenUIAniType : std::int32_t {
    None = 0,
    PopIn = 1,
    FadeIn = 2,
    MoveUpIn = 3,
    MoveDownIn = 4,
    MoveLeftIn = 5,
    MoveRightIn = 6,
};

// How a screen leaves on DoCloseUI.
enum class UICloseUIAniType : std::int32_t {
    None = 0,
    PopOut = 1,
    FadeOut = 2,
    MoveUpOut = 3,
    MoveDownOut = 4,
    MoveLeftOut = 5,
    MoveRightOut = 6,
};

// Base of every screen and pop-up (and of the puzzle board). The screen manager makes a screen
// from its template, shows it by activating its object and hides it by deactivating it; this
// class turns those moments into OnCreateUI (once), OnOpenUI (each showing, after the open
// animation has started) and OnCloseUI (each hiding, and once more when destroyed).
//
// A subclass may replace a moment (Awake, OnEnable, OnDisable, OnDestroy) by overriding it
// without calling this class's version; the steps below then do not run for that moment.
//
// Template fields: "Content" (object reference), "uiOpenUIAniType", "uiCloseUIAniType" (numbers
// 0 to 6), "AniTime", "DoubleTipsNum", "spriteAtlas" (resource path of a sprite atlas).
class UIBase : public engine::Component {
public:
    using Callback = std::function<void()>;

    // Fixed duration of the fades; pops and moves take AniTime.
    static constexpr float kFadeTime = 1.0f;

    // The screen finds its widgets; once, at creation.
    virtual void OnCreateUI() = 0;
    // The screen refreshes itself; each time it becomes active.
    virtual void OnOpenUI() = 0;
    // Each time the screen becomes inactive, and once more when it is destroyed.
    virtual void OnCloseUI() = 0;

    // Plays the close animation; at its end hides the screen, then calls `callback` (if set).
    // Kind None hides and calls back before returning. A kind outside 0 to 6 leaves the screen
    // shown and never calls back.
    void DoCloseUI();
    void DoCloseUI(Callback callback);
    // The screen stops taking taps and drags (its canvas group lets pointer rays through).
    void OnPause();
    // The screen takes pointer input again.
    void OnResume();

    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

    // The part of the screen that pops and moves; the screen's own transform when not set.
    engine::Ref<engine::Transform> Content;
    // Alpha of the fades and pointer blocking of pause and resume.
    engine::Ref<engine::CanvasGroup> canvasGroup;
    UIOpenUIAniType uiOpenUIAniType = UIOpenUIAniType::None;
    UICloseUIAniType uiCloseUIAniType = UICloseUIAniType::None;
    // Screen size in pixels at creation: the distances of the moves.
    std::int32_t width = 0;
    std::int32_t height = 0;
    float AniTime = 0.3f;
    std::int32_t DoubleTipsNum = 0;
    // For subclasses that draw from an atlas (the board keeps the pipe atlas here).
    std::shared_ptr<const engine::SpriteAtlas> spriteAtlas;

protected:
    UIBase() = default;
    UIBase(const UIBase&) = default;

    // Creation steps, ending with OnCreateUI.
    void Awake() override;
    // Open animation, then OnOpenUI.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PlayOpenAnimation();
    // Deactivates the screen, resets what the animation changed, then calls back.
    void FinishClose(const Callback& callback, const std::function<void(UIBase&)>& reset);
};
