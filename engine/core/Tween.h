#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ease.h"
#include "engine/core/Math.h"

// Tweens: values animated over time, usually bound to a target object.
//
//   engine::DOLocalMoveY(content, 0, 0.3f).SetEase(engine::Ease::OutBack).OnComplete([] { ... });
//
// Timing: a tween made during a frame advances first in the next frame's tween step (after
// LateUpdate), by that frame's delta time (unscaled with SetUpdate(true)); so a tween of duration
// d made at time t reaches its end in the first frame whose time is >= t + delay + d. Start
// values are taken when the tween begins (after its delay), end values when it is made. A tween
// whose target is destroyed stops silently (no callbacks). Settings (SetEase, SetDelay,
// SetLoops, SetUpdate) belong before the tween begins.
namespace engine {

class Object;
class Component;
class Transform;

enum class LoopType {
    Restart,  // each cycle starts again from the start value
    Yoyo,     // every second cycle runs backwards
};

enum class RotateMode {
    Fast,           // the shortest way to the end angle (at most 180 degrees per axis)
    FastBeyond360,  // exactly from the start angles to the end angles, full turns included
};

enum class PathType {
    Linear,
    CatmullRom,
};

enum class PathMode {
    Full3D,
    Ignore,  // kept for call sites that name a mode; the motion is the same
};

namespace detail {
struct TweenCore;
class TweenAccess;
}  // namespace detail

// Handle to a tween; copies refer to the same tween. An empty or finished handle ignores calls.
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    Tween& SetEase(Ease ease, float overshoot);
    Tween& SetDelay(float seconds);
    // loops: total number of cycles, -1 for endless.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& OnComplete(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnKill(std::function<void()> callback);
    // true: run on unscaled time (ignores Time::timeScale).
    Tween& SetUpdate(bool unscaledTime);
    // Groups the tween with an object for Kill(target); replaces the bound target.
    Tween& SetTarget(Object* target);
    // Runs from the given end value back to the current value (swaps them at the start).
    Tween& From();

    // Removes the tween; with complete, first jumps to the end and runs OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end, runs OnComplete and removes the tween.
    void Complete();
    void Pause();
    void Play();
    bool IsActive() const;
    bool IsPlaying() const;
    // Duration of one cycle, or of all cycles (-1 when endless).
    float Duration(bool includeLoops = true) const;
    // Seconds played, delay not included, loops included.
    float Elapsed() const;

    // Generic value tweens through a getter and a setter; `target` (may be null) binds the
    // tween's life to an object.
    static Tween To(Object* target, std::function<float()> getter, std::function<void(float)> setter,
                    float endValue, float duration);
    static Tween To(Object* target, std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                    Vector2 endValue, float duration);
    static Tween To(Object* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                    Vector3 endValue, float duration);
    static Tween To(Object* target, std::function<Color()> getter, std::function<void(Color)> setter,
                    Color endValue, float duration);
    // A timer that does nothing but complete after `duration` seconds.
    static Tween Delay(float duration, Object* target = nullptr);
    // Calls `callback` after `delay` seconds.
    static Tween DelayedCall(float delay, std::function<void()> callback, bool unscaledTime = false);

    // Kills every tween bound to `target`; returns how many.
    static int Kill(const Object* target, bool complete = false);
    static int KillAll(bool complete = false);
    static int ActiveCount();
    // Whether a live tween is bound to target.
    static bool IsTweening(const Object* target);

private:
    friend struct detail::TweenCore;
    friend class detail::TweenAccess;
    friend class Sequence;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}
    std::shared_ptr<detail::TweenCore> core_;
};

// A timeline of tweens and callbacks that plays as one tween (its own delay, loops, ease,
// callbacks and Kill apply to the whole). A tween put into a sequence is run by it from then on
// (its own delay and loops still count inside its slot; endless loops count as one). The default
// ease of a sequence is Linear.
class Sequence : public Tween {
public:
    Sequence() = default;
    static Sequence Create();

    // At the end of the timeline.
    Sequence& Append(const Tween& tween);
    // At the start of the tween appended or joined last.
    Sequence& Join(const Tween& tween);
    Sequence& Insert(float atSeconds, const Tween& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

private:
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}
};

// Transform tweens (target: the transform).
Tween DOMove(Transform* t, Vector3 endValue, float duration);
Tween DOMoveX(Transform* t, float endValue, float duration);
Tween DOMoveY(Transform* t, float endValue, float duration);
Tween DOLocalMove(Transform* t, Vector3 endValue, float duration);
Tween DOLocalMoveX(Transform* t, float endValue, float duration);
Tween DOLocalMoveY(Transform* t, float endValue, float duration);
Tween DOLocalMoveZ(Transform* t, float endValue, float duration);
Tween DOScale(Transform* t, Vector3 endValue, float duration);
Tween DOScale(Transform* t, float endValue, float duration);
Tween DOScaleX(Transform* t, float endValue, float duration);
Tween DOScaleY(Transform* t, float endValue, float duration);
Tween DORotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
// Moves through the waypoints starting at the current position; speed is even along the curve.
// `resolution`: samples per segment for the length table.
Tween DOPath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type = PathType::Linear,
             PathMode mode = PathMode::Full3D, int resolution = 10);
Tween DOLocalPath(Transform* t, std::vector<Vector3> waypoints, float duration,
                  PathType type = PathType::Linear, PathMode mode = PathMode::Full3D, int resolution = 10);
// Moves to endValue while making numJumps arcs of height jumpPower (in y; 0 jumps: a plain move);
// the ease shapes the whole jump, the way along and the arcs.
Tween DOJump(Transform* t, Vector3 endValue, float jumpPower, int numJumps, float duration);
Tween DOLocalJump(Transform* t, Vector3 endValue, float jumpPower, int numJumps, float duration);
// Alpha of a component that is Fadable (UI graphics, canvas groups); an empty tween and a logged
// error for any other component.
Tween DOFade(Component* target, float endAlpha, float duration);
// Kills the tweens bound to `target` (for a component or transform: those bound to it).
int DOKill(const Object* target, bool complete = false);

}  // namespace engine
