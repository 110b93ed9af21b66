#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <utility>
#include <vector>

#include "game/generator/RandomSource.h"

// Hands out the integer draws a test scripts, and records every range asked for. A draw that
// is not scripted, or lies outside its range, fails the test.
class ScriptedRandom final : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<int> draws) : draws_(draws.begin(), draws.end()) {}

    int Range(int a, int b) override {
        calls.emplace_back(a, b);
        if (a == b) {
            return a;
        }
        if (draws_.empty()) {
            ADD_FAILURE() << "unscripted draw Range(" << a << ", " << b << ")";
            return a;
        }
        const int value = draws_.front();
        draws_.pop_front();
        EXPECT_TRUE(value >= a && value < b) << value << " is outside Range(" << a << ", " << b << ")";
        return value;
    }

    float Range(float a, float) override {
        ADD_FAILURE() << "unexpected real draw";
        return a;
    }

    std::size_t left() const { return draws_.size(); }

    std::vector<std::pair<int, int>> calls;

private:
    std::deque<int> draws_;
};
