/*
 * Curves are built from keyframes of time, value, in tangent and out tangent, then sampled and
 * compared with values worked out by hand. The tests cover the cubic between keys, the values held
 * outside them, editing by index and reading from JSON. Keys stay sorted by time with one key per
 * time, and the other results rest on that.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurveTest, BetweenKeysTheCubicMeetsValuesAndTangents) {
    // Flat tangents: the smooth step 1 -> 0.5 (a scroll list's default item scale curve).
    AnimationCurve flat{{0, 1, 0, 0}, {1, 0.5f, 0, 0}};
    // With flat tangents the blend is u*u*(3 - 2u). At u = 0.25 that is 0.0625 * 2.5 = 0.15625,
    // and at 0.75 it is 0.5625 * 1.5 = 0.84375.
    struct Case {
        float t;
        float value;
    } cases[] = {{0, 1}, {0.25f, 1 - 0.5f * 0.15625f}, {0.5f, 0.75f}, {0.75f, 1 - 0.5f * 0.84375f}, {1, 0.5f}};
    for (const Case& c : cases) {
        EXPECT_NEAR(flat.Evaluate(c.t), c.value, 1e-6f) << c.t;
    }
    // Tangents equal to the chord give the straight line.
    AnimationCurve line = AnimationCurve::Linear(2, 10, 4, 20);
    EXPECT_NEAR(line.Evaluate(3), 15, 1e-5f);
    EXPECT_NEAR(line.Evaluate(2.5f), 12.5f, 1e-5f);
    // The slope at a key is its tangent: a numeric derivative on either side.
    AnimationCurve sloped{{0, 0, 0, 2}, {1, 1, -3, 0}};
    // This cubic is -3u^3 + 2u^2 + 2u, so a step of 0.001 puts the one-sided slopes off by about
    // 0.002 and 0.007, within the tolerance of 0.02.
    const float h = 1e-3f;
    EXPECT_NEAR((sloped.Evaluate(h) - sloped.Evaluate(0)) / h, 2, 0.02f);
    EXPECT_NEAR((sloped.Evaluate(1) - sloped.Evaluate(1 - h)) / h, -3, 0.02f);
}

TEST(AnimationCurveTest, OutsideTheKeysTheEndValuesHold) {
    AnimationCurve curve{{1, 3, 5, 5}, {0, 2, 1, 1}, {2, 7, 0, 0}};  // given out of order
    ASSERT_EQ(curve.length(), 3);
    EXPECT_EQ(curve.keys().front().time, 0);
    // The first key's tangent is 1, so extending the slope would give -8; the value 2 shows that
    // it is held instead.
    EXPECT_FLOAT_EQ(curve.Evaluate(-10), 2);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 3);
    EXPECT_FLOAT_EQ(curve.Evaluate(99), 7);
    // NaN compares false with every time, yet the result must still be defined: the first key's
    // value.
    EXPECT_FLOAT_EQ(curve.Evaluate(std::numeric_limits<float>::quiet_NaN()), 2);
    EXPECT_FLOAT_EQ(AnimationCurve{}.Evaluate(0.5f), 0);
    EXPECT_FLOAT_EQ((AnimationCurve{{4, 9, 0, 0}}.Evaluate(0)), 9);
    // An infinite tangent is a step.
    const float inf = std::numeric_limits<float>::infinity();
    AnimationCurve step{{0, 1, 0, inf}, {1, 5, inf, 0}};
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
    EXPECT_FLOAT_EQ(step.Evaluate(1), 5);
}

TEST(AnimationCurveTest, KeysAreAddedInTimeOrderOncePerTime) {
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(1, 1), 0);
    EXPECT_EQ(curve.AddKey(0, 0), 0);
    EXPECT_EQ(curve.AddKey(0.5f, 2), 1);
    // AddKey returns the new key's index in time order, or -1 when that time is taken.
    EXPECT_EQ(curve.AddKey(0.5f, 3), -1);
    // An index out of range is ignored. The next call removes the key at 0.5, so two of the three
    // keys remain.
    curve.RemoveKey(7);
    curve.RemoveKey(1);
    EXPECT_EQ(curve.length(), 2);
}

TEST(AnimationCurveTest, ReadsTheTemplateForms) {
    AnimationCurve read;
    // A key may be a pair or a group of four; tangents left out become 0.
    ASSERT_TRUE(AnimationCurve::FromJson(nlohmann::json::parse(R"([[0, 1], [1, 0.5, -1, 0]])"), read));
    EXPECT_EQ(read, (AnimationCurve{{0, 1, 0, 0}, {1, 0.5f, -1, 0}}));
    ASSERT_TRUE(AnimationCurve::FromJson(
        nlohmann::json::parse(R"({"keys": [{"time": 0, "value": 2, "outTangent": 1}]})"), read));
    EXPECT_EQ(read, (AnimationCurve{{0, 2, 0, 1}}));
    const AnimationCurve before = read;
    for (const char* bad : {R"(3)", R"([[0]])", R"([[0, "x"]])", R"([[0, 1, 2]])", R"({"key": []})",
                            R"([{"time": 1}])"}) {
        EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(bad), read)) << bad;
        // A failed read leaves the target curve as it was.
        EXPECT_EQ(read, before) << bad;
    }
}
