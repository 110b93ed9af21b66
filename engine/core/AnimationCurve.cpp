/*
 * Keeps keys sorted by time and evaluates them as a piecewise cubic Hermite curve. The
 * constructors sort and AddKey inserts at the sorted position, so Evaluate can find the segment
 * around a time by binary search. FromJson parses into a local list and passes it through the
 * sorting constructor, so a template may list its keys in any order and `out` is assigned only
 * once the whole list has been read.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace engine {

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) {
    Sort();
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    Sort();
}

// Stable, so keys that share a time keep the order they were given in. The constructors keep such
// duplicates; AddKey refuses to add one.
void AnimationCurve::Sort() {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Equal times would divide by zero in the slope, so the curve shrinks to one key and is
    // valueStart everywhere.
    if (timeStart == timeEnd) {
        return AnimationCurve{Keyframe{timeStart, valueStart, 0.0f, 0.0f}};
    }
    float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    return AnimationCurve{Keyframe{timeStart, valueStart, 0.0f, slope}, Keyframe{timeEnd, valueEnd, slope, 0.0f}};
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    if (timeStart == timeEnd) {
        return AnimationCurve{Keyframe{timeStart, valueStart, 0.0f, 0.0f}};
    }
    return AnimationCurve{Keyframe{timeStart, valueStart, 0.0f, 0.0f}, Keyframe{timeEnd, valueEnd, 0.0f, 0.0f}};
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) {
        return 0.0f;
    }
    const Keyframe& first = keys_.front();
    const Keyframe& last = keys_.back();
    // A NaN time lands here too: the comparisons below would all be false.
    if (!(time > first.time)) {
        return first.value;
    }
    if (!(time < last.time)) {
        return last.value;
    }
    // The first key after `time`; its left neighbour exists because time > first.time.
    auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                  [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(right - 1);
    const Keyframe& b = *right;
    float span = b.time - a.time;
    if (!(span > 0.0f)) {
        return b.value;
    }
    // The polynomial would turn an infinite tangent into infinity or NaN, so the step is settled
    // first. One such tangent on either side of the segment is enough.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) {
        return a.value;
    }
    // Hermite basis over s, the fraction of the segment already passed. Tangents are slopes per
    // time unit, hence the factor span. EaseInOut(0, 0, 2, 10) at time 0.5 has s = 0.25 and h01 =
    // 0.15625, which gives 1.5625.
    float s = (time - a.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

int AnimationCurve::AddKey(Keyframe key) {
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                               [](const Keyframe& k, float t) { return k.time < t; });
    // lower_bound stops at the first key not earlier than key.time, so one comparison is enough to
    // find a duplicate.
    if (at != keys_.end() && at->time == key.time) {
        return -1;
    }
    int index = static_cast<int>(at - keys_.begin());
    keys_.insert(at, key);
    return index;
}

void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && index < length()) {
        keys_.erase(keys_.begin() + index);
    }
}

namespace {

bool Number(const nlohmann::json& v, float& out) {
    if (!v.is_number()) {
        return false;
    }
    double d = v.get<double>();
    if (!std::isfinite(d)) {
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

// Tangents left out keep the 0 of a fresh Keyframe. On failure `key` may be partly filled, so the
// caller must discard it.
bool ToKey(const nlohmann::json& v, Keyframe& key) {
    if (v.is_array()) {
        if (v.size() != 2 && v.size() != 4) {
            return false;
        }
        if (!Number(v[0], key.time) || !Number(v[1], key.value)) {
            return false;
        }
        return v.size() == 2 || (Number(v[2], key.inTangent) && Number(v[3], key.outTangent));
    }
    if (v.is_object()) {
        if (!v.contains("time") || !v.contains("value") || !Number(v["time"], key.time) ||
            !Number(v["value"], key.value)) {
            return false;
        }
        for (auto [name, field] : {std::pair{"inTangent", &key.inTangent}, std::pair{"outTangent", &key.outTangent}}) {
            if (v.contains(name) && !Number(v[name], *field)) {
                return false;
            }
        }
        return true;
    }
    return false;
}

}  // namespace

bool AnimationCurve::FromJson(const nlohmann::json& value, AnimationCurve& out) {
    // Points at the value itself or at its "keys" member, so both forms share the loop below
    // without copying the json.
    const nlohmann::json* list = &value;
    if (value.is_object()) {
        auto it = value.find("keys");
        if (it == value.end()) {
            return false;
        }
        list = &*it;
    }
    if (!list->is_array()) {
        return false;
    }
    // One bad key rejects the whole list. An empty list is accepted and gives a curve without
    // keys.
    std::vector<Keyframe> keys;
    for (const nlohmann::json& k : *list) {
        Keyframe key;
        if (!ToKey(k, key)) {
            return false;
        }
        keys.push_back(key);
    }
    out = AnimationCurve(std::move(keys));
    return true;
}

}  // namespace engine
