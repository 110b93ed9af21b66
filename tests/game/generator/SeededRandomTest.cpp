/*
 * Pins down the numbers SeededRandom hands out: integer ranges leave out the upper bound, real
 * ranges may touch both ends, and a seed fixes the whole sequence. Each test builds its own
 * generator from a constant seed, so no state passes between tests and a failure repeats on the
 * next run.
 */
#include "game/generator/SeededRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace {

TEST(SeededRandom, IntegerRangeExcludesTheUpperBound) {
    SeededRandom random(3);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.Range(2, 6);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 6);
        seen.insert(v);
    }
    // Comparing whole sets also fails when a value never turns up, which the bounds checks in the
    // loop cannot notice.
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5}));
}

TEST(SeededRandom, EdgeRanges) {
    SeededRandom random(5);
    EXPECT_EQ(random.Range(7, 7), 7);
    // With the upper bound left out, 7 is the one integer in this range.
    EXPECT_EQ(random.Range(7, 8), 7);
    for (int i = 0; i < 200; ++i) {
        // Reversed bounds give a value in (b, a].
        const int v = random.Range(5, 2);
        ASSERT_GT(v, 2);
        ASSERT_LE(v, 5);
        // The widest range neither overflows nor leaves it.
        const int w = random.Range(INT_MIN, INT_MAX);
        ASSERT_LT(w, INT_MAX);
    }
}

TEST(SeededRandom, RealRangeStaysWithinBothEnds) {
    SeededRandom random(11);
    for (int i = 0; i < 2000; ++i) {
        const float v = random.Range(-1.5f, 2.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.5f);
        // Real bounds may come reversed too; the value still lies between them, here from 0 to 1.
        const float r = random.Range(1.0f, 0.0f);
        ASSERT_GE(r, 0.0f);
        ASSERT_LE(r, 1.0f);
    }
    EXPECT_EQ(random.Range(4.0f, 4.0f), 4.0f);
}

TEST(SeededRandom, SameSeedSameSequence) {
    auto draws = [](unsigned seed) {
        // A fresh generator per call starts the sequence over, so two calls with one seed can be
        // compared.
        SeededRandom random(seed);
        std::vector<int> values;
        for (int i = 0; i < 50; ++i) {
            values.push_back(random.Range(0, 1000));
        }
        return values;
    };
    EXPECT_EQ(draws(42), draws(42));
    EXPECT_NE(draws(42), draws(43));
}

// The mapping from raw output to values is ours, so these numbers hold on every platform.
TEST(SeededRandom, SequenceIsFixedAcrossPlatforms) {
    SeededRandom random(1);
    std::vector<int> values;
    for (int i = 0; i < 8; ++i) {
        values.push_back(random.Range(0, 100));
    }
    // mt19937 with seed 1 starts 1791095845, 4282876139, 3093770124, 4005303368, 491263, ...
    EXPECT_EQ(values[0], 1791095845 % 100);
    // The raw output is above the largest int, so the remainder is taken unsigned, giving 39, and
    // only then cast.
    EXPECT_EQ(values[1], static_cast<int>(4282876139u % 100));
    EXPECT_EQ(values[2], static_cast<int>(3093770124u % 100));
    EXPECT_EQ(values[3], static_cast<int>(4005303368u % 100));
    EXPECT_EQ(values[4], 491263 % 100);
}

}  // namespace
