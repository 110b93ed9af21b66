#pragma once

#include <cstdint>

namespace engine {

// The engine's one shared random-number generator. Seeded from the system's entropy source at
// start; InitState makes the sequence repeatable (tests, replays). Safe to call from any thread.
class Random {
public:
    // An integer from a up to, not including, b. Equal bounds give a. When a > b the range is
    // taken from a down toward b with the same rule: a value in (b, a], never b itself.
    static int Range(int a, int b);

    // A real value from a to b, both ends included (either order of the bounds).
    static float Range(float a, float b);

    // A real value from 0 to 1, both ends included.
    static float value();

    static void InitState(std::uint32_t seed);
};

}  // namespace engine
