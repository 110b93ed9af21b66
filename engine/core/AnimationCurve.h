#pragma once

#include <initializer_list>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// One key of a curve: the value at a time, and the slopes with which the curve arrives at the
// key (inTangent) and leaves it (outTangent), in value units per time unit.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr bool operator==(const Keyframe&) const = default;
};

// A float curve of keys. Between two neighbouring keys it is the cubic that meets both keys'
// values and slopes (the left key's out-tangent, the right key's in-tangent); before the first
// key and after the last it holds their values. An infinite tangent makes a step: the left
// key's value holds until the right key. A curve without keys is 0 everywhere.
class AnimationCurve {
public:
    AnimationCurve() = default;
    // The keys in any order; they are kept sorted by time.
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat tangents at both ends: an ease in and out.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    // Inserts a key in time order; returns its index, or -1 when a key already has that time.
    int AddKey(Keyframe key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
    void RemoveKey(int index);

    // Template form: a list of keys, each [time, value] or [time, value, inTangent, outTangent]
    // or {"time":…, "value":…, "inTangent":…, "outTangent":…}; or {"keys": [ … ]}. False (out
    // unchanged) when the value has another shape or a number is not finite.
    static bool FromJson(const nlohmann::json& value, AnimationCurve& out);

    bool operator==(const AnimationCurve&) const = default;

private:
    void Sort();
    std::vector<Keyframe> keys_;
};

}  // namespace engine
