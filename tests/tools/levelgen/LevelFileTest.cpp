/*
 * Checks the level generator, its stage plan and the shipped level file. ExpectWorthPlaying holds
 * the quality rules and is applied both to freshly generated text and to the shipped file: it
 * parses the levels, solves each one again and carries side, effort and puzzle keys from level to
 * level. The other tests cover determinism, the independence of early levels from the count,
 * refused counts and the stage limits. The comparison of the shipped file with the generator
 * relies on that independence, since it makes only the first levels again.
 */
#include "tools/levelgen/LevelFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/level/Map.h"
#include "tests/game/level/LevelValidator.h"
#include "tools/levelgen/LevelKey.h"
#include "tools/levelgen/LevelPlan.h"
#include "tools/levelgen/LevelSolver.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

std::string Generated(std::uint32_t seed, int count) {
    engine::Result<std::string> text = LevelFile::Generate(seed, count);
    // A failure is recorded and an empty string returned; ExpectWorthPlaying stops at once on
    // empty text.
    EXPECT_TRUE(text.ok()) << text.error();
    return text.ok() ? text.value() : std::string();
}

std::string Shipped() {
    // Binary mode keeps line ends as they are, because the text is compared byte for byte with
    // generated text.
    std::ifstream in(std::string(TEST_ASSETS_DIR) + "/Data/LevelConfig.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

double Median(std::vector<std::int64_t> values) {
    std::sort(values.begin(), values.end());
    // For an even count this is the upper of the two middle values: {1, 2, 3, 4} gives 3. The list
    // must not be empty; the caller's lists have at least one effort each, as a size is entered
    // only when a level adds one.
    return static_cast<double>(values[values.size() / 2]);
}

// Every rule a level file worth playing keeps: each line a playable level whose stored solution
// is its one and only solution, no colour's endpoints side by side, no two levels the same
// puzzle turned, mirrored or recoloured, boards growing, and each board size climbing from its
// easiest level to its hardest, the sizes' middle levels harder from size to size.
void ExpectWorthPlaying(const std::string& text) {
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(LevelValidator::FindFileFault(text), std::nullopt);
    engine::Result<std::vector<ObjectMap>> levels = Map::ParseLevels(text);
    ASSERT_TRUE(levels.ok()) << levels.error();
    std::set<std::string> keys;
    std::map<int, std::vector<std::int64_t>> effortsBySide;
    std::set<int> colours;
    int side = 0;
    std::int64_t lastEffort = 0;
    for (std::size_t i = 0; i < levels.value().size(); ++i) {
        const ObjectMap& level = levels.value()[i];
        const std::string name = "level " + std::to_string(i + 1);
        ASSERT_TRUE(level.playable()) << name << ": " << level.fault;
        // Boards are square, so the side is the root of the cell count: 81 cells give 9.
        const int n = static_cast<int>(std::lround(std::sqrt(static_cast<double>(level.listMap.size()))));
        EXPECT_GE(n, side) << name << ": a smaller board after a larger one";
        if (n != side) {
            // Effort must climb only within one board size, so a larger board may open with a
            // level easier than the last one of the size before.
            lastEffort = 0;
        }
        side = n;

        const LevelSolver::Outcome outcome = LevelSolver::Solve(level.listMap);
        ASSERT_EQ(outcome.solutions, 1) << name;
        std::vector<int> stored(level.listPath.size());
        for (std::size_t cell = 0; cell < stored.size(); ++cell) {
            const int code = level.listPath[cell];
            // Codes of 1 and more are taken as the colour itself; the others are translated, so
            // that both solutions are compared as plain colours per cell.
            stored[cell] = code >= 1 ? code : ObjectMap::SolutionColour(code);
        }
        EXPECT_EQ(outcome.solution, stored) << name << ": the stored solution is not the solver's";
        EXPECT_GE(outcome.effort, lastEffort) << name << ": easier than the level before it";
        lastEffort = outcome.effort;
        effortsBySide[n].push_back(outcome.effort);

        for (int cell = 0; cell < n * n; ++cell) {
            const int colour = level.listMap[static_cast<std::size_t>(cell)];
            if (colour == 0) {
                continue;
            }
            colours.insert(colour);
            // Skips the last column, where cell + 1 is already on the next row: with n = 3, cell 2
            // gives 2 + 1 = 3 and is not compared with cell 3. Looking right and down is enough,
            // as each neighbouring pair is met from its first cell.
            if (cell % n + 1 < n) {
                EXPECT_NE(level.listMap[static_cast<std::size_t>(cell + 1)], colour) << name << ", cell " << cell;
            }
            if (cell + n < n * n) {
                EXPECT_NE(level.listMap[static_cast<std::size_t>(cell + n)], colour) << name << ", cell " << cell;
            }
        }
        // insert reports false in second when the key is already there, which is how a repeat
        // shows.
        EXPECT_TRUE(keys.insert(LevelKey::Of(level.listMap, n)).second) << name << " repeats an earlier level";
    }
    double median = 0;
    // The map runs through the sides in ascending order, so each median is compared with that of
    // the next smaller board.
    for (const auto& [n, efforts] : effortsBySide) {
        EXPECT_GT(Median(efforts), median) << n << " x " << n << " is not harder than the size before";
        median = Median(efforts);
    }
    // Counted over the whole file; a single level may use fewer.
    EXPECT_EQ(colours.size(), 10u) << "not every colour is used";
}

TEST(LevelFile, SameSeedSameBytes) {
    const std::string a = Generated(5, 40);
    EXPECT_EQ(a, Generated(5, 40));
    EXPECT_NE(a, Generated(6, 40));
    // Each level ends with a line feed, the last one included.
    EXPECT_EQ(std::count(a.begin(), a.end(), '\n'), 40);
}

TEST(LevelFile, EarlyLevelsDoNotDependOnTheCount) {
    // The shorter file must be an exact prefix of the longer one, so raising the count only
    // appends levels.
    EXPECT_THAT(Generated(5, 40), StartsWith(Generated(5, 15)));
}

TEST(LevelFile, WhatItMakesIsWorthPlaying) {
    for (std::uint32_t seed : {2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ExpectWorthPlaying(Generated(seed, 100));
    }
}

// The shipped file, solved level by level: every rule above over all of its levels.
TEST(LevelFile, ShippedFileIsWorthPlaying) {
    const std::string text = Shipped();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), LevelFile::kDefaultCount);
    ExpectWorthPlaying(text);
}

// The shipped file is what the tool writes for its default seed; its first levels (every board
// size up to 8 x 8) are made again here.
TEST(LevelFile, ShippedFileIsTheToolsOutput) {
    EXPECT_THAT(Shipped(), StartsWith(Generated(LevelFile::kDefaultSeed, 150)));
}

TEST(LevelFile, RefusesCountsOutOfRange) {
    for (int count : {0, -1, LevelFile::kLargestCount + 1}) {
        engine::Result<std::string> text = LevelFile::Generate(1, count);
        ASSERT_FALSE(text.ok()) << count;
        EXPECT_THAT(text.error(), HasSubstr("level count"));
    }
}

TEST(LevelPlan, StagesGrowToNineByNine) {
    EXPECT_EQ(LevelPlan::StageOf(1).side, 3);
    // Level numbers outside the plan fall to the nearest stage: 0 gets the first and 100000 the
    // last. The step from 8 to 9 comes exactly at level 220.
    EXPECT_EQ(LevelPlan::StageOf(0).side, 3);
    EXPECT_EQ(LevelPlan::StageOf(219).side, 8);
    EXPECT_EQ(LevelPlan::StageOf(220).side, 9);
    EXPECT_EQ(LevelPlan::StageOf(100000).side, 9);
    int side = 0;
    for (const LevelPlan::Stage& stage : LevelPlan::kStages) {
        EXPECT_GT(stage.side, side);
        side = stage.side;
        EXPECT_GE(stage.pipeNumberMin, 1) << stage.side;
        EXPECT_LE(stage.pipeNumberMin, stage.pipeNumberMax) << stage.side;
        // A pipe whose endpoints are not side by side covers at least three cells, so a 3 x 3
        // board has room for at most 3 pipes and a 9 x 9 board for 27.
        EXPECT_LE(stage.pipeNumberMax * 3, stage.side * stage.side) << stage.side;
    }
}

}  // namespace
