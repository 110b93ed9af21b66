#pragma once

#include "game/generator/RandomSource.h"

// The engine's one shared generator, for generators run inside the game.
class SharedRandom final : public RandomSource {
public:
    int Range(int a, int b) override;
    float Range(float a, float b) override;
};
