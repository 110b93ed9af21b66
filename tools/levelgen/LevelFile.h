#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Result.h"

// The level file the game ships: `count` levels in the stages of LevelPlan, one line each with a
// line feed after every line. Every level has exactly one solution (LevelSolver), no two are the
// same puzzle turned, mirrored or with colours exchanged, and each stage runs from its easiest
// level to its hardest by the solver's search. A stage is made whole from its own generator
// seeded by `seed` and its board side, so the same seed gives the same bytes and the levels
// before the last stage do not depend on the count.
class LevelFile {
public:
    static constexpr std::uint32_t kDefaultSeed = 1;
    static constexpr int kDefaultCount = 1000;
    static constexpr int kLargestCount = 100000;

    // Called after each stage with the number of levels made so far.
    using Progress = std::function<void(int done)>;

    static engine::Result<std::string> Generate(std::uint32_t seed, int count, const Progress& progress = {});
};
