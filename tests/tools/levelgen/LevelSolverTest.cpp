#include "tools/levelgen/LevelSolver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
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
        // Ends side by side can still meet only after winding through every other cell: down the
        // left column, then along the rows in two ways (and more).
        SolveCase{"EndsSideBySideStillWindThroughTheBoard", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 2},
        // The same on 3 x 3 cannot be: a path through all nine cells ends on a corner's colour of
        // the chequer, and the second end is not.
        SolveCase{"EndsSideBySideOnAnOddBoard", {1, 1, 0, 0, 0, 0, 0, 0, 0}, 0},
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

// Counts every solution by plain search: each route walked from its first endpoint to its
// second through free cells, nothing cut early. What the solver counts must match it.
class PlainCount {
public:
    explicit PlainCount(const std::vector<int>& endpoints)
        : side_(static_cast<int>(std::lround(std::sqrt(static_cast<double>(endpoints.size()))))),
          taken_(endpoints.size()) {
        std::vector<int> first(11, -1);
        for (int cell = 0; cell < static_cast<int>(endpoints.size()); ++cell) {
            const int colour = endpoints[static_cast<std::size_t>(cell)];
            if (colour == 0) {
                continue;
            }
            taken_[static_cast<std::size_t>(cell)] = true;
            if (first[static_cast<std::size_t>(colour)] < 0) {
                first[static_cast<std::size_t>(colour)] = cell;
            } else {
                routes_.push_back({first[static_cast<std::size_t>(colour)], cell});
            }
        }
        free_ = static_cast<int>(std::count(taken_.begin(), taken_.end(), false));
    }

    int Count() { return Walk(0, routes_.empty() ? -1 : routes_[0][0]); }

private:
    int Walk(std::size_t route, int head) {
        if (route == routes_.size()) {
            return free_ == 0 ? 1 : 0;
        }
        int found = 0;
        const int r = head / side_;
        const int c = head % side_;
        const std::array<std::array<int, 2>, 4> around = {{{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}}};
        for (const auto& [nr, nc] : around) {
            if (nr < 0 || nc < 0 || nr >= side_ || nc >= side_) {
                continue;
            }
            const int next = nr * side_ + nc;
            if (next == routes_[route][1]) {
                found += Walk(route + 1, route + 1 < routes_.size() ? routes_[route + 1][0] : -1);
            } else if (!taken_[static_cast<std::size_t>(next)]) {
                taken_[static_cast<std::size_t>(next)] = true;
                --free_;
                found += Walk(route, next);
                ++free_;
                taken_[static_cast<std::size_t>(next)] = false;
            }
        }
        return found;
    }

    int side_;
    std::vector<bool> taken_;
    std::vector<std::array<int, 2>> routes_;
    int free_ = 0;
};

// Random boards, most of them cut from a path through every cell (so solvable, often in many
// ways), some with endpoints moved at random (often not): every shortcut the solver takes to
// cut a branch short would show here as a solution lost or counted twice.
TEST(LevelSolver, CountsWhatAPlainSearchCounts) {
    SeededRandom random(11);
    int solvable = 0;
    int several = 0;
    for (int board = 0; board < 400; ++board) {
        const int side = board % 2 == 0 ? 4 : 5;
        const int n = side * side;
        const std::vector<int> path = RouteCover::RandomPath(side, 10, random);
        const int colours = random.Range(side == 4 ? 2 : 3, side == 4 ? 5 : 7);
        std::vector<int> endpoints(static_cast<std::size_t>(n), 0);
        int begin = 0;
        for (int k = 0; k < colours; ++k) {
            const int length = k + 1 < colours ? random.Range(2, std::max(3, (n - begin) / (colours - k))) : n - begin;
            const int end = std::min(n - 2 * (colours - k - 1), begin + std::max(2, length)) - 1;
            endpoints[static_cast<std::size_t>(path[static_cast<std::size_t>(begin)])] = k + 1;
            endpoints[static_cast<std::size_t>(path[static_cast<std::size_t>(end)])] = k + 1;
            begin = end + 1;
        }
        if (board % 4 == 3) {
            std::swap(endpoints[static_cast<std::size_t>(random.Range(0, n))],
                      endpoints[static_cast<std::size_t>(random.Range(0, n))]);
        }
        const int expected = PlainCount(endpoints).Count();
        const LevelSolver::Outcome outcome = LevelSolver::Solve(endpoints, 1000);
        ASSERT_EQ(outcome.solutions, std::min(expected, 1000)) << "board " << board;
        ASSERT_TRUE(outcome.finished);
        solvable += expected > 0 ? 1 : 0;
        several += expected > 1 ? 1 : 0;
    }
    // The boards span every case: none, one and many solutions.
    EXPECT_GT(solvable, 100);
    EXPECT_GT(several, 50);
    EXPECT_LT(solvable, 400);
}

// A search cut off at its effort limit says so and keeps what it found; without a limit the same
// board is searched to the end.
TEST(LevelSolver, StopsAtItsEffortLimitUnfinished) {
    std::vector<int> endpoints(81, 0);
    endpoints[0] = 1;
    endpoints[80] = 1;
    const LevelSolver::Outcome cut = LevelSolver::Solve(endpoints, 1000000, 500);
    EXPECT_FALSE(cut.finished);
    EXPECT_EQ(cut.effort, 500);
    EXPECT_LT(cut.solutions, 1000000);

    const LevelSolver::Outcome whole = LevelSolver::Solve({1, 0, 0, 2, 2, 0, 0, 0, 1}, 2, 500);
    EXPECT_TRUE(whole.finished);
    EXPECT_EQ(whole.solutions, 1);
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
