#pragma once

#include <cstdint>
#include <limits>
#include <vector>

// Solves a level the way the board accepts it: a route of cells side by side between the two
// endpoints of every colour, the routes together covering every cell once. Counts solutions up
// to a limit and measures the search it took, the level's rated difficulty.
class LevelSolver {
public:
    struct Outcome {
        int solutions = 0;           // found, at most the limit
        std::int64_t effort = 0;     // positions searched
        std::vector<int> solution;   // the first solution: each cell's colour, row-major
        std::vector<int> other;      // the second one, when there is one
        bool finished = true;        // false when the search stopped at its effort limit
    };

    // `endpoints` holds one code a cell, row-major, on a square board of 3 x 3 to 9 x 9: 0 for
    // an open cell, 1..10 for an endpoint of that colour (every colour used on exactly two).
    // The search stops after `effortLimit` positions, unfinished, with the solutions found so far.
    static Outcome Solve(const std::vector<int>& endpoints, int limit = 2,
                         std::int64_t effortLimit = std::numeric_limits<std::int64_t>::max());

    // Whether the level has exactly one solution.
    static bool IsUnique(const std::vector<int>& endpoints) { return Solve(endpoints).solutions == 1; }
};
