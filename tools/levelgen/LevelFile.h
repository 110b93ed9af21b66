#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Result.h"

// The level file the game ships: `count` levels planned by LevelPlan, drawn from one generator
// seeded with `seed`, one line each with a line feed after every line. The same seed and count
// give the same bytes, and the first k levels do not depend on the count.
class LevelFile {
public:
    static constexpr std::uint32_t kDefaultSeed = 1;
    static constexpr int kDefaultCount = 1000;
    static constexpr int kLargestCount = 100000;

    // Called after each level with the number of levels made so far.
    using Progress = std::function<void(int done)>;

    static engine::Result<std::string> Generate(std::uint32_t seed, int count, const Progress& progress = {});
};
