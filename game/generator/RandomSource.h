#pragma once

// The random draws the level generators make. The game hands them the engine's shared
// generator; tools and tests hand them a seeded one so that a run can be repeated.
class RandomSource {
public:
    virtual ~RandomSource() = default;

    // An integer from a up to, not including, b; equal bounds give a. With a > b the value lies
    // in (b, a].
    virtual int Range(int a, int b) = 0;

    // A real value from a to b, both ends included.
    virtual float Range(float a, float b) = 0;
};
