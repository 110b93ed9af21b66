#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/generator/PipeLevelGenerator.h"
#include "game/generator/RandomSource.h"

// Makes levels with exactly one solution: a random route cover (RouteCover) with a few routes,
// solved; while the solver finds a second solution, a route of the cover is split where the two
// solutions differ, which gives the level one more colour and rules that second solution out.
// The cover itself always stays a solution.
class UniqueLevelMaker {
public:
    struct Made {
        PipeLevel level;
        std::vector<int> endpoints;  // one code a cell: 0 open, else the endpoint's colour
        std::int64_t effort = 0;     // the solver's search for it, its rated difficulty
    };

    // One try: a level with one solution and `firstRoutes` to 10 routes, or nothing when this
    // cover could not be made unique.
    static std::optional<Made> TryMake(int side, int firstRoutes, RandomSource& random);

    static std::vector<int> Endpoints(const PipeLevel& level);
};
