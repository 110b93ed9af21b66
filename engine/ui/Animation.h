#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"

namespace engine {

// What a curve of a clip drives on the animated object.
enum class AnimatedProperty {
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    LocalScaleX,
    LocalScaleY,
    LocalScaleZ,
    LocalRotationZ,  // degrees, as plain numbers: 0 to 360 is one full turn
    Alpha,           // the object's canvas group, else its UI graphic
};

// A moment of a clip that calls an operation by name (engine::Messages) on the components of the
// clip's object, with an optional text argument.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    std::string stringParameter;
};

enum class ClipWrapMode {
    Once,  // plays to its end, keeps the last values and stops
    Loop,  // starts again from the beginning
};

// A named clip: curves of keys over the clip's time, and events.
struct AnimationClip {
    struct Binding {
        AnimatedProperty property = AnimatedProperty::LocalPositionX;
        AnimationCurve curve;
    };

    std::string name{};
    // Seconds; below 0 the time of the last key of any curve or event.
    float length = -1.0f;
    ClipWrapMode wrapMode = ClipWrapMode::Once;
    std::vector<Binding> curves{};
    std::vector<AnimationEvent> events{};

    float Length() const;
};

// Plays clips by name on its own object, on scaled time in the per-frame step. Each step applies
// every curve of the playing clip at the clip's time, then raises the events whose time the step
// passed (an event at 0 is raised by the first step of a playback, one at the end of a Once clip
// by its last). An event that names no operation of the object's components is logged.
class Animation : public Component {
public:
    // Template fields: "clip" (the default clip's name), "playAutomatically" (true: the default
    // clip plays on every activation), "clips": [ {"name", "length", "wrapMode" ("Once" /
    // "Loop"), "curves": {"localPosition.x": keys, ..., "localEulerAngles.z": keys, "alpha":
    // keys}, "events": [ {"time", "function", "stringParameter"} ]} ]; keys as AnimationCurve
    // takes them. A broken clip, curve or event is logged and left out.
    void Deserialize(const nlohmann::json& fields, TemplateContext& ctx) override;

    std::string clip;
    bool playAutomatically = true;
    std::vector<AnimationClip> clips;

    // Plays the named clip from its start, replacing one that plays; false (and a logged error)
    // when the object has no clip of that name.
    bool Play(std::string_view name);
    // Plays the default clip.
    bool Play() { return Play(clip); }
    // Stops where it stands; the values stay.
    void Stop();
    bool isPlaying() const { return playing_ >= 0; }
    bool IsPlaying(std::string_view name) const;
    const AnimationClip* GetClip(std::string_view name) const;
    // Adds a clip, or replaces the one of the same name.
    void AddClip(AnimationClip added);
    // Seconds into the playing clip.
    float time() const { return time_; }

    // Name used in templates for each property ("localPosition.x", ...).
    static const char* PropertyName(AnimatedProperty property);

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Apply(const AnimationClip& playing, float at);
    // Raises the events with from < time <= to (from included at a playback's first step).
    // False when an event ended this playback (stopped, replaced or destroyed the animation).
    bool Raise(float from, float to, bool includeFrom);

    int playing_ = -1;  // index in clips
    float time_ = 0.0f;
    bool fresh_ = false;   // no step of this playback yet
    unsigned playback_ = 0;  // counts playbacks, so an event can tell that it replaced its own
};

}  // namespace engine
