#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Easing curves. The numeric values are stable (templates store them as numbers).
enum class Ease {
    Unset = 0,  // the default ease (OutQuad)
    Linear = 1,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Ease used when a tween sets none.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for t in [0, 1]; 0 maps to 0 and 1 to 1 (back and elastic overshoot between).
// `overshoot` is the back curves' overshoot (1.70158 by default) and the elastic amplitude.
float EaseValue(Ease ease, float t, float overshoot = 1.70158f, float period = 0.0f);

// By name ("OutBack") or number; empty when unknown.
std::optional<Ease> ParseEase(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace engine
