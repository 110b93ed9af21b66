#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

// Number rules shared by the widgets.
namespace widgets {

// Two positions count as equal when the squared length of their difference is below the square
// of 1e-5, taken in single precision.
inline constexpr float kSqrEqualityEpsilon = 9.99999944e-11f;

inline bool Approximately(engine::Vector2 a, engine::Vector2 b) {
    return (a - b).sqrMagnitude() < kSqrEqualityEpsilon;
}
inline bool Approximately(engine::Vector3 a, engine::Vector3 b) {
    return (a - b).sqrMagnitude() < kSqrEqualityEpsilon;
}
inline bool Approximately(const engine::Bounds& a, const engine::Bounds& b) {
    return Approximately(a.center, b.center) && Approximately(a.extents, b.extents);
}
inline bool IsZero(engine::Vector2 v) {
    return Approximately(v, engine::Vector2{});
}

// A float made a 32-bit int: out-of-range values and infinities go to the nearest end, NaN to 0.
inline std::int32_t SaturatingInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (value <= -2147483648.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(value);
}
inline std::int32_t FloorToInt(double value) {
    return SaturatingInt(std::floor(value));
}
inline std::int32_t CeilToInt(double value) {
    return SaturatingInt(std::ceil(value));
}

// Nearest whole number; a value exactly halfway goes to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline float RoundHalfEven(float value) {
    const float below = std::floor(value);
    const float fraction = value - below;
    if (fraction > 0.5f) {
        return below + 1.0f;
    }
    if (fraction < 0.5f) {
        return below;
    }
    return std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
}
inline std::int32_t RoundHalfEvenToInt(float value) {
    return SaturatingInt(RoundHalfEven(value));
}

}  // namespace widgets
