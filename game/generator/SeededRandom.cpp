#include "game/generator/SeededRandom.h"

#include <algorithm>

std::uint64_t SeededRandom::Below(std::uint64_t bound) {
    // Bounds up to 2^32 come from one 32-bit draw; an int range spans at most 2^32 values.
    constexpr std::uint64_t kSpan = std::uint64_t{1} << 32;
    const std::uint64_t limit = kSpan - kSpan % bound;
    for (;;) {
        std::uint64_t draw = engine_();
        if (draw < limit) {
            return draw % bound;
        }
    }
}

int SeededRandom::Range(int a, int b) {
    if (a == b) {
        return a;
    }
    // 64-bit arithmetic so that the widest ranges do not overflow.
    const std::int64_t lo = a < b ? std::int64_t{a} : std::int64_t{b} + 1;
    const std::int64_t hi = a < b ? std::int64_t{b} - 1 : std::int64_t{a};
    return static_cast<int>(lo + static_cast<std::int64_t>(Below(static_cast<std::uint64_t>(hi - lo) + 1)));
}

float SeededRandom::Range(float a, float b) {
    // k / 2^24 for k in 0..2^24 hits both 0 and 1 exactly.
    constexpr std::uint64_t kSteps = std::uint64_t{1} << 24;
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    const float t = static_cast<float>(Below(kSteps + 1)) / static_cast<float>(kSteps);
    return std::clamp(lo + (hi - lo) * t, lo, hi);
}
