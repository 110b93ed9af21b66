/*
 * Animates values, transforms and alpha over time, singly or laid out on a sequence's timeline.
 * TweenAccess::Make puts a shared core into one process-wide list and hands the caller a Tween
 * that points at the same core, so options set on the handle reach the running animation.
 * UpdateTweens walks that list: Advance uses up the delay, Begin reads the start value once, and
 * ApplyAt turns elapsed time into a cycle and an eased progress for the subclass's Apply. A
 * sequence is itself a core; it marks its children as owned, so the scheduler leaves them alone,
 * and drives them from its own Apply.
 */
#include "engine/core/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/Fadable.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine::detail {

namespace {
// Example: 0.1f widened to double is about 0.1000000015, so a tween that has run for exactly 0.1 s
// would miss its end by a hair and need one more frame without this margin.
constexpr double kEpsilon = 1e-6;  // durations come in as floats

// An exception from user code is logged and stops here, so one failing callback cannot break off
// the update loop for the tweens behind it. An empty std::function is skipped.
template <class F>
void SafeCall(const char* what, const F& f) {
    if (!f) {
        return;
    }
    try {
        f();
    } catch (const std::exception& e) {
        Log::Exception(std::string("Tween ") + what + ": " + e.what());
    } catch (...) {
        Log::Exception(std::string("Tween ") + what + ": unknown exception");
    }
}
}  // namespace

// One tween: timing, loops and callbacks here; what it animates in the subclasses.
struct TweenCore {
    virtual ~TweenCore() = default;

    Ref<Object> target;
    // Kept beside the Ref to tell "never had a target" from "target destroyed", and used as the
    // key for finding tweens by target. It is only compared, never dereferenced.
    const Object* targetRaw = nullptr;
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::Unset;
    float overshoot = 1.70158f;
    bool unscaled = false;
    bool from = false;
    // onKill also runs after a normal completion, following onComplete, so it suits cleanup that
    // is due however the tween ends. A lost target runs none of them.
    std::function<void()> onComplete, onUpdate, onKill;

    // Goes from true to false once and is not set back; inactive cores leave the list at the end
    // of UpdateTweens.
    bool active = true;
    bool started = false;
    bool playing = true;
    bool owned = false;      // run by a sequence, not by the scheduler
    int cycle = 0;           // loop cycle of the last ApplyAt
    double cycleTime = 0.0;  // seconds into that cycle (counted backwards in yoyo returns)
    int createdFrame = 0;
    double delayElapsed = 0.0;
    // Seconds since the delay ended, over all loops; capped at the total duration when the tween
    // completes.
    double elapsed = 0.0;

    // Takes the start value from the target.
    virtual void Startup() {}
    // Swaps start and end for From().
    virtual void Reverse() {}
    // Applies the value at eased progress `eased`; `raw` is the linear progress of the cycle.
    virtual void Apply(float eased, float raw) = 0;
    // Called once the tween is over (completed or killed).
    virtual void Finished() {}

    // A tween made without a target has a null targetRaw and so can never be lost.
    bool TargetLost() const { return targetRaw != nullptr && !target; }

    // Infinity for endless loops keeps the end test in Advance false for good, without a special
    // case there.
    double TotalDuration() const {
        return loops < 0 ? std::numeric_limits<double>::infinity() : static_cast<double>(duration) * loops;
    }

    // Runs once, at the first applied frame rather than at creation, so the start value is what
    // the target holds after the delay. Reverse has to follow Startup, because it swaps the value
    // just read with the end.
    void Begin() {
        if (!started) {
            started = true;
            Startup();
            if (from) {
                Reverse();
            }
        }
    }

    // Maps time to a cycle and a progress. Example: duration 2, at 3.5 gives cycle 1, 1.5 s into
    // it, raw 0.75; under Yoyo that cycle runs back, so raw becomes 0.25 and the time 0.5. A zero
    // duration keeps raw at 1, the end value.
    void ApplyAt(double at, bool atEnd) {
        float raw = 1.0f;
        int cycle = 0;
        double into = duration;
        if (atEnd) {
            // The end needs its own case: at exactly loops * duration the division below would
            // give a cycle too many with progress 0, a jump back to the start. With the last cycle
            // and raw 1, two Yoyo loops correctly finish at the start value. Endless loops,
            // completed by Kill, count as cycle 0 and land on the end value.
            cycle = loops < 0 ? 0 : std::max(0, loops - 1);
        } else if (duration > 0.0f) {
            double c = std::floor(at / duration);
            cycle = static_cast<int>(c);
            into = at - c * duration;
            raw = static_cast<float>(into / duration);
        }
        // Stored before Apply runs, because SequenceCore::Apply reads cycle and cycleTime.
        this->cycle = cycle;
        if (loopType == LoopType::Yoyo && (cycle % 2) == 1) {
            raw = 1.0f - raw;
            into = duration - into;
        }
        cycleTime = into;
        Apply(EaseValue(ease, raw, overshoot), raw);
    }

    // active is cleared first, so a callback that kills this same tween finds it inactive and does
    // not finish it a second time.
    void Finish(bool runComplete) {
        active = false;
        Finished();
        if (runComplete) {
            SafeCall("OnComplete", onComplete);
        }
        SafeCall("OnKill", onKill);
    }

    // One scheduler step of dt seconds. The order matters: a paused tween uses up no delay, and
    // the target is tested before anything could write to it.
    void Advance(double dt) {
        if (!playing) {
            return;
        }
        if (TargetLost()) {
            active = false;  // silently: the object it animated is gone
            return;
        }
        if (delayElapsed < delay) {
            delayElapsed += dt;
            if (delayElapsed + kEpsilon < delay) {
                return;
            }
            // Time beyond the delay is carried into the animation. Example: delay 0.5 with steps
            // of 0.2 reaches 0.6 on the third step, so the tween starts 0.1 s in. Setting
            // delayElapsed to delay keeps this branch from being entered again.
            dt = std::max(0.0, delayElapsed - delay);
            delayElapsed = delay;
        }
        Begin();
        elapsed += dt;
        double total = TotalDuration();
        bool done = elapsed + kEpsilon >= total;
        if (done) {
            elapsed = total;
        }
        ApplyAt(elapsed, done);
        SafeCall("OnUpdate", onUpdate);
        // active is tested again because the setter or OnUpdate may have killed the tween; it must
        // not then finish twice.
        if (done && active) {
            Finish(true);
        }
    }

    // With complete, the tween jumps to its end value and OnComplete runs before OnKill, even if
    // the delay is still pending; Begin is needed then, as the start was never read. If the target
    // is gone, or without complete, the value stays as it is and only OnKill runs.
    void Kill(bool complete) {
        if (!active) {
            return;
        }
        if (complete && !TargetLost()) {
            Begin();
            ApplyAt(TotalDuration(), true);
            Finish(true);
        } else {
            Finish(false);
        }
    }
};

namespace {

struct Manager {
    std::vector<std::shared_ptr<TweenCore>> tweens;
};

Manager& M() {
    static Manager m;
    return m;
}

// Unclamped, so eases that overshoot can carry the value past its end and back.
template <class V>
V Lerp(const V& a, const V& b, float t) {
    if constexpr (std::is_same_v<V, float>) {
        return a + (b - a) * t;
    } else {
        return V::LerpUnclamped(a, b, t);
    }
}

template <class V>
struct ValueTween final : TweenCore {
    std::function<V()> getter;
    std::function<void(V)> setter;
    V start{};
    V end{};
    // Without a getter the tween starts from a value-initialized V.
    void Startup() override { start = getter ? getter() : V{}; }
    // Example for From(): the target holds 5 and the given end is 0; after the swap the tween runs
    // from 0 to 5.
    void Reverse() override {
        std::swap(start, end);
        if (setter) {
            setter(start);
        }
    }
    void Apply(float eased, float) override {
        if (setter) {
            setter(Lerp(start, end, eased));
        }
    }
};

struct TimerTween final : TweenCore {
    void Apply(float, float) override {}
};

// Gives the angle equal to `to` modulo 360 that lies at most half a turn from `from`. Example:
// from 350 to 10 gives d = -340, corrected to 20, so the result is 370 and the rotation goes 20
// degrees forward instead of 340 back. The result may lie outside 0..360.
float ShortestEnd(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) {
        d -= 360.0f;
    } else if (d < -180.0f) {
        d += 360.0f;
    }
    return from + d;
}

struct RotateTween final : TweenCore {
    // Raw pointer: whether the transform still exists is tested through the core's target, which
    // Rotate sets to the same object.
    Transform* t = nullptr;
    bool local = true;
    RotateMode mode = RotateMode::Fast;
    Vector3 start{};
    Vector3 end{};
    Vector3 endRequested{};
    Vector3 Get() const { return local ? t->localEulerAngles() : t->eulerAngles(); }
    void Startup() override {
        start = Get();
        end = endRequested;
        // Fast drops whole turns: from 0 to 720 leaves nothing to rotate. In other modes the
        // requested angles are interpolated as given, so the turns are kept.
        if (mode == RotateMode::Fast) {
            end = {ShortestEnd(start.x, end.x), ShortestEnd(start.y, end.y), ShortestEnd(start.z, end.z)};
        }
    }
    void Reverse() override {
        std::swap(start, end);
        Apply(0.0f, 0.0f);
    }
    void Apply(float eased, float) override {
        Vector3 v = Vector3::LerpUnclamped(start, end, eased);
        if (local) {
            t->SetLocalEulerAngles(v);
        } else {
            t->SetEulerAngles(v);
        }
    }
};

struct PathTween final : TweenCore {
    Transform* t = nullptr;
    bool local = false;
    PathType type = PathType::Linear;
    int resolution = 10;
    std::vector<Vector3> waypoints;
    // samples and distances have the same length, and distances starts at 0 and never decreases;
    // the binary search in Apply relies on both.
    std::vector<Vector3> samples;  // points along the whole path
    std::vector<float> distances;  // distance from the start to each sample

    Vector3 Current() const { return local ? t->localPosition() : t->position(); }
    void Set(Vector3 v) {
        if (local) {
            t->SetLocalPosition(v);
        } else {
            t->SetPosition(v);
        }
    }

    // Uniform Catmull-Rom segment: u = 0 gives p1 and u = 1 gives p2, so the curve passes through
    // the waypoints, while p0 and p3 only shape the tangents.
    static Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float u) {
        float u2 = u * u;
        float u3 = u2 * u;
        return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
                (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
               0.5f;
    }

    // Turns the points into a polyline with running lengths. pts must not be empty; Startup
    // ensures that by putting the current position first. Three points at resolution 10 give 2 *
    // 10 + 1 = 21 samples on a curve; a linear path needs just its corners.
    void Build(const std::vector<Vector3>& pts) {
        samples.clear();
        distances.clear();
        samples.push_back(pts.front());
        distances.push_back(0.0f);
        int steps = type == PathType::CatmullRom ? std::max(1, resolution) : 1;
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            // The first and last segments lack an outer neighbour, so their own end point is used
            // twice.
            Vector3 p0 = i == 0 ? pts[i] : pts[i - 1];
            Vector3 p3 = i + 2 < pts.size() ? pts[i + 2] : pts[i + 1];
            for (int s = 1; s <= steps; ++s) {
                float u = static_cast<float>(s) / static_cast<float>(steps);
                Vector3 p = type == PathType::CatmullRom ? CatmullRom(p0, pts[i], pts[i + 1], p3, u)
                                                         : Vector3::LerpUnclamped(pts[i], pts[i + 1], u);
                distances.push_back(distances.back() + Vector3::Distance(samples.back(), p));
                samples.push_back(p);
            }
        }
    }

    void Startup() override {
        std::vector<Vector3> pts;
        pts.push_back(Current());
        pts.insert(pts.end(), waypoints.begin(), waypoints.end());
        Build(pts);
    }
    // Turns the path round without sampling it again: distances 0, 3, 10 become 0, 7, 10, still
    // ascending as the search needs.
    void Reverse() override {
        std::vector<Vector3> rev(samples.rbegin(), samples.rend());
        float total = distances.empty() ? 0.0f : distances.back();
        std::vector<float> d;
        for (auto it = distances.rbegin(); it != distances.rend(); ++it) {
            d.push_back(total - *it);
        }
        samples = std::move(rev);
        distances = std::move(d);
        Apply(0.0f, 0.0f);
    }
    // Moves by distance, not by waypoint index, so unevenly spaced waypoints do not change the
    // speed. Example: distances 0, 3, 10 and eased 0.5 give want = 5; the first larger entry is at
    // index 2, and u = (5 - 3) / 7 lies between samples 1 and 2.
    void Apply(float eased, float) override {
        if (samples.empty()) {
            return;
        }
        float total = distances.back();
        // Clamped because there are no samples beyond the ends; an overshooting ease stops at the
        // end of the path.
        float want = std::clamp(eased, 0.0f, 1.0f) * total;
        // Also covers a path of zero length, as with no waypoints. Past this test want is below
        // the last distance, so the search finds an entry.
        if (total <= 0.0f || want >= total) {
            Set(samples.back());
            return;
        }
        auto it = std::upper_bound(distances.begin(), distances.end(), want);
        size_t i = static_cast<size_t>(it - distances.begin());
        if (i == 0) {
            Set(samples.front());
            return;
        }
        float seg = distances[i] - distances[i - 1];
        float u = seg > 0.0f ? (want - distances[i - 1]) / seg : 1.0f;
        Set(Vector3::LerpUnclamped(samples[i - 1], samples[i], u));
    }
};

struct JumpTween final : TweenCore {
    Transform* t = nullptr;
    bool local = false;
    Vector3 start{};
    Vector3 end{};
    float power = 0.0f;
    int jumps = 1;
    void Startup() override { start = local ? t->localPosition() : t->position(); }
    void Reverse() override {
        std::swap(start, end);
        Apply(0.0f, 0.0f);
    }
    // The ease shapes the whole jump: the way along and the arcs.
    void Apply(float eased, float) override {
        Vector3 p = Vector3::LerpUnclamped(start, end, eased);
        // Each arc is the parabola 4f(1 - f), which is 0 at both ends and 1 in the middle.
        // Example: 2 jumps at eased 0.25 give phase 0.5, so the full power is added to y; at eased
        // 0.5 the phase is 1, f is 0 and the object touches the line between the jumps. Zero jumps
        // leave a straight move.
        if (eased > 0.0f && eased < 1.0f && jumps > 0) {
            float phase = eased * static_cast<float>(jumps);
            float f = phase - std::floor(phase);
            p.y += power * 4.0f * f * (1.0f - f);
        }
        if (local) {
            t->SetLocalPosition(p);
        } else {
            t->SetPosition(p);
        }
    }
};

struct SequenceCore final : TweenCore {
    struct Entry {
        double at = 0.0;
        std::shared_ptr<TweenCore> tween;
        std::function<void()> callback;
        // Set once the callback, or the child's OnComplete, has run in the current cycle.
        bool done = false;
    };
    std::vector<Entry> entries;
    // Start time of the tween appended last; Join places its tween there.
    double lastStart = 0.0;
    // Timeline length in seconds. The base class's duration is its float copy and has to be
    // updated whenever this changes.
    double end = 0.0;
    int lastCycle = 0;

    // Time a child takes up: delay 0.5, duration 1 and 3 loops make 3.5 s. Endless loops count as
    // one, since the timeline needs a finite length.
    static double Slot(const TweenCore& t) {
        return t.delay + static_cast<double>(t.duration) * std::max(1, t.loops);
    }
    // The child's slot is measured once, here; a delay or loop count given to the child later does
    // not move the end of the timeline. An entry beyond the current end extends it.
    void Add(double at, std::shared_ptr<TweenCore> t, std::function<void()> cb) {
        if (t) {
            end = std::max(end, at + Slot(*t));
        } else {
            end = std::max(end, at);
        }
        entries.push_back({at, std::move(t), std::move(cb), false});
        duration = static_cast<float>(end);
    }
    void Apply(float eased, float) override {
        // A new loop cycle makes callbacks and OnComplete due again.
        if (cycle != lastCycle) {
            lastCycle = cycle;
            for (auto& e : entries) {
                e.done = false;
            }
        }
        // Callbacks and the children's OnComplete run only on forward passes, not while a Yoyo
        // cycle returns.
        const bool backwards = loopType == LoopType::Yoyo && (cycle % 2) == 1;
        // Linear timelines keep the exact seconds; eased ones go through the eased fraction.
        const double time = ease == Ease::Linear ? std::clamp(cycleTime, 0.0, end)
                                                 : std::clamp(static_cast<double>(eased), 0.0, 1.0) * end;
        // active is tested for each entry because a callback may kill the sequence, and the
        // remaining entries must then stay untouched.
        for (size_t i = 0; i < entries.size() && active; ++i) {
            Entry& e = entries[i];
            if (!e.tween) {
                if (!e.done && !backwards && time + kEpsilon >= e.at) {
                    e.done = true;
                    SafeCall("callback", e.callback);
                }
                continue;
            }
            TweenCore& t = *e.tween;
            // A killed child or one whose target is gone is passed over; the rest of the timeline
            // goes on.
            if (!t.active || t.TargetLost()) {
                continue;
            }
            // Example: an entry at 1 with delay 0.5 is 0.5 s into its own animation at timeline
            // second 2.
            double local = time - e.at - t.delay;
            // Not reached yet, so Begin is held back: the child must read its start value when its
            // turn comes, after earlier children have moved the target.
            if (local < 0.0 && !t.started) {
                continue;
            }
            t.Begin();
            double total = static_cast<double>(t.duration) * std::max(1, t.loops);
            bool atEnd = local + kEpsilon >= total;
            t.elapsed = std::clamp(local, 0.0, total);
            t.ApplyAt(t.elapsed, atEnd);
            SafeCall("OnUpdate", t.onUpdate);
            // The child is not finished here but stays active, so that later cycles can play it
            // again; its OnKill waits for Finished.
            if (atEnd && !e.done && !backwards) {
                e.done = true;
                SafeCall("OnComplete", t.onComplete);
            }
        }
    }
    // Children end with their sequence, and their OnKill runs before the sequence's own OnComplete
    // and OnKill, as Finish calls this first.
    void Finished() override {
        for (auto& e : entries) {
            if (e.tween && e.tween->active) {
                e.tween->active = false;
                SafeCall("OnKill", e.tween->onKill);
            }
        }
    }
};

}  // namespace

class TweenAccess {
public:
    // Every tween is created through here. The creation frame is recorded so that UpdateTweens
    // skips the tween in that frame, which leaves the caller time to chain options or add it to a
    // sequence.
    static Tween Make(std::shared_ptr<TweenCore> core, Object* target, float duration) {
        core->target = Ref<Object>(target);
        core->targetRaw = target;
        core->duration = std::max(0.0f, duration);
        core->createdFrame = World::Get().time.frameCount;
        if (!World::Get().inFrame) {
            core->createdFrame = -1;  // made between frames: the next frame advances it
        }
        M().tweens.push_back(core);
        return Tween(std::move(core));
    }
    static TweenCore* Core(const Tween& t) { return t.core_.get(); }
};

// Meant to run once per frame. The size is taken beforehand, so tweens created by callbacks wait
// for a later update, and each core is held by a copied shared_ptr because such additions can
// reallocate the list.
void UpdateTweens() {
    auto& list = M().tweens;
    const int frame = World::Get().time.frameCount;
    const double scaled = World::Get().time.delta;
    const double unscaled = World::Get().time.unscaledDelta;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<TweenCore> t = list[i];
        if (!t->active || t->owned || t->createdFrame == frame) {
            continue;
        }
        t->Advance(t->unscaled ? unscaled : scaled);
    }
    // Erased only after the loop, so indices stay valid while callbacks run. Owned tweens go as
    // well; their sequence holds them from then on.
    std::erase_if(list, [](const auto& t) { return !t->active || t->owned; });
}

// Drops all tweens without running any callback. Cores are marked inactive because handles held
// elsewhere may outlive the list and must report that they ended.
void ResetTweens() {
    auto list = std::move(M().tweens);
    M().tweens.clear();
    for (auto& t : list) {
        t->active = false;
    }
}

}  // namespace engine::detail

namespace engine {

using detail::TweenAccess;
using detail::TweenCore;

// Like the other setters, does nothing on an empty handle, so a chain on the result of a failed
// shortcut needs no check.
Tween& Tween::SetEase(Ease ease) {
    if (core_) {
        core_->ease = ease;
    }
    return *this;
}
Tween& Tween::SetEase(Ease ease, float overshoot) {
    if (core_) {
        core_->ease = ease;
        core_->overshoot = overshoot;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (core_) {
        core_->delay = std::max(0.0f, seconds);
    }
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (core_) {
        // Any negative count means endless and is stored as -1; 0 becomes one loop.
        core_->loops = loops < 0 ? -1 : std::max(1, loops);
        core_->loopType = type;
    }
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> callback) {
    if (core_) {
        core_->onComplete = std::move(callback);
    }
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (core_) {
        core_->onUpdate = std::move(callback);
    }
    return *this;
}
Tween& Tween::OnKill(std::function<void()> callback) {
    if (core_) {
        core_->onKill = std::move(callback);
    }
    return *this;
}
Tween& Tween::SetUpdate(bool unscaledTime) {
    if (core_) {
        core_->unscaled = unscaledTime;
    }
    return *this;
}
Tween& Tween::SetTarget(Object* target) {
    if (core_) {
        // Both fields must change together: TargetLost compares them, and Kill by target searches
        // by targetRaw.
        core_->target = Ref<Object>(target);
        core_->targetRaw = target;
    }
    return *this;
}
Tween& Tween::From() {
    // Ignored after the start, when Begin has already passed the point where the ends are swapped.
    if (core_ && !core_->started) {
        core_->from = true;
    }
    return *this;
}

void Tween::Kill(bool complete) {
    if (core_) {
        core_->Kill(complete);
    }
}
void Tween::Complete() {
    Kill(true);
}
void Tween::Pause() {
    if (core_) {
        core_->playing = false;
    }
}
void Tween::Play() {
    if (core_) {
        core_->playing = true;
    }
}
bool Tween::IsActive() const {
    return core_ && core_->active && !core_->TargetLost();
}
bool Tween::IsPlaying() const {
    return IsActive() && core_->playing;
}
float Tween::Duration(bool includeLoops) const {
    if (!core_) {
        return 0.0f;
    }
    if (!includeLoops) {
        return core_->duration;
    }
    // Endless loops are reported as -1 here, not as the infinity used internally.
    return core_->loops < 0 ? -1.0f : core_->duration * static_cast<float>(core_->loops);
}
float Tween::Elapsed() const {
    return core_ ? static_cast<float>(core_->elapsed) : 0.0f;
}

namespace {
template <class V>
Tween MakeValue(Object* target, std::function<V()> getter, std::function<void(V)> setter, V end,
                float duration) {
    auto core = std::make_shared<detail::ValueTween<V>>();
    core->getter = std::move(getter);
    core->setter = std::move(setter);
    core->end = end;
    return TweenAccess::Make(core, target, duration);
}
}  // namespace

Tween Tween::To(Object* target, std::function<float()> getter, std::function<void(float)> setter,
                float endValue, float duration) {
    return MakeValue<float>(target, std::move(getter), std::move(setter), endValue, duration);
}
Tween Tween::To(Object* target, std::function<Vector2()> getter, std::function<void(Vector2)> setter,
                Vector2 endValue, float duration) {
    return MakeValue<Vector2>(target, std::move(getter), std::move(setter), endValue, duration);
}
Tween Tween::To(Object* target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                Vector3 endValue, float duration) {
    return MakeValue<Vector3>(target, std::move(getter), std::move(setter), endValue, duration);
}
Tween Tween::To(Object* target, std::function<Color()> getter, std::function<void(Color)> setter,
                Color endValue, float duration) {
    return MakeValue<Color>(target, std::move(getter), std::move(setter), endValue, duration);
}

Tween Tween::Delay(float duration, Object* target) {
    return TweenAccess::Make(std::make_shared<detail::TimerTween>(), target, duration);
}

// A zero-length timer behind a delay: it completes in the update in which the delay runs out, and
// the callback is its OnComplete. Killing it without complete drops the call; killing it with
// complete makes the call at once.
Tween Tween::DelayedCall(float delay, std::function<void()> callback, bool unscaledTime) {
    Tween t = Delay(0.0f);
    t.SetDelay(delay).OnComplete(std::move(callback)).SetUpdate(unscaledTime);
    return t;
}

int Tween::Kill(const Object* target, bool complete) {
    // Tweens without a target have a null targetRaw, so a null argument would otherwise match all
    // of them.
    if (target == nullptr) {
        return 0;
    }
    auto list = detail::M().tweens;  // callbacks may add or kill tweens
    int count = 0;
    for (auto& t : list) {
        // active is read at each step, as a callback from an earlier kill may have ended this
        // tween too. Tweens inside a sequence are passed over; they end with the sequence.
        if (t->active && !t->owned && t->targetRaw == target) {
            t->Kill(complete);
            ++count;
        }
    }
    return count;
}

int Tween::KillAll(bool complete) {
    auto list = detail::M().tweens;
    int count = 0;
    for (auto& t : list) {
        if (t->active && !t->owned) {
            t->Kill(complete);
            ++count;
        }
    }
    return count;
}

// A sequence counts as one, whatever it contains. Tweens with a lost target are left out although
// they stay listed until the next update.
int Tween::ActiveCount() {
    int count = 0;
    for (auto& t : detail::M().tweens) {
        count += t->active && !t->owned && !t->TargetLost() ? 1 : 0;
    }
    return count;
}

bool Tween::IsTweening(const Object* target) {
    for (auto& t : detail::M().tweens) {
        if (t->active && t->targetRaw == target && !t->TargetLost()) {  // also inside sequences
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- sequences

Sequence Sequence::Create() {
    auto core = std::make_shared<detail::SequenceCore>();
    // Linear selects the exact-seconds branch in SequenceCore::Apply. The duration starts at 0 and
    // grows with each entry.
    core->ease = Ease::Linear;
    Tween t = TweenAccess::Make(core, nullptr, 0.0f);
    return Sequence(t.core_);
}

namespace {
// Takes a tween out of the scheduler for a sequence; false (logged) when it cannot join.
bool Adopt(TweenCore* seq, TweenCore* t) {
    if (seq == nullptr || t == nullptr) {
        return false;
    }
    // A tween that has begun has already read its start value and used some of its time, so it can
    // no longer be placed on another timeline.
    if (t == seq || t->owned || t->started || !t->active) {
        Log::Error("Sequence: a tween can join one sequence only, before it has begun");
        return false;
    }
    t->owned = true;
    return true;
}
}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
    // The downcast relies on a Sequence holding a SequenceCore, which is what Create gives it.
    auto* seq = static_cast<detail::SequenceCore*>(core_.get());
    if (seq != nullptr && Adopt(seq, tween.core_.get())) {
        // Must precede Add, which moves end. Example: append 1 s, then 2 s; lastStart is 1 and end
        // is 3, so a Join now starts at second 1, beside the second tween.
        seq->lastStart = seq->end;
        seq->Add(seq->end, tween.core_, nullptr);
    }
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    auto* seq = static_cast<detail::SequenceCore*>(core_.get());
    if (seq != nullptr && Adopt(seq, tween.core_.get())) {
        // lastStart stays put, so several joins in a row all start together.
        seq->Add(seq->lastStart, tween.core_, nullptr);
    }
    return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
    auto* seq = static_cast<detail::SequenceCore*>(core_.get());
    if (seq != nullptr && Adopt(seq, tween.core_.get())) {
        seq->Add(std::max(0.0f, atSeconds), tween.core_, nullptr);
    }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* seq = static_cast<detail::SequenceCore*>(core_.get())) {
        // Adds a gap without an entry: after a 1 s tween and an interval of 0.5 the next Append
        // starts at 1.5, while Join still refers to the tween before the gap.
        seq->end += std::max(0.0f, seconds);
        seq->duration = static_cast<float>(seq->end);
    }
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (auto* seq = static_cast<detail::SequenceCore*>(core_.get())) {
        seq->Add(seq->end, nullptr, std::move(callback));
    }
    return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (auto* seq = static_cast<detail::SequenceCore*>(core_.get())) {
        seq->Add(std::max(0.0f, atSeconds), nullptr, std::move(callback));
    }
    return *this;
}

// ---------------------------------------------------------------- shortcuts

namespace {
Tween EmptyFor(const char* what) {
    Log::Error(std::string(what) + ": null target");
    return Tween();
}

template <class Get, class Set>
Tween TransformValue(Transform* t, Get get, Set set, Vector3 end, float duration) {
    return MakeValue<Vector3>(
        t, [t, get] { return get(t); }, [t, set](Vector3 v) { set(t, v); }, end, duration);
}

Vector3 LocalPos(Transform* t) {
    return t->localPosition();
}
void SetLocalPos(Transform* t, Vector3 v) {
    t->SetLocalPosition(v);
}
Vector3 WorldPos(Transform* t) {
    return t->position();
}
void SetWorldPos(Transform* t, Vector3 v) {
    t->SetPosition(v);
}
Vector3 Scale(Transform* t) {
    return t->localScale();
}
void SetScale(Transform* t, Vector3 v) {
    t->SetLocalScale(v);
}

// One axis of a vector tween: the other axes keep whatever they have while it runs.
template <class Get, class Set>
Tween Axis(Transform* t, Get get, Set set, int axis, float end, float duration) {
    auto getter = [t, get, axis] {
        Vector3 v = get(t);
        return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
    };
    auto setter = [t, get, set, axis](float value) {
        // Read afresh on each write, so DOMoveX and DOMoveY can run together on one transform; a
        // vector remembered from the start would undo the other tween's axis.
        Vector3 v = get(t);
        (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
        set(t, v);
    };
    return MakeValue<float>(t, getter, setter, end, duration);
}
}  // namespace

Tween DOMove(Transform* t, Vector3 endValue, float duration) {
    return t ? TransformValue(t, WorldPos, SetWorldPos, endValue, duration) : EmptyFor("DOMove");
}
Tween DOMoveX(Transform* t, float endValue, float duration) {
    return t ? Axis(t, WorldPos, SetWorldPos, 0, endValue, duration) : EmptyFor("DOMoveX");
}
Tween DOMoveY(Transform* t, float endValue, float duration) {
    return t ? Axis(t, WorldPos, SetWorldPos, 1, endValue, duration) : EmptyFor("DOMoveY");
}
Tween DOLocalMove(Transform* t, Vector3 endValue, float duration) {
    return t ? TransformValue(t, LocalPos, SetLocalPos, endValue, duration) : EmptyFor("DOLocalMove");
}
Tween DOLocalMoveX(Transform* t, float endValue, float duration) {
    return t ? Axis(t, LocalPos, SetLocalPos, 0, endValue, duration) : EmptyFor("DOLocalMoveX");
}
Tween DOLocalMoveY(Transform* t, float endValue, float duration) {
    return t ? Axis(t, LocalPos, SetLocalPos, 1, endValue, duration) : EmptyFor("DOLocalMoveY");
}
Tween DOLocalMoveZ(Transform* t, float endValue, float duration) {
    return t ? Axis(t, LocalPos, SetLocalPos, 2, endValue, duration) : EmptyFor("DOLocalMoveZ");
}
Tween DOScale(Transform* t, Vector3 endValue, float duration) {
    return t ? TransformValue(t, Scale, SetScale, endValue, duration) : EmptyFor("DOScale");
}
Tween DOScale(Transform* t, float endValue, float duration) {
    // A null t is passed on and logged by the vector overload.
    return DOScale(t, Vector3{endValue, endValue, endValue}, duration);
}
Tween DOScaleX(Transform* t, float endValue, float duration) {
    return t ? Axis(t, Scale, SetScale, 0, endValue, duration) : EmptyFor("DOScaleX");
}
Tween DOScaleY(Transform* t, float endValue, float duration) {
    return t ? Axis(t, Scale, SetScale, 1, endValue, duration) : EmptyFor("DOScaleY");
}

namespace {
Tween Rotate(Transform* t, Vector3 end, float duration, RotateMode mode, bool local) {
    auto core = std::make_shared<detail::RotateTween>();
    core->t = t;
    core->local = local;
    core->mode = mode;
    // Kept apart from end, since the shortest way depends on the start angles, which are known
    // only in Startup.
    core->endRequested = end;
    return TweenAccess::Make(core, t, duration);
}
Tween Path(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type, int resolution,
           bool local) {
    auto core = std::make_shared<detail::PathTween>();
    core->t = t;
    core->local = local;
    core->type = type;
    core->resolution = resolution;
    core->waypoints = std::move(waypoints);
    return TweenAccess::Make(core, t, duration);
}
Tween Jump(Transform* t, Vector3 end, float power, int jumps, float duration, bool local) {
    auto core = std::make_shared<detail::JumpTween>();
    core->t = t;
    core->local = local;
    core->end = end;
    core->power = power;
    // A negative count becomes 0, a straight move without arcs.
    core->jumps = std::max(0, jumps);
    return TweenAccess::Make(core, t, duration);
}
}  // namespace

Tween DORotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
    return t ? Rotate(t, endEuler, duration, mode, false) : EmptyFor("DORotate");
}
Tween DOLocalRotate(Transform* t, Vector3 endEuler, float duration, RotateMode mode) {
    return t ? Rotate(t, endEuler, duration, mode, true) : EmptyFor("DOLocalRotate");
}
Tween DOPath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type, PathMode,
             int resolution) {
    return t ? Path(t, std::move(waypoints), duration, type, resolution, false) : EmptyFor("DOPath");
}
Tween DOLocalPath(Transform* t, std::vector<Vector3> waypoints, float duration, PathType type, PathMode,
                  int resolution) {
    return t ? Path(t, std::move(waypoints), duration, type, resolution, true) : EmptyFor("DOLocalPath");
}
Tween DOJump(Transform* t, Vector3 endValue, float jumpPower, int numJumps, float duration) {
    return t ? Jump(t, endValue, jumpPower, numJumps, duration, false) : EmptyFor("DOJump");
}
Tween DOLocalJump(Transform* t, Vector3 endValue, float jumpPower, int numJumps, float duration) {
    return t ? Jump(t, endValue, jumpPower, numJumps, duration, true) : EmptyFor("DOLocalJump");
}

Tween DOFade(Component* target, float endAlpha, float duration) {
    // Casts across from the component to its Fadable side. A null target also gives null, so both
    // errors end in the branch below and only the message differs.
    auto* fadable = dynamic_cast<Fadable*>(target);
    if (fadable == nullptr) {
        Log::Error(target ? "DOFade: the component of '" + target->name() + "' has no alpha"
                          : "DOFade: null target");
        return Tween();
    }
    return MakeValue<float>(
        target, [fadable] { return fadable->GetAlpha(); }, [fadable](float a) { fadable->SetAlpha(a); },
        endAlpha, duration);
}

int DOKill(const Object* target, bool complete) {
    return Tween::Kill(target, complete);
}

}  // namespace engine
