#pragma once

#include <string>

#include "engine/base/Result.h"
#include "game/generator/PipeLevelGenerator.h"

// Writes a generated level as one line of the level file.
class LevelLine {
public:
    // Row-major codes, each followed by one space: a route's two ends carry its colour, its
    // inner cells -(100 * colour + order) with the order counted from 0 at the end of lower
    // index, so the first solution cell always lies next to the first endpoint in index order.
    // No line break is added.
    //
    // The level must be playable: routes of distinct colours 1..10, each at least 3 cells long
    // with at most 100 inner cells, joined by orthogonal steps, together covering every cell
    // once. Anything else is an error and gives no line.
    static engine::Result<std::string> Format(const PipeLevel& level);
};
