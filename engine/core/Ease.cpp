/*
 * Turns progress into an eased value with one closed formula per curve, and converts between
 * curves and their names or numbers. EaseValue settles both ends before its switch, so no formula
 * has to hit 0 or 1 exactly despite float rounding. kNames is indexed by the enum's number, which
 * ties ParseEase and EaseName to the order of the enum.
 */
#include "engine/core/Ease.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace engine {

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// Four arcs of the same parabola, each shifted so that neighbours meet at 1. Since n is d squared,
// the first arc ends at n / (d * d) = 1; the later ones dip to 0.75, 0.9375 and 0.984375. For t =
// 0.5 the second arc applies: t becomes about -0.04545, and the result is 0.015625 + 0.75 =
// 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// A sine under an exponential envelope that decays for `out` and grows otherwise. The shift s
// makes a * sin(2 * pi * s / p) equal 1, which is what brings the out form to 0 at its start and
// the in form to 1 at its end.
float Elastic(float t, float amplitude, float period, bool out) {
    if (t <= 0.0f || t >= 1.0f) {
        return t <= 0.0f ? 0.0f : 1.0f;
    }
    float p = period > 0.0f ? period : 0.3f;
    float a = amplitude;
    float s;
    // asin(1 / a) has no value for a below 1, so the amplitude is raised to 1, where the shift is
    // a quarter period.
    if (a < 1.0f) {
        a = 1.0f;
        s = p / 4.0f;
    } else {
        s = p / (2.0f * kPi) * std::asin(1.0f / a);
    }
    if (out) {
        return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p) + 1.0f;
    }
    t -= 1.0f;
    return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * (2.0f * kPi) / p));
}

// The order must match Ease, because the position is the enum value: a new curve needs its name at
// the same index and a larger array size.
constexpr std::array<std::string_view, 32> kNames = {
    "Unset",     "Linear",    "InSine",     "OutSine",     "InOutSine",    "InQuad",    "OutQuad",
    "InOutQuad", "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",      "OutQuart",  "InOutQuart",
    "InQuint",   "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",      "InOutExpo", "InCirc",
    "OutCirc",   "InOutCirc", "InElastic",  "OutElastic",  "InOutElastic", "InBack",    "OutBack",
    "InOutBack", "InBounce",  "OutBounce",  "InOutBounce",
};
}  // namespace

float EaseValue(Ease ease, float t, float overshoot, float period) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    // Read by the back and elastic cases only. A caller that leaves the default gets an elastic
    // amplitude of 1.70158, which takes the asin branch in Elastic.
    const float s = overshoot;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad:
            return t * t;
        case Ease::Unset:
        case Ease::OutQuad:
            // Equals 1 - (1 - t) squared: t = 0.25 gives 0.4375.
            return -t * (t - 2.0f);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f + 4.0f * (t - 1.0f) * (t - 1.0f) * (t - 1.0f);
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = t - 1.0f;
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) {
                return 8.0f * t * t * t * t;
            }
            float u = t - 1.0f;
            return 1.0f - 8.0f * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = t - 1.0f;
            return 1.0f + u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) {
                return 16.0f * t * t * t * t * t;
            }
            float u = t - 1.0f;
            return 1.0f + 16.0f * u * u * u * u * u;
        }
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f)
                            : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc: {
            float u = t - 1.0f;
            return std::sqrt(1.0f - u * u);
        }
        case Ease::InOutCirc: {
            if (t < 0.5f) {
                return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
            }
            float u = 2.0f * t - 2.0f;
            return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
        }
        case Ease::InElastic:
            return Elastic(t, s, period, false);
        case Ease::OutElastic:
            return Elastic(t, s, period, true);
        case Ease::InOutElastic:
            // Each half runs a whole elastic curve on doubled progress at half height; t = 0.75 is
            // the out half at 0.5. A period that is not positive becomes 0.45 here, before Elastic
            // could apply its own 0.3.
            return t < 0.5f ? 0.5f * Elastic(2.0f * t, s, period > 0 ? period : 0.45f, false)
                            : 0.5f + 0.5f * Elastic(2.0f * t - 1.0f, s, period > 0 ? period : 0.45f, true);
        case Ease::InBack:
            // Negative while t < s / (s + 1). With the default overshoot that is up to about 0.63,
            // with a low of about -0.1 near t = 0.42.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            float s2 = s * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) {
                return 0.5f * (u * u * ((s2 + 1.0f) * u - s2));
            }
            u -= 2.0f;
            return 0.5f * (u * u * ((s2 + 1.0f) * u + s2) + 2.0f);
        }
        case Ease::InBounce:
            // The out curve turned about its centre, so the small bounces come first.
            return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                            : 0.5f + 0.5f * OutBounce(2.0f * t - 1.0f);
    }
    return -t * (t - 2.0f);  // unknown values: the default ease
}

// Names must match exactly, case included. Otherwise the text must be decimal digits alone, so a
// sign or a space is refused; "27" gives OutBack.
std::optional<Ease> ParseEase(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<Ease>(i);
        }
    }
    int value = 0;
    bool digits = !name.empty();
    for (char c : name) {
        if (c < '0' || c > '9') {
            digits = false;
            break;
        }
        value = value * 10 + (c - '0');
        // Stops long digit strings before `value` can overflow. Numbers from 32 to 1000 get past
        // this and are refused by the size check below.
        if (value > 1000) {
            digits = false;
            break;
        }
    }
    if (digits && value < static_cast<int>(kNames.size())) {
        return static_cast<Ease>(value);
    }
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    auto i = static_cast<size_t>(ease);
    // A negative value becomes a huge size_t, so the one comparison covers both ends.
    return i < kNames.size() ? kNames[i] : std::string_view("Unset");
}

}  // namespace engine
