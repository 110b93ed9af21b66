#pragma once

#include <vector>

#include "game/generator/RandomSource.h"

// The start of every candidate level: one random path through every cell of the board, a
// serpentine varied by many random backbite moves (each keeps it one path through every cell),
// which UniqueLevelMaker cuts into routes.
class RouteCover {
public:
    // The cells of a side x side board in the order of the path, after movesPerCell tries of a
    // backbite move per cell.
    static std::vector<int> RandomPath(int side, int movesPerCell, RandomSource& random);
};
