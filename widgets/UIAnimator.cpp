/*
 * Plays a list of UI steps in order: a step can move, fade, scale, turn or bounce a target, start
 * particles and a clip, wait, and then report that it is done. OnEnable records the screen corners
 * and the targets' original state and puts entrance steps into their start state. StartEffect then
 * enters the loop PlayEffect, StartStep, CompleteStep, which a positive completeTime interrupts
 * until DelayAni calls cb. playindex, curEffect_ and mCallback_ carry the progress between these
 * calls. Listeners and activations can destroy the animator or change the list midway, so methods
 * hold a Ref to themselves and test it, and the bounds, again after such calls.
 */
#include "widgets/UIAnimator.h"

#include <cmath>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Messages.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RectTransform.h"

namespace widgets {

namespace {

using engine::Vector3;
using Type = UIAnimatorType;

// Seeds given to fixed-seed particle systems that share one: from here up to, not including, the end.
constexpr int kSeedFirst = 120752680;
constexpr int kSeedEnd = 520752680;

// The helpers below classify steps by number, so the enum's numeric values are part of the logic
// and can't be reordered freely.
int Code(Type action) {
    return static_cast<int>(action);
}

}  // namespace

// Side steps fill 1 to 8 and 11 to 18. The gap at 9 and 10 matters: EdgeOf works from the last
// digit and expects it to lie between 1 and 8.
bool IsSideStep(Type action) {
    const int v = Code(action);
    return (v >= 1 && v <= 8) || (v >= 11 && v <= 18);
}

// Among side steps odd numbers enter and even ones leave: 13 is an entrance, 14 an exit. The two
// entrances without an edge are named one by one.
bool IsInStep(Type action) {
    const int v = Code(action);
    return (IsSideStep(action) && v % 2 == 1) || action == Type::渐大 || action == Type::淡入;
}

// Counterpart of IsInStep. Rotation, bounce and 无 belong to neither group, so both functions
// return false for them.
bool IsOutStep(Type action) {
    const int v = Code(action);
    return (IsSideStep(action) && v % 2 == 0) || action == Type::渐小 || action == Type::淡出;
}

// curEffect_ and mCallback_ are not taken over, so a copy doesn't inherit the source's pending
// step or its callback. isInit and the originals stored in the steps are copied, which lets
// OnEnable of the copy keep them.
UIAnimator::UIAnimator(const UIAnimator& other)
    : Component(other),
      自动播放(other.自动播放),
      目标(other.目标),
      destoryTime(other.destoryTime),
      动作列表(other.动作列表),
      playindex(other.playindex),
      pslist(other.pslist),
      isInit(other.isInit),
      lbwPos(other.lbwPos),
      rbwPos(other.rbwPos),
      ltwPos(other.ltwPos),
      rtwPos(other.rtwPos) {}

// Null while no valid step is current, including when the list has shrunk below the index. The
// pointer leads into the vector, so a change to the list can invalidate it.
const UIEffect* UIAnimator::curEffect() const {
    if (curEffect_ < 0 || curEffect_ >= static_cast<int>(动作列表.size())) {
        return nullptr;
    }
    return &动作列表[static_cast<std::size_t>(curEffect_)];
}

// Runs at each enabling, so the corners follow the camera's present view. Without a main camera it
// returns before any preparation and before autoplay.
void UIAnimator::OnEnable() {
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        engine::Log::Error("UIAnimator on " + name() + ": the scene has no main camera; the effects are not prepared");
        return;
    }
    lbwPos = camera->ViewportToWorldPoint({0.0f, 0.0f, 0.0f});
    rbwPos = camera->ViewportToWorldPoint({1.0f, 0.0f, 0.0f});
    ltwPos = camera->ViewportToWorldPoint({0.0f, 1.0f, 0.0f});
    rtwPos = camera->ViewportToWorldPoint({1.0f, 1.0f, 0.0f});

    const engine::Ref<UIAnimator> self(this);
    for (std::size_t i = 0; i < 动作列表.size(); ++i) {
        UIEffect& effect = 动作列表[i];
        if (!effect.target) {
            continue;
        }
        // Originals are kept across re-enabling; otherwise a target left off screen by an earlier
        // run would have that place saved as its home. A changed target is saved anew. Saving has
        // to come before PrepareStartState, which alters the very values being saved.
        if (!isInit || effect.oriTarget.get() != effect.target.get()) {
            SaveOriginal(effect);
        }
        // A step whose edge can't be found ends the whole preparation: later steps stay as they
        // are and autoplay is skipped.
        if (!PrepareStartState(effect)) {
            return;
        }
    }
    if (自动播放 && self) {
        // Autoplay passes an empty callback, which replaces one kept from an earlier StartEffect.
        StartEffect(nullptr);
    }
}

// Needs a non-null target; OnEnable skips steps without one. The stored values are the goals that
// entrance tweens return to.
void UIAnimator::SaveOriginal(UIEffect& effect) {
    engine::Transform* target = effect.target.get();
    isInit = true;
    effect.oriTarget = effect.target;
    effect.oriGraphic = engine::Ref<engine::Graphic>(target->GetComponent<engine::Graphic>());
    effect.oriGroup = engine::Ref<engine::CanvasGroup>(target->GetComponent<engine::CanvasGroup>());
    effect.oriLocalPos = target->localPosition();
    effect.oriLocalScale = target->localScale();
    if (engine::Graphic* graphic = effect.oriGraphic.get()) {
        effect.oriColor = graphic->color();
    }
    // With both components present the group's alpha wins. A graphic at 1.0 under a group at 0.5
    // stores 0.5, and FadeTo later uses that single value for both.
    if (engine::CanvasGroup* group = effect.oriGroup.get()) {
        effect.oriColor.a = group->alpha();
    }
    effect.oriRotation = target->eulerAngles();
}

// Returns false only if a side step has no computable edge position. Steps that are not entrances
// need no start state and return true untouched.
bool UIAnimator::PrepareStartState(UIEffect& effect) {
    const Type action = effect.action;
    if (!IsInStep(action)) {
        return true;
    }
    // Pure move-ins are excluded because StartActionTweens doesn't fade them back in; with alpha
    // cleared here they would slide in invisible.
    if (action != Type::从左移入 && action != Type::从右移入 && action != Type::从上移入 &&
        action != Type::从下移入) {
        // Alpha cleared by a tween of duration 0: it applies in the frame's tween pass.
        FadeTo(effect, 0.0f, 0.0f, effect.ease);
    }
    if (action == Type::渐大) {
        effect.target->SetLocalScale({0.0f, 0.0f, 0.0f});
        return true;
    }
    // What remains at this point besides side steps is 淡入, for which the cleared alpha is the
    // whole start state.
    if (!IsSideStep(action)) {
        return true;
    }
    Vector3 at;
    if (!EdgePosition(effect, EdgeOf(action), at)) {
        return false;
    }
    effect.target->SetLocalPosition(at);
    return true;
}

// Takes side steps only. The entrance and exit of an edge share a result through integer division:
// 13 gives (3 - 1) / 2 = 1 and 14 gives (4 - 1) / 2 = 1, both Right.
UIAnimator::Edge UIAnimator::EdgeOf(UIAnimatorType sideStep) {
    // Left 1, 2, 11, 12; right 3, 4, 13, 14; top 5, 6, 15, 16; bottom 7, 8, 17, 18.
    switch ((Code(sideStep) % 10 - 1) / 2) {
        case 0: return Edge::Left;
        case 1: return Edge::Right;
        case 2: return Edge::Top;
        default: return Edge::Bottom;
    }
}

// Finds the local position just outside one screen edge. The stored world corners are converted
// into the parent's space because localPosition is relative to the parent. On failure it logs,
// returns false and leaves out unchanged.
bool UIAnimator::EdgePosition(const UIEffect& effect, Edge edge, Vector3& out) const {
    engine::Transform* target = effect.target.get();
    engine::Transform* parent = target != nullptr ? target->parent() : nullptr;
    auto* rect = dynamic_cast<engine::RectTransform*>(target);
    if (parent == nullptr || rect == nullptr) {
        engine::Log::Error("UIAnimator on " + name() + ": the target " +
                           (target != nullptr ? "\"" + target->name() + "\"" : std::string("(none)")) +
                           " of a side step needs a parent and a rectangle; the effects stop here");
        return false;
    }
    const float w = rect->rect().width;
    const float h = rect->rect().height;
    // Based on the saved position, not the current one, so the axis along the edge stays put
    // however often the step runs.
    const Vector3 o = effect.oriLocalPos;
    switch (edge) {
        // The offset is one full width: with the edge at local x = -400 and a width of 100 the
        // target goes to -500. At unit scale and with a centred pivot its right side is then at
        // -450, beyond the edge.
        case Edge::Left: out = {parent->InverseTransformPoint(lbwPos).x - w, o.y, o.z}; break;
        case Edge::Right: out = {parent->InverseTransformPoint(rbwPos).x + w, o.y, o.z}; break;
        case Edge::Top: out = {o.x, parent->InverseTransformPoint(ltwPos).y + h, o.z}; break;
        // Only y is used, so the bottom right corner serves here as well as the left one would for
        // a parent that isn't rotated.
        case Edge::Bottom: out = {o.x, parent->InverseTransformPoint(rbwPos).y - h, o.z}; break;
    }
    return true;
}

// Works on the components found by SaveOriginal, and does nothing when the target had neither.
// With both, two tweens run side by side.
void UIAnimator::FadeTo(const UIEffect& effect, float alpha, float duration, engine::Ease ease) {
    if (engine::Graphic* graphic = effect.oriGraphic.get()) {
        engine::DOFade(graphic, alpha, duration).SetEase(ease);
    }
    if (engine::CanvasGroup* group = effect.oriGroup.get()) {
        engine::DOFade(group, alpha, duration).SetEase(ease);
    }
}

// Restarts from the first step and replaces the stored callback. An empty list plays nothing, yet
// the destroy delay below still applies.
void UIAnimator::StartEffect(EffectCallback callback) {
    mCallback_ = std::move(callback);
    playindex = 0;
    const engine::Ref<UIAnimator> self(this);
    if (!动作列表.empty()) {
        PlayEffect(0);
    }
    // The delay is counted from this call, not from the end of the list: with steps waiting 3
    // seconds in total and destoryTime at 2, the object is due to go during playback. Zero or less
    // keeps it.
    if (self && destoryTime > 0.0f) {
        engine::Object::Destroy(gameObject(), destoryTime);
    }
}

// With completeTimes 0, 0 and 1 the loop starts and completes steps 0 and 1, then starts step 2,
// whose wait makes StartStep return false. The loop ends there, and cb takes over a second later.
void UIAnimator::PlayEffect(std::size_t index) {
    // Steps that complete at once are run in this loop, not by cb calling back into here: a long
    // list of them would otherwise take one stack level per step.
    const engine::Ref<UIAnimator> self(this);
    std::optional<std::size_t> next = index;
    while (next && StartStep(*next) && self) {
        next = CompleteStep();
        if (!self) {
            return;
        }
    }
}

// True means the step is finished already and the caller must complete it. False means it is
// waiting, could not start, or the animator is gone or disabled; PlayEffect stops in each of these
// cases.
bool UIAnimator::StartStep(std::size_t index) {
    const engine::Ref<UIAnimator> self(this);
    {
        // The reference lives in its own block because activating the particle object can run code
        // that changes the list. The step is looked up again by index afterwards.
        UIEffect& effect = 动作列表[index];
        if (engine::ParticleSystem* ps = effect.ps.get()) {
            // Seeds are settled before activation and Play, so the run started here uses them.
            SeedParticles(*ps);
            ps->gameObject()->SetActive(true);
            if (!self || !effect.ps) {
                return false;
            }
            ps->Play(true);
        }
    }
    if (!self || index >= 动作列表.size()) {
        return false;
    }
    UIEffect& effect = 动作列表[index];
    // A failed edge lookup stops the sequence: curEffect_ isn't set, no wait begins and no
    // completion is raised. 无 or a missing target skips the tweens but still gets its clip, wait
    // and completion.
    if (effect.action != Type::无 && effect.target && !StartActionTweens(effect)) {
        return false;
    }
    if (engine::Animation* ani = effect.ani.get(); ani != nullptr && !effect.aniClipName.empty()) {
        ani->Play(effect.aniClipName);
    }
    if (!self || index >= 动作列表.size()) {
        return false;
    }
    if (!isActiveAndEnabled()) {
        // A disabled animator never completes the step.
        return false;
    }
    // Set once the step has really started, since CompleteStep uses this index to find the step it
    // reports.
    curEffect_ = static_cast<int>(index);
    // The wait is completeTime and is independent of dur. With dur 1 and completeTime 0.5 the next
    // step begins while this tween is halfway through its time.
    const float wait = 动作列表[index].completeTime;
    if (wait > 0.0f) {
        StartCoroutine(DelayAni(wait, [this] { cb(); }));
        return false;
    }
    return true;
}

// Gives particle systems that share a fixed seed a new common one, so their runs vary but still
// match each other. With seeds 7, 7 and 9, playing the first reseeds the first two and leaves the
// 9. Systems with automatic seeds are left out, and null entries in pslist are skipped.
void UIAnimator::SeedParticles(engine::ParticleSystem& ps) {
    if (ps.useAutoRandomSeed) {
        return;
    }
    const auto seed = static_cast<std::uint32_t>(engine::Random::Range(kSeedFirst, kSeedEnd));
    bool shared = false;
    for (const engine::Ref<engine::ParticleSystem>& entry : pslist) {
        engine::ParticleSystem* other = entry.get();
        if (other != nullptr && other != &ps && !other->useAutoRandomSeed && other->randomSeed == ps.randomSeed) {
            other->randomSeed = seed;
            shared = true;
        }
    }
    // The played system changes last, because the loop compares the others with its old seed.
    if (shared) {
        ps.randomSeed = seed;
    }
}

// Starts the tweens and returns without waiting for them. False comes only from an exit step
// without a computable edge. Entrance steps run from wherever the target is now; their start state
// was set in OnEnable.
bool UIAnimator::StartActionTweens(UIEffect& effect) {
    engine::Transform* target = effect.target.get();
    const float dur = effect.dur;
    const engine::Ease ease = effect.ease;
    const auto moveTo = [&](Vector3 to) { engine::DOLocalMove(target, to, dur).SetEase(ease); };
    const auto moveToEdge = [&](Edge edge) {
        Vector3 to;
        if (!EdgePosition(effect, edge, to)) {
            return false;
        }
        moveTo(to);
        return true;
    };
    // Fading in ends at the saved alpha, not at 1, so a target designed at 0.5 comes back at 0.5.
    const float alphaIn = effect.oriColor.a;
    switch (effect.action) {
        case Type::从左淡入:
        case Type::从右淡入:
        case Type::从上淡入:
        case Type::从下淡入:
            FadeTo(effect, alphaIn, dur, ease);
            moveTo(effect.oriLocalPos);
            return true;
        case Type::从左淡出:
        case Type::从右淡出:
        case Type::从上淡出:
        case Type::从下淡出:
            FadeTo(effect, 0.0f, dur, ease);
            return moveToEdge(EdgeOf(effect.action));
        case Type::从左移入:
        case Type::从右移入:
        case Type::从上移入:
        case Type::从下移入:
            moveTo(effect.oriLocalPos);
            return true;
        case Type::从左移出:
        case Type::从右移出:
        case Type::从上移出:
        case Type::从下移出:
            return moveToEdge(EdgeOf(effect.action));
        case Type::渐大:
            FadeTo(effect, alphaIn, dur, ease);
            engine::DOScale(target, effect.oriLocalScale, dur).SetEase(ease);
            return true;
        case Type::渐小:
            FadeTo(effect, 0.0f, dur, ease);
            // Zero x and y already collapse a flat element; z goes to 1 whatever the saved scale
            // was.
            engine::DOScale(target, Vector3{0.0f, 0.0f, 1.0f}, dur).SetEase(ease);
            return true;
        case Type::左旋转:
        case Type::右旋转: {
            // The angles as plain numbers: a full turn, not the shortest way (none at all).
            const Vector3 from = target->localEulerAngles();
            // The goal is offset from the present angle: from z = 30 the tween runs to 390 or to
            // -330, and the target ends up facing as it began.
            const float turn = effect.action == Type::左旋转 ? 360.0f : -360.0f;
            engine::DOLocalRotate(target, {from.x, from.y, from.z + turn}, dur, engine::RotateMode::FastBeyond360)
                .SetEase(ease);
            return true;
        }
        case Type::淡入:
            FadeTo(effect, alphaIn, dur, ease);
            return true;
        case Type::淡出:
            FadeTo(effect, 0.0f, dur, ease);
            return true;
        case Type::弹跳: {
            // Truncated toward zero; a count beyond int's range is no count a designer means.
            const float jumps = std::trunc(effect.data2);
            const int count = jumps >= 0.0f && jumps <= 1.0e6f ? static_cast<int>(jumps) : 0;
            // The end point is the current position, so the target lands where it took off.
            engine::DOLocalJump(target, target->localPosition(), effect.data1, count, dur).SetEase(ease);
            return true;
        }
        case Type::无:
            return true;
    }
    // A value that is no member starts nothing.
    return true;
}

// Resumes the sequence after a timed wait. The index is tested here because CompleteStep uses it
// unchecked.
void UIAnimator::cb() {
    if (curEffect_ < 0 || curEffect_ >= static_cast<int>(动作列表.size())) {
        engine::Log::Error("UIAnimator on " + name() + ": cb with no pending step; nothing changes");
        return;
    }
    const engine::Ref<UIAnimator> self(this);
    const std::optional<std::size_t> next = CompleteStep();
    if (self && next) {
        PlayEffect(*next);
    }
}

// The order is fixed: listeners first, then showing or hiding 目标, then the callback, and last the
// advance. Expects curEffect_ to be a valid index. Returns the step to play next, or nothing when
// the list is finished or the animator is gone.
std::optional<std::size_t> UIAnimator::CompleteStep() {
    const engine::Ref<UIAnimator> self(this);
    RaiseComplete(动作列表[static_cast<std::size_t>(curEffect_)]);
    if (!self || curEffect_ >= static_cast<int>(动作列表.size())) {
        return std::nullopt;
    }
    // Read after the listeners ran, so a change they make to this step's onComplete still counts.
    const UIAnimatorCallbackType onComplete = 动作列表[static_cast<std::size_t>(curEffect_)].onComplete;
    engine::GameObject* shown = 目标.get();
    if (onComplete == UIAnimatorCallbackType::显示目标 && shown != nullptr && !shown->activeSelf()) {
        shown->SetActive(true);
    }
    if (onComplete == UIAnimatorCallbackType::隐藏目标 && shown != nullptr && shown->activeSelf()) {
        shown->SetActive(false);
    }
    // Switching 目标 on or off can run foreign code that destroys this animator, so members are not
    // touched before this test.
    if (!self) {
        return std::nullopt;
    }
    if (onComplete == UIAnimatorCallbackType::Callback && mCallback_) {
        // A copy: the callback may start the list again and replace itself.
        const EffectCallback call = mCallback_;
        call(nullptr);
        if (!self) {
            return std::nullopt;
        }
    }
    // In a list of 3, finishing index 2 moves playindex to 3 and returns nothing. It stays there
    // until StartEffect sets it back to 0.
    playindex += 1;
    if (playindex >= 0 && playindex < static_cast<int>(动作列表.size())) {
        return static_cast<std::size_t>(playindex);
    }
    return std::nullopt;
}

// Listeners added in code run first, then the calls wired in data. The effect reference is not
// used after Invoke, since a listener may have reallocated the list behind it.
void UIAnimator::RaiseComplete(UIEffect& effect) {
    // Copies: a listener may change the list.
    const std::vector<UIEffect::WiredCall> wired = effect.eventCompleteCalls;
    const engine::Ref<UIAnimator> self(this);
    effect.eventComplete.Invoke(this);
    for (const UIEffect::WiredCall& call : wired) {
        if (!self) {
            return;
        }
        // A call whose target is null is skipped silently; one that reaches no receiver is logged,
        // and the remaining calls still run.
        if (engine::GameObject* go = call.target.get()) {
            if (engine::Messages::Send(*go, call.method) == 0) {
                engine::Log::Error("UIAnimator on " + name() + ": no operation \"" + call.method + "\" on " +
                                   go->name() + " for eventComplete");
            }
        }
    }
}

// Runs the stored callback on demand without touching playindex or the current step. It is copied
// first because it may call StartEffect, which overwrites mCallback_ while it runs.
void UIAnimator::Callback() {
    if (mCallback_) {
        const EffectCallback call = mCallback_;
        call(nullptr);
    }
}

// Both parameters are taken by value: the coroutine continues after its caller has returned, when
// references to the caller's temporaries would dangle.
engine::Routine UIAnimator::DelayAni(float time, std::function<void()> done) {
    co_await engine::WaitForSeconds{time};
    if (done) {
        done();
    }
}

// Fills pslist, which decides the systems SeedParticles can keep in step, and gives steps without
// an Animation the one on this object. That may be null, in which case StartStep plays no clip.
// Existing ani references are kept.
void UIAnimator::CollectEditorReferences(bool collectParticles) {
    if (collectParticles) {
        pslist.clear();
        for (engine::ParticleSystem* ps : GetComponentsInChildren<engine::ParticleSystem>(true)) {
            pslist.emplace_back(ps);
        }
    }
    engine::Animation* own = GetComponent<engine::Animation>();
    for (UIEffect& effect : 动作列表) {
        if (!effect.ani) {
            effect.ani = engine::Ref<engine::Animation>(own);
        }
    }
}

// The names are the same strings that Deserialize looks up as keys, so a renamed field has to
// change in both places.
std::vector<engine::FieldInfo> UIAnimator::EditorFields() {
    return {
        {.name = "自动播放"},
        {.name = "目标"},
        {.name = "destoryTime", .help = "用于控制动画播放后被Destory的时长 小于等于0时 表示不Destory"},
        {.name = "动作列表"},
        {.name = "pslist"},
    };
}

// The hidden ori entries are runtime state written by SaveOriginal and are not read by
// Deserialize. data1 and data2 are hidden too but do come from the data, as the jump strength and
// count of 弹跳.
std::vector<engine::FieldInfo> UIAnimator::EffectEditorFields() {
    return {
        {.name = "target"},
        {.name = "ps"},
        {.name = "ani", .hidden = true},
        {.name = "aniClipName", .hidden = true},
        {.name = "action"},
        {.name = "ease"},
        {.name = "dur"},
        {.name = "completeTime", .help = "完成时长，播放下一个动画效果的等待时间"},
        {.name = "onComplete", .help = "completeTime后，执行的回调方法"},
        {.name = "eventComplete", .help = "completeTime后的回调事件, 先于onComplete执行"},
        {.name = "oriGraphic", .hidden = true},
        {.name = "oriTarget", .hidden = true},
        {.name = "oriLocalPos", .hidden = true},
        {.name = "oriLocalScale", .hidden = true},
        {.name = "oriColor", .hidden = true},
        {.name = "oriRotation", .hidden = true},
        {.name = "oriGroup", .hidden = true},
        {.name = "data1", .hidden = true},
        {.name = "data2", .hidden = true},
    };
}

// Describes the choices CompleteStep acts on. None matches no branch there, so such a step simply
// advances.
std::vector<engine::FieldInfo> UIAnimator::CallbackTypeEditorFields() {
    return {
        {.name = "None"},
        {.name = "隐藏目标"},
        {.name = "显示目标"},
        {.name = "Callback", .help = "调用StarEffect传入的callback"},
    };
}

// Malformed parts are logged and passed over while the rest is still read, so one bad step doesn't
// cost the whole list.
void UIAnimator::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    const std::string where = ctx.sourceName() + ": UIAnimator";
    ctx.Read(fields, "自动播放", 自动播放);
    ctx.Read(fields, "目标", 目标);
    ctx.Read(fields, "destoryTime", destoryTime);
    if (auto list = fields.find("动作列表"); list != fields.end()) {
        if (!list->is_array()) {
            engine::Log::Error(where + ".动作列表 must be a list of steps");
        } else {
            // Cleared only after the type check: a value that is no list leaves the present steps
            // alone, while an empty list removes them.
            动作列表.clear();
            for (const nlohmann::json& step : *list) {
                if (!step.is_object()) {
                    engine::Log::Error(where + ".动作列表 holds a step that is no object; it is left out");
                    continue;
                }
                UIEffect& effect = 动作列表.emplace_back();
                ctx.ReadRef(step, "target", effect.target);
                ctx.ReadRef(step, "ps", effect.ps);
                ctx.ReadRef(step, "ani", effect.ani);
                ctx.Read(step, "aniClipName", effect.aniClipName);
                // The number is not checked against the enum. One without a member starts no
                // tween, but its step still waits and completes.
                if (int action = 0; ctx.Read(step, "action", action)) {
                    effect.action = static_cast<Type>(action);
                }
                // Accepts a name or an integer; an integer goes through the same parser as text, 6
                // as "6". Something else, such as 1.5, is logged and the step keeps its default
                // ease.
                if (auto ease = step.find("ease"); ease != step.end()) {
                    std::optional<engine::Ease> parsed;
                    if (ease->is_string()) {
                        parsed = engine::ParseEase(ease->get<std::string>());
                    } else if (ease->is_number_integer()) {
                        parsed = engine::ParseEase(std::to_string(ease->get<long long>()));
                    }
                    if (parsed) {
                        effect.ease = *parsed;
                    } else {
                        engine::Log::Error(where + ": a step's ease " + ease->dump() + " is no ease kind");
                    }
                }
                ctx.Read(step, "dur", effect.dur);
                ctx.Read(step, "completeTime", effect.completeTime);
                if (int kind = 0; ctx.Read(step, "onComplete", kind)) {
                    effect.onComplete = static_cast<UIAnimatorCallbackType>(kind);
                }
                if (auto calls = step.find("eventComplete"); calls != step.end()) {
                    if (!calls->is_array()) {
                        engine::Log::Error(where + ": a step's eventComplete must be a list of {target, method}");
                    } else {
                        for (const nlohmann::json& call : *calls) {
                            // The order of the tests matters: on a const json object, operator[]
                            // with a missing key is undefined, so contains has to come first.
                            if (!call.is_object() || !call.contains("method") || !call["method"].is_string()) {
                                engine::Log::Error(where + ": an eventComplete listener needs a method name");
                                continue;
                            }
                            UIEffect::WiredCall& wired = effect.eventCompleteCalls.emplace_back();
                            ctx.Read(call, "target", wired.target);
                            wired.method = call["method"].get<std::string>();
                        }
                    }
                }
                ctx.Read(step, "data1", effect.data1);
                ctx.Read(step, "data2", effect.data2);
            }
        }
    }
    // Tells a given list from a missing one. An explicit [] counts as given and leaves pslist
    // empty; a missing or malformed entry leads to collection from the children.
    bool listed = false;
    if (auto list = fields.find("pslist"); list != fields.end()) {
        if (!list->is_array()) {
            engine::Log::Error(where + ".pslist must be a list of references");
        } else {
            listed = true;
            pslist.clear();
            for (const nlohmann::json& ref : *list) {
                pslist.emplace_back(ctx.ResolveComponent<engine::ParticleSystem>(ref));
            }
        }
    }
    // What the editor would have collected when the template was saved.
    CollectEditorReferences(!listed);
}

// A copied animator still refers to the source's objects, and this redirects those references to
// their clones. target and oriTarget must be remapped together: OnEnable compares them, and a
// mismatch would save the originals again from the target's current state. A new reference field
// needs a line here.
void UIAnimator::RemapReferences(const engine::CloneMap& map) {
    map.Remap(目标);
    for (engine::Ref<engine::ParticleSystem>& ps : pslist) {
        map.Remap(ps);
    }
    for (UIEffect& effect : 动作列表) {
        map.Remap(effect.target);
        map.Remap(effect.ps);
        map.Remap(effect.ani);
        map.Remap(effect.oriGraphic);
        map.Remap(effect.oriTarget);
        map.Remap(effect.oriGroup);
        for (UIEffect::WiredCall& call : effect.eventCompleteCalls) {
            map.Remap(call.target);
        }
    }
}

}  // namespace widgets
