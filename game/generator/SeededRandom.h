#pragma once

#include <cstdint>
#include <random>

#include "game/generator/RandomSource.h"

// A generator of its own, seeded by the caller. Its draws are computed here from the raw
// Mersenne Twister output (not through the standard distributions, whose results differ between
// library implementations), so one seed gives one sequence on every platform.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}

    int Range(int a, int b) override;
    float Range(float a, float b) override;

private:
    // Uniform in [0, bound), bound >= 1, by rejection so that no value is favoured.
    std::uint64_t Below(std::uint64_t bound);

    std::mt19937 engine_;
};
