#pragma once

#include <array>

// How the shipped levels grow: small boards first, then larger ones, each size sorted from the
// easiest to the hardest of the levels made for it, 9 x 9 from level 220 on. 3 x 3 has only four
// distinct levels with one solution, just the four its stage needs.
class LevelPlan {
public:
    struct Stage {
        int firstLevel;     // counted from 1
        int side;
        int pipeNumberMin;  // the routes a candidate is first cut into, drawn from min..max;
        int pipeNumberMax;  // more are added while the solver finds a second solution
    };

    static constexpr std::array<Stage, 7> kStages = {{
        {1, 3, 1, 3},
        {5, 4, 2, 3},
        {15, 5, 2, 4},
        {40, 6, 3, 5},
        {80, 7, 4, 6},
        {140, 8, 5, 7},
        {220, 9, 6, 8},
    }};

    // The stage of a level (1 and up).
    static constexpr const Stage& StageOf(int level) {
        const Stage* stage = &kStages.front();
        for (const Stage& s : kStages) {
            if (level >= s.firstLevel) {
                stage = &s;
            }
        }
        return *stage;
    }

    // The stage of the given board side; the first one when no stage has it.
    static constexpr const Stage& StageOfSide(int side) {
        for (const Stage& s : kStages) {
            if (s.side == side) {
                return s;
            }
        }
        return kStages.front();
    }
};
