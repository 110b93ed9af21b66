/*
 * Passes both kinds of draw to engine::Random, keeping no state here.
 */
#include "game/generator/SharedRandom.h"

#include "engine/base/Random.h"

int SharedRandom::Range(int a, int b) {
    return engine::Random::Range(a, b);
}

float SharedRandom::Range(float a, float b) {
    return engine::Random::Range(a, b);
}
