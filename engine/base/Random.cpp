#include "engine/base/Random.h"

#include <algorithm>
#include <mutex>
#include <random>

namespace engine {
namespace {

struct Generator {
    std::mutex mutex;
    std::mt19937 engine{std::random_device{}()};
};

Generator& generator() {
    static Generator g;
    return g;
}

// 2^24 steps cover every float of the form k / 2^24 exactly, so both 0 and 1 can come out.
constexpr std::uint32_t kSteps = 1u << 24;

float Unit() {
    Generator& g = generator();
    std::lock_guard lock(g.mutex);
    std::uniform_int_distribution<std::uint32_t> dist(0, kSteps);
    return static_cast<float>(dist(g.engine)) / static_cast<float>(kSteps);
}

}  // namespace

int Random::Range(int a, int b) {
    if (a == b) {
        return a;
    }
    // 64-bit bounds so that Range(INT_MIN, INT_MAX) does not overflow.
    std::int64_t lo = a < b ? static_cast<std::int64_t>(a) : static_cast<std::int64_t>(b) + 1;
    std::int64_t hi = a < b ? static_cast<std::int64_t>(b) - 1 : static_cast<std::int64_t>(a);
    Generator& g = generator();
    std::lock_guard lock(g.mutex);
    std::uniform_int_distribution<std::int64_t> dist(lo, hi);
    return static_cast<int>(dist(g.engine));
}

float Random::Range(float a, float b) {
    float lo = std::min(a, b);
    float hi = std::max(a, b);
    float t = Unit();
    // Rounding of lo + (hi - lo) * t may step just outside the bounds; keep it inside.
    return std::clamp(lo + (hi - lo) * t, lo, hi);
}

float Random::value() {
    return Unit();
}

void Random::InitState(std::uint32_t seed) {
    Generator& g = generator();
    std::lock_guard lock(g.mutex);
    g.engine.seed(seed);
}

}  // namespace engine
