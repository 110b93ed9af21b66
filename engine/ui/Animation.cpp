/*
 * Plays one clip at a time: each Update moves the clip's time on by the frame's delta, writes the
 * curve values to the object's transform and alpha, then sends the events passed on the way as
 * messages. playing_ is an index into clips, or -1 when nothing plays. An event's receiver may
 * call Play or Stop or destroy the component, so Raise compares playback_, which both calls raise,
 * and tells Update to leave at once. Deserialize fills the clip list from a template and leaves
 * out what it cannot read.
 */
#include "engine/ui/Animation.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Fadable.h"
#include "engine/core/Messages.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// The properties a template can name: Deserialize compares each curve's key with PropertyName of
// these, so a property not listed here cannot be loaded.
constexpr AnimatedProperty kProperties[] = {
    AnimatedProperty::LocalPositionX, AnimatedProperty::LocalPositionY, AnimatedProperty::LocalPositionZ,
    AnimatedProperty::LocalScaleX,    AnimatedProperty::LocalScaleY,    AnimatedProperty::LocalScaleZ,
    AnimatedProperty::LocalRotationZ, AnimatedProperty::Alpha,
};

// Loops of a looping clip taken in one step at most; a longer step drops the rest.
constexpr int kMaxWrapsPerStep = 64;

// A CanvasGroup is taken before a Graphic on the same object. Null when there is neither, and then
// an alpha curve has no effect.
Fadable* AlphaOf(const GameObject& go) {
    if (auto* group = go.GetComponent<CanvasGroup>()) {
        return group;
    }
    return go.GetComponent<Graphic>();
}

}  // namespace

float AnimationClip::Length() const {
    // Zero or more is an explicit length, even if keys or events lie beyond it; a negative one
    // means the length is worked out below.
    if (length >= 0.0f) {
        return length;
    }
    float last = 0.0f;
    for (const Binding& b : curves) {
        if (!b.curve.keys().empty()) {
            // Takes the last key as the latest, so keys must be in time order. With curves ending
            // at 0.5 and 1.2 and an event at 1.5, the length is 1.5.
            last = std::max(last, b.curve.keys().back().time);
        }
    }
    for (const AnimationEvent& e : events) {
        last = std::max(last, e.time);
    }
    return last;
}

const char* Animation::PropertyName(AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::LocalPositionX: return "localPosition.x";
        case AnimatedProperty::LocalPositionY: return "localPosition.y";
        case AnimatedProperty::LocalPositionZ: return "localPosition.z";
        case AnimatedProperty::LocalScaleX: return "localScale.x";
        case AnimatedProperty::LocalScaleY: return "localScale.y";
        case AnimatedProperty::LocalScaleZ: return "localScale.z";
        case AnimatedProperty::LocalRotationZ: return "localEulerAngles.z";
        case AnimatedProperty::Alpha: return "alpha";
    }
    return "";
}

// The pointer goes into the clips vector, so it is good only until the list changes.
const AnimationClip* Animation::GetClip(std::string_view name) const {
    auto it = std::find_if(clips.begin(), clips.end(), [name](const AnimationClip& c) { return c.name == name; });
    return it == clips.end() ? nullptr : &*it;
}

bool Animation::IsPlaying(std::string_view name) const {
    return playing_ >= 0 && clips[static_cast<std::size_t>(playing_)].name == name;
}

// A clip of the same name is replaced in its place, so the other clips keep their indices and
// playing_ still fits.
void Animation::AddClip(AnimationClip added) {
    for (AnimationClip& c : clips) {
        if (c.name == added.name) {
            c = std::move(added);
            return;
        }
    }
    clips.push_back(std::move(added));
}

// Starts from 0 even if the clip is already playing. Values are first written at the next Update;
// an unknown name leaves the current clip running.
bool Animation::Play(std::string_view name) {
    const AnimationClip* found = GetClip(name);
    if (found == nullptr) {
        Log::Error("Animation on " + this->name() + ": no clip named \"" + std::string(name) + "\"");
        return false;
    }
    playing_ = static_cast<int>(found - clips.data());
    time_ = 0.0f;
    // Makes the next Update include events at exactly time 0, which would otherwise count as
    // already passed.
    fresh_ = true;
    // Tells a Raise in progress that the clip it was sending events for has been replaced, even by
    // itself.
    ++playback_;
    return true;
}

// The object keeps the values last written; nothing is put back.
void Animation::Stop() {
    playing_ = -1;
    ++playback_;
}

void Animation::OnEnable() {
    if (playAutomatically && !clip.empty()) {
        Play(clip);
    }
}

void Animation::Update() {
    // The clip list may have become shorter since Play.
    if (playing_ < 0 || playing_ >= static_cast<int>(clips.size())) {
        playing_ = -1;
        return;
    }
    const AnimationClip& playing = clips[static_cast<std::size_t>(playing_)];
    const float length = playing.Length();
    const float from = time_;
    const bool first = std::exchange(fresh_, false);
    float to = from + Time::deltaTime();

    // A looping clip without length is also played once, as the loop and fmod below need a length
    // above 0.
    if (playing.wrapMode == ClipWrapMode::Once || length <= 0.0f) {
        const bool ends = to >= length;
        to = std::min(to, length);
        // Stored before the events go out: a receiver that calls Play sets time_ to 0, and that
        // must not be overwritten.
        time_ = to;
        Apply(playing, to);
        // On false, playing_ may already belong to a clip the receiver started, or the component
        // may be gone, so no member is touched.
        if (!Raise(from, to, first)) {
            return;
        }
        if (ends) {
            playing_ = -1;
        }
        return;
    }
    // Looping: the events up to the end, then those of the next pass from its start.
    float start = from;
    bool includeStart = first;
    // One round for each end reached. With length 1, from 0.9 and a step of 0.3, events after 0.9
    // up to 1 are sent, then those from 0 to 0.2.
    for (int wraps = 0; to >= length && wraps < kMaxWrapsPerStep; ++wraps) {
        // The end pose is written before the events of the end, so their receivers see it.
        Apply(playing, length);
        if (!Raise(start, length, includeStart)) {
            return;
        }
        to -= length;
        start = 0.0f;
        // A new pass begins at 0, so events at 0 are sent again.
        includeStart = true;
    }
    // Changes the time only when the wrap limit was hit: with length 0.1 and a step of 10 from 0,
    // 64 rounds take 6.4, and the 3.6 left is folded into one pass without its events.
    to = std::fmod(to, length);
    time_ = to;
    Apply(playing, to);
    Raise(start, to, includeStart);
}

void Animation::Apply(const AnimationClip& playing, float at) {
    Transform* t = transform();
    // Starts from the current values, so an axis without a curve keeps its own. Each vector is
    // written back once, after all curves, and only if a curve changed it.
    Vector3 position = t->localPosition();
    Vector3 scale = t->localScale();
    Vector3 euler = t->localEulerAngles();
    bool moved = false;
    bool scaled = false;
    bool turned = false;
    for (const AnimationClip::Binding& b : playing.curves) {
        const float v = b.curve.Evaluate(at);
        switch (b.property) {
            case AnimatedProperty::LocalPositionX: position.x = v; moved = true; break;
            case AnimatedProperty::LocalPositionY: position.y = v; moved = true; break;
            case AnimatedProperty::LocalPositionZ: position.z = v; moved = true; break;
            case AnimatedProperty::LocalScaleX: scale.x = v; scaled = true; break;
            case AnimatedProperty::LocalScaleY: scale.y = v; scaled = true; break;
            case AnimatedProperty::LocalScaleZ: scale.z = v; scaled = true; break;
            case AnimatedProperty::LocalRotationZ: euler.z = v; turned = true; break;
            case AnimatedProperty::Alpha:
                if (Fadable* fadable = AlphaOf(*gameObject())) {
                    fadable->SetAlpha(v);
                }
                break;
        }
    }
    if (moved) {
        t->SetLocalPosition(position);
    }
    if (scaled) {
        t->SetLocalScale(scale);
    }
    if (turned) {
        t->SetLocalEulerAngles(euler);
    }
}

// Sends the events after from and up to to, in list order. The start is left out unless
// includeFrom, since the step before has already sent it: steps 0 to 0.5 and 0.5 to 1 send an
// event at 0.5 once.
bool Animation::Raise(float from, float to, bool includeFrom) {
    const unsigned playback = playback_;
    const Ref<Animation> self(this);
    // Kept because a receiver that calls Stop sets playing_ to -1, while the message below still
    // needs the clip's name.
    const int index = playing_;
    // Copies: an event may change the clip list.
    const std::vector<AnimationEvent> events = clips[static_cast<std::size_t>(index)].events;
    for (const AnimationEvent& e : events) {
        const bool inside = (e.time > from || (includeFrom && e.time == from)) && e.time <= to;
        if (!inside) {
            continue;
        }
        if (Messages::Send(*gameObject(), e.functionName, e.stringParameter) == 0) {
            Log::Error("Animation on " + name() + ": the event \"" + e.functionName + "\" of clip \"" +
                       clips[static_cast<std::size_t>(index)].name + "\" has no receiver");
        }
        // self is tested first, because playback_ cannot be read once the component is gone.
        if (!self || playback_ != playback) {
            return false;
        }
    }
    return true;
}

void Animation::Deserialize(const nlohmann::json& fields, TemplateContext& ctx) {
    ctx.Read(fields, "clip", clip);
    ctx.Read(fields, "playAutomatically", playAutomatically);
    auto list = fields.find("clips");
    // Without "clips" the list stays as it is.
    if (list == fields.end()) {
        return;
    }
    const std::string where = ctx.sourceName() + ": Animation.clips";
    if (!list->is_array()) {
        Log::Error(where + " must be a list of clips");
        return;
    }
    for (const nlohmann::json& entry : *list) {
        // contains comes before the lookup: on a const json object, operator[] must not be given a
        // missing key.
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
            Log::Error(where + " holds a clip without a name; it is left out");
            continue;
        }
        AnimationClip made;
        made.name = entry["name"].get<std::string>();
        const std::string at = where + " \"" + made.name + "\"";
        if (auto len = entry.find("length"); len != entry.end()) {
            if (len->is_number() && std::isfinite(len->get<double>()) && len->get<double>() >= 0.0) {
                made.length = len->get<float>();
            } else {
                Log::Error(at + ": length must be a number of seconds, 0 or more; the last key's time is taken");
            }
        }
        if (auto wrap = entry.find("wrapMode"); wrap != entry.end()) {
            // A value that is not a string equals neither name, so it ends up in the error below.
            if (*wrap == "Loop") {
                made.wrapMode = ClipWrapMode::Loop;
            } else if (*wrap != "Once") {
                Log::Error(at + ": wrapMode must be \"Once\" or \"Loop\"; Once is taken");
            }
        }
        if (auto curves = entry.find("curves"); curves != entry.end()) {
            if (!curves->is_object()) {
                Log::Error(at + ": curves must be an object of property names and keys");
            } else {
                // Named, not bound: clang before 16 cannot capture a structured binding.
                for (const auto& item : curves->items()) {
                    const std::string& key = item.key();
                    const nlohmann::json& keys = item.value();
                    // Keys are the names PropertyName gives, such as "localPosition.x", and must
                    // match exactly.
                    auto known = std::find_if(std::begin(kProperties), std::end(kProperties),
                                              [&key](AnimatedProperty p) { return key == PropertyName(p); });
                    AnimationCurve curve;
                    if (known == std::end(kProperties)) {
                        Log::Error(at + ": no property \"" + key + "\" to animate; the curve is left out");
                    } else if (!AnimationCurve::FromJson(keys, curve)) {
                        Log::Error(at + ": the keys of \"" + key + "\" are unreadable; the curve is left out");
                    } else {
                        made.curves.push_back({*known, std::move(curve)});
                    }
                }
            }
        }
        if (auto events = entry.find("events"); events != entry.end()) {
            if (!events->is_array()) {
                Log::Error(at + ": events must be a list");
            } else {
                for (const nlohmann::json& e : *events) {
                    // The order matters here too: each lookup follows its contains test.
                    // stringParameter may be absent, but if present must be a string, or value()
                    // below would throw.
                    const bool good = e.is_object() && e.contains("time") && e["time"].is_number() &&
                                      std::isfinite(e["time"].get<double>()) && e.contains("function") &&
                                      e["function"].is_string() &&
                                      (!e.contains("stringParameter") || e["stringParameter"].is_string());
                    if (!good) {
                        Log::Error(at + ": an event needs a time and a function name; it is left out");
                        continue;
                    }
                    made.events.push_back({e["time"].get<float>(), e["function"].get<std::string>(),
                                           e.value("stringParameter", std::string())});
                }
            }
        }
        // Asked before AddClip, which replaces a clip of the same name without a word.
        if (GetClip(made.name) != nullptr) {
            Log::Error(at + " is named twice; the later one is taken");
        }
        AddClip(std::move(made));
    }
}

}  // namespace engine
