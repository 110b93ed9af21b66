#pragma once

#include <array>

#include "game/generator/PipeLevelGenerator.h"

// How the shipped levels grow: small boards with few routes first, 9 x 9 from level 220 on.
class LevelPlan {
public:
    struct Stage {
        int firstLevel;  // counted from 1
        int side;
        int pipeNumberMin;
        int pipeNumberMax;
    };

    static constexpr std::array<Stage, 7> kStages = {{
        {1, 3, 1, 2},
        {5, 4, 2, 3},
        {15, 5, 3, 4},
        {40, 6, 3, 5},
        {80, 7, 4, 6},
        {140, 8, 5, 7},
        {220, 9, 6, 9},
    }};

    // Generous enough that a level of the largest stage practically never runs out of tries
    // (it needs some 35,000 on average), small enough that a stuck run still ends.
    static constexpr int kMaxTries = 2000000;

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

    static PipeGeneratorSettings Settings(const Stage& stage) {
        PipeGeneratorSettings settings;
        settings.maxColumn = stage.side;
        settings.pipeNumberMin = stage.pipeNumberMin;
        settings.pipeNumberMax = stage.pipeNumberMax;
        settings.maxTries = kMaxTries;
        return settings;
    }
};
