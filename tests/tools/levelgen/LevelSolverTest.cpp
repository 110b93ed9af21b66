#include "tools/levelgen/LevelSolver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "game/generator/SeededRandom.h"
#include "tools/levelgen/LevelKey.h"
#include "tools/levelgen/RouteCover.h"

namespace {

struct SolveCase {
    const char* name;
    std::vector<int> endpoints;
    int solutions;  // counted up to two
};

class LevelSolverCount : public ::testing::TestWithParam<SolveCase> {};

TEST_P(LevelSolverCount, CountsRouteCoversUpToTwo) {
    EXPECT_EQ(LevelSolver::Solve(GetParam().endpoints).solutions, GetParam().solutions);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, LevelSolverCount,
    ::testing::Values(
        // Corner to corner: along the rows or down the columns.
        SolveCase{"OneColourCornerToCorner", {1, 0, 0, 0, 0, 0, 0, 0, 1}, 2},
        // 1 0 0 / 2 0 0 / 2 0 1: red straight down and yellow round it, or red round the lower
        // left and yellow along the top and down the right.
        SolveCase{"TwoWays", {1, 0, 0, 2, 0, 0, 2, 0, 1}, 2},
        // 1 0 0 / 2 2 0 / 0 0 1: yellow along the top and down the right, red round the lower left.
        SolveCase{"Unique", {1, 0, 0, 2, 2, 0, 0, 0, 1}, 1},
        // 1 0 0 / 2 0 0 / 0 2 1: the corner below red's first end can only be red's, which leaves
        // yellow no way through the rest.
        SolveCase{"Unsolvable", {1, 0, 0, 2, 0, 0, 0, 2, 1}, 0},
        SolveCase{"CrossingDiagonals", {1, 0, 2, 0, 0, 0, 2, 0, 1}, 0},
        SolveCase{"OneEndpoint", {1, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        SolveCase{"NotSquare", {1, 0, 0, 1}, 0}),
    [](const ::testing::TestParamInfo<SolveCase>& info) { return std::string(info.param.name); });

// The solution found is a cover by routes between each colour's endpoints.
TEST(LevelSolver, GivesTheSolutionItFound) {
    const std::vector<int> endpoints = {1, 0, 0, 2, 2, 0, 0, 0, 1};
    const LevelSolver::Outcome outcome = LevelSolver::Solve(endpoints);
    ASSERT_EQ(outcome.solutions, 1);
    EXPECT_EQ(outcome.solution, (std::vector<int>{1, 1, 1, 2, 2, 1, 2, 2, 1}));
    EXPECT_GT(outcome.effort, 0);
}

TEST(RouteCover, RandomPathVisitsEveryCellOnceBySteps) {
    SeededRandom random(3);
    for (int side = 3; side <= 9; ++side) {
        const std::vector<int> path = RouteCover::RandomPath(side, 20, random);
        ASSERT_EQ(path.size(), static_cast<std::size_t>(side * side));
        EXPECT_EQ(std::set<int>(path.begin(), path.end()).size(), path.size());
        for (std::size_t i = 1; i < path.size(); ++i) {
            const int a = path[i - 1];
            const int b = path[i];
            EXPECT_EQ(std::abs(a / side - b / side) + std::abs(a % side - b % side), 1) << side << " at " << i;
        }
    }
}

// Turned, mirrored and recoloured, a level keeps its key; another layout gets another.
TEST(LevelKey, IsTheSameForTurnsMirrorsAndColourExchanges) {
    // 1 0 0
    // 2 0 0
    // 0 2 1
    const std::vector<int> level = {1, 0, 0, 2, 0, 0, 0, 2, 1};
    const std::vector<int> turned = {0, 2, 1, 2, 0, 0, 1, 0, 0};     // a quarter turn, colours kept
    const std::vector<int> mirrored = {0, 0, 1, 0, 0, 2, 1, 2, 0};   // left to right
    const std::vector<int> recoloured = {7, 0, 0, 3, 0, 0, 0, 3, 7};
    const std::string key = LevelKey::Of(level, 3);
    EXPECT_EQ(LevelKey::Of(turned, 3), key);
    EXPECT_EQ(LevelKey::Of(mirrored, 3), key);
    EXPECT_EQ(LevelKey::Of(recoloured, 3), key);
    EXPECT_NE(LevelKey::Of({1, 0, 0, 2, 0, 0, 2, 0, 1}, 3), key);
}

}  // namespace
