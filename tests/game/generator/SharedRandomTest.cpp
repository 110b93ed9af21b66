/*
 * Checks that SharedRandom passes its draws on to the engine's process-wide generator, and that a
 * level can be generated from it. Both tests seed the engine first, because its state outlives any
 * SharedRandom object.
 */
#include "game/generator/SharedRandom.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/Random.h"
#include "game/generator/PipeLevelGenerator.h"

namespace {

TEST(SharedRandom, DrawsFromTheEnginesGenerator) {
    auto direct = [] {
        std::vector<float> values;
        for (int i = 0; i < 20; ++i) {
            // Integers below 1000 are exact as floats, so both kinds of draw fit one list and
            // their interleaved order is compared too.
            values.push_back(static_cast<float>(engine::Random::Range(0, 1000)));
            values.push_back(engine::Random::Range(0.0f, 1.0f));
        }
        return values;
    };
    auto shared = [] {
        SharedRandom random;
        std::vector<float> values;
        for (int i = 0; i < 20; ++i) {
            values.push_back(static_cast<float>(random.Range(0, 1000)));
            values.push_back(random.Range(0.0f, 1.0f));
        }
        return values;
    };
    engine::Random::InitState(17);
    const std::vector<float> expected = direct();
    // Seeding again rewinds the shared state that direct() has just advanced.
    engine::Random::InitState(17);
    EXPECT_EQ(shared(), expected);
}

TEST(SharedRandom, DrivesTheGenerator) {
    engine::Random::InitState(3);
    SharedRandom random;
    engine::Result<PipeLevelGenerator> generator = PipeLevelGenerator::Create(PipeGeneratorSettings{});
    ASSERT_TRUE(generator.ok());
    EXPECT_TRUE(generator.value().Generate(random).ok());
}

}  // namespace
