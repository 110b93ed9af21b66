/*
 * Checks the bounds of Random's integer and real ranges and that a seed fixes the sequence. The
 * generator's state is shared by the calls, so each test sets a seed first, which makes its draws
 * the same on each run.
 */
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

using engine::Random;

namespace {

// Range(a, b) includes a and leaves out b, in either direction: 0, 10 gives 0 to 9, while 10, 0
// gives 1 to 10.
struct IntCase {
    int a, b;
    int lo, hi;  // every draw lies in [lo, hi]
    bool coversAll;
};

TEST(RandomTest, IntegerRangeStaysInsideItsBoundsAndCoversThem) {
    const IntCase cases[] = {
        {0, 10, 0, 9, true},                              // upper bound excluded
        {0, 1, 0, 0, true},                               // a single value
        {5, 5, 5, 5, true},                               // equal bounds give a
        {-3, 3, -3, 2, true},                             // negative lower bound
        {10, 0, 1, 10, true},                             // reversed: from a down toward b, never b
        {-1, -2, -1, -1, true},                           // reversed by one
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1, false},  // no overflow
    };
    Random::InitState(7);
    for (const auto& c : cases) {
        std::set<int> seen;
        for (int k = 0; k < 2000; ++k) {
            int v = Random::Range(c.a, c.b);
            ASSERT_GE(v, c.lo) << c.a << ".." << c.b;
            ASSERT_LE(v, c.hi) << c.a << ".." << c.b;
            seen.insert(v);
        }
        // At most 10 values are possible in these cases, so 2000 draws reach them all. The widest
        // case is left out: 2000 draws can't cover it, and hi - lo + 1 would overflow int.
        if (c.coversAll) {
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.hi - c.lo + 1)) << c.a << ".." << c.b;
        }
    }
}

TEST(RandomTest, RealRangeIncludesBothEnds) {
    struct Case {
        float a, b, lo, hi;
    } const cases[] = {
        {0.f, 1.f, 0.f, 1.f}, {2.f, 2.f, 2.f, 2.f}, {5.f, -5.f, -5.f, 5.f}, {-1e6f, 1e6f, -1e6f, 1e6f}};
    Random::InitState(11);
    for (const auto& c : cases) {
        for (int k = 0; k < 2000; ++k) {
            float v = Random::Range(c.a, c.b);
            // Both ends are accepted, unlike the upper bound of the integer form, and reversed
            // arguments give the same interval.
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
        }
    }
    for (int k = 0; k < 2000; ++k) {
        float v = Random::value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
    }
}

TEST(RandomTest, SameSeedGivesSameSequence) {
    auto draw = [] {
        std::vector<int> out;
        for (int k = 0; k < 50; ++k)
            out.push_back(Random::Range(0, 1000));
        // One real draw follows the integer ones, so the seed has to govern both forms of Range.
        out.push_back(static_cast<int>(Random::Range(0.f, 1000.f)));
        return out;
    };
    Random::InitState(42);
    auto first = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), first);
    Random::InitState(43);
    EXPECT_NE(draw(), first);
}

}  // namespace
