#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ease.h"
#include "engine/core/FieldMetadata.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Animation.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/UIEvent.h"

namespace widgets {

// The action of a step. Side steps are 1..8 and 11..18; in steps 1, 3, 5, 7, 11, 13, 15, 17, 50
// and 100 (they have a start state); out steps 2, 4, 6, 8, 12, 14, 16, 18, 51 and 101.
enum class UIAnimatorType : std::int32_t {
    无 = 0,
    从左淡入 = 1,
    从左淡出 = 2,
    从右淡入 = 3,
    从右淡出 = 4,
    从上淡入 = 5,
    从上淡出 = 6,
    从下淡入 = 7,
    从下淡出 = 8,
    从左移入 = 11,
    从左移出 = 12,
    从右移入 = 13,
    从右移出 = 14,
    从上移入 = 15,
    从上移出 = 16,
    从下移入 = 17,
    从下移出 = 18,
    渐大 = 50,
    渐小 = 51,
    左旋转 = 60,
    右旋转 = 61,
    淡入 = 100,
    淡出 = 101,
    弹跳 = 102,
};

// What a step does when it completes.
enum class UIAnimatorCallbackType : std::int32_t {
    None = 0,
    隐藏目标 = 1,  // deactivate the animator's 目标
    显示目标 = 2,  // activate it
    Callback = 3,  // call the callback given to StartEffect
};

class UIAnimator;

// Raised when a step completes, with the animator.
using OnUIEffectComplete = engine::UIEvent<UIAnimator*>;

// One step of the list. The ori* fields are what the animator saved of the target when it was
// activated; they start empty.
struct UIEffect {
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::ParticleSystem> ps;
    engine::Ref<engine::Animation> ani;
    std::string aniClipName;
    UIAnimatorType action = UIAnimatorType::无;
    engine::Ease ease = engine::Ease::Unset;
    float dur = 0.0f;
    float completeTime = 0.0f;
    UIAnimatorCallbackType onComplete = UIAnimatorCallbackType::None;
    OnUIEffectComplete eventComplete;
    // Listeners wired in the template: the named operation (engine::Messages) on an object.
    struct WiredCall {
        engine::Ref<engine::GameObject> target;
        std::string method;
    };
    std::vector<WiredCall> eventCompleteCalls;
    engine::Ref<engine::Graphic> oriGraphic;
    engine::Ref<engine::Transform> oriTarget;
    engine::Vector3 oriLocalPos{};
    engine::Vector3 oriLocalScale{};
    engine::Color oriColor{0.0f, 0.0f, 0.0f, 0.0f};
    // The target's world rotation as angles; no step reads it.
    engine::Vector3 oriRotation{};
    engine::Ref<engine::CanvasGroup> oriGroup;
    float data1 = 0.0f;  // bounce: height of each jump, in the parent's local units
    float data2 = 0.0f;  // bounce: number of jumps, truncated toward zero
};

// A designer-built list of UI effects played step after step. Each activation saves the state of
// each step's element (once per target), puts the elements of in steps into their start state
// (transparent, beyond a screen edge, at zero scale) and, with 自动播放, plays the list. A step
// starts its particles, its tweens (all together, over dur, with its ease) and its clip; after
// completeTime it raises eventComplete, shows or hides 目标 or calls the starter back, and plays
// the next step. Tweens belong to the tweening library: the animator never stops them.
class UIAnimator : public engine::Component {
public:
    using EffectCallback = std::function<void(engine::GameObject*)>;

    UIAnimator() = default;
    UIAnimator(const UIAnimator& other);

    bool 自动播放 = false;
    engine::Ref<engine::GameObject> 目标;
    // Above 0: starting the list also destroys the object after this many seconds of game time.
    float destoryTime = 0.0f;
    std::vector<UIEffect> 动作列表;
    int playindex = 0;
    std::vector<engine::Ref<engine::ParticleSystem>> pslist;
    bool isInit = false;
    // World positions of the screen's corners, taken at activation.
    engine::Vector3 lbwPos{};
    engine::Vector3 rbwPos{};
    engine::Vector3 ltwPos{};
    engine::Vector3 rtwPos{};

    // Plays the list from step 0; `callback` replaces any earlier one (empty too). Does not wait.
    void StartEffect(EffectCallback callback);
    // Completes the pending step and plays the next one.
    void cb();
    // Calls the stored callback with no node, when there is one.
    void Callback();
    // The step whose completion is pending; null before the first step plays.
    const UIEffect* curEffect() const;
    const EffectCallback& mCallback() const { return mCallback_; }

    // Fills what the editor collects: pslist from the particle systems of the object and its
    // children, and every step's empty ani from the object's own animation component.
    void CollectEditorReferences(bool collectParticles);

    // The editor's table of the fields (help texts, fields hidden from the field view), of a
    // step's fields and of the completion kinds.
    static std::vector<engine::FieldInfo> EditorFields();
    static std::vector<engine::FieldInfo> EffectEditorFields();
    static std::vector<engine::FieldInfo> CallbackTypeEditorFields();

    // Fields: 自动播放, 目标 (ref), destoryTime, pslist (refs; default: collected), 动作列表: steps
    // {target (ref), ps (ref), ani (ref; default: the animator's own), aniClipName, action, ease
    // (number or name), dur, completeTime, onComplete, eventComplete: [{"target": ref, "method":
    // name}], data1, data2}.
    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnEnable() override;

private:
    // Plays steps from `index` until one waits or the list ends.
    void PlayEffect(std::size_t index);
    // Starts one step; true when it completes at once (no wait and the animator still enabled).
    bool StartStep(std::size_t index);
    // Completes the pending step; the index of the next step to play, if any.
    std::optional<std::size_t> CompleteStep();
    // Tweens of the step's action; false (logged) when a side step's target cannot be placed.
    bool StartActionTweens(UIEffect& effect);
    // Start state of an in step; false (logged) as above.
    bool PrepareStartState(UIEffect& effect);
    void SaveOriginal(UIEffect& effect);
    void FadeTo(const UIEffect& effect, float alpha, float duration, engine::Ease ease);
    // Edge positions of a side step (left, right, top, bottom) in the target parent's space; false
    // (logged) when the target has no parent or no rectangle.
    enum class Edge { Left, Right, Top, Bottom };
    bool EdgePosition(const UIEffect& effect, Edge edge, engine::Vector3& out) const;
    static Edge EdgeOf(UIAnimatorType sideStep);
    void SeedParticles(engine::ParticleSystem& ps);
    void RaiseComplete(UIEffect& effect);
    engine::Routine DelayAni(float time, std::function<void()> done);

    EffectCallback mCallback_;
    int curEffect_ = -1;  // index in 动作列表
};

// Action kinds, as the list above groups them.
bool IsSideStep(UIAnimatorType action);
bool IsInStep(UIAnimatorType action);
bool IsOutStep(UIAnimatorType action);

}  // namespace widgets
