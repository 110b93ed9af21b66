#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "game/level/ObjectMap.h"

// Which level a new board plays, and which line of the level file holds it.
class LevelChoice {
public:
    // The level for a player whose highest unlocked level is `unlocked`, with `lineCount` lines
    // in the level file: the unlocked level while it is below the line count; past that a random
    // level from 500 to lineCount - 1, drawn from the engine's shared generator. A file of 500
    // lines or fewer has no such range, so the draw is then over every line of the file (0 when
    // the file is empty).
    static double Choose(double unlocked, std::size_t lineCount);

    // Level k is line k of the file, at index k - 1; null when there is no such line or the
    // line was dropped as unplayable.
    static const ObjectMap* Line(const std::vector<ObjectMap>& lines, double level);

    // Why Line gives nothing for `level`, for the log.
    static std::string WhyMissing(const std::vector<ObjectMap>& lines, double level);

    // The first level of the random range.
    static constexpr int kFirstRandomLevel = 500;
};
