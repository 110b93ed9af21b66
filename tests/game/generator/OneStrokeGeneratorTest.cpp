/*
 * Tests a generator of puzzles in which a single path visits every open cell of a square grid.
 * Helpers such as waypoint selection are tested on made-up paths, and the search is tested with
 * scripted draws that fix the blocked cells and the start. Seeded runs cannot be compared with a
 * known path, so ExpectPuzzle checks their puzzles against the rules instead.
 */
#include "game/generator/OneStrokeGenerator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/generator/SeededRandom.h"
#include "tests/game/generator/ScriptedRandom.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

OneStrokeGenerator Make(int side) {
    OneStrokeSettings settings;
    settings.maxColumn = side;
    engine::Result<OneStrokeGenerator> generator = OneStrokeGenerator::Create(settings);
    EXPECT_TRUE(generator.ok()) << generator.error();
    return std::move(generator).value();
}

// All cells lie in row 0 and the column equals the position on the path, so Columns can read back
// which positions were picked as waypoints. The cells need not fit a real grid.
std::vector<Vec2> Path(int length) {
    std::vector<Vec2> path;
    for (int i = 0; i < length; ++i) {
        path.emplace_back(0, i);
    }
    return path;
}

std::vector<int> Columns(const std::vector<Vec2>& cells) {
    std::vector<int> columns;
    for (const Vec2& v : cells) {
        columns.push_back(v.C);
    }
    return columns;
}

// The distance is the larger of the row and column differences, not their sum: (0,0) to (3,1)
// gives 3, not 4.
TEST(Vec2, DistanceAndText) {
    EXPECT_EQ(Vec2::FastDistance(Vec2(0, 0), Vec2(3, 1)), 3);
    EXPECT_EQ(Vec2::FastDistance(Vec2(3, 1), Vec2(0, 0)), 3);
    EXPECT_EQ(Vec2::FastDistance(Vec2(2, 2), Vec2(1, 5)), 3);
    EXPECT_EQ(Vec2(2, 3).Print(), "(2,3)");
    EXPECT_EQ(Vec2().Print(), "(0,0)");
    // From a point: the row is y and the column x, truncated.
    const Vec2 fromPoint(3.9f, 2.2f);
    EXPECT_EQ(fromPoint, Vec2(2, 3));
}

TEST(OneStrokeGenerator, BlockAndWaypointCountsBySide) {
    struct Case {
        int side;
        int blocks;
        int waypoints;
    };
    for (Case c :
         {Case{4, 2, 4}, Case{5, 14, 16}, Case{6, 4, 8}, Case{7, 14, 16}, Case{8, 7, 10}, Case{9, 14, 16}}) {
        const OneStrokeGenerator::Counts counts = OneStrokeGenerator::ForSide(c.side);
        EXPECT_EQ(counts.numberBlock, c.blocks) << c.side;
        EXPECT_EQ(counts.numberNumber, c.waypoints) << c.side;
    }
    // The highest number is the count of open cells: 25 - 14 = 11 for side 5 and 64 - 7 = 57 for
    // side 8.
    EXPECT_EQ(Make(5).maxNumber(), 11);
    EXPECT_EQ(Make(8).maxNumber(), 57);
}

TEST(OneStrokeGenerator, RejectsGridsTooSmallForTheBlockedCells) {
    for (int side : {0, 1, 2, 3, 101}) {
        OneStrokeSettings settings;
        settings.maxColumn = side;
        engine::Result<OneStrokeGenerator> generator = OneStrokeGenerator::Create(settings);
        EXPECT_FALSE(generator.ok()) << side;
    }
    OneStrokeSettings noTries;
    noTries.maxTries = 0;
    EXPECT_THAT(OneStrokeGenerator::CheckSettings(noTries).error(), HasSubstr("try budget"));
}

// Candidates are every fourth position plus the last one. A multiple of 4 one or two steps before
// the end gives way to it: length 11 ends at 10, so 8 is dropped, and length 14 ends at 13, so 12
// is dropped. The limit of 16 cuts none of these.
TEST(OneStrokeGenerator, WaypointCandidates) {
    struct Case {
        int length;
        std::vector<int> positions;
    };
    const std::vector<Case> cases = {
        {1, {0}}, {2, {0, 1}}, {4, {0, 3}}, {11, {0, 4, 10}}, {14, {0, 4, 8, 13}},
    };
    SeededRandom random(1);
    for (const Case& c : cases) {
        EXPECT_EQ(Columns(OneStrokeGenerator::InsertNumber(Path(c.length), 16, random)), c.positions)
            << c.length;
    }
}

TEST(OneStrokeGenerator, WaypointsAreCutKeepingBothEnds) {
    struct Case {
        int length;
        int most;
        std::size_t kept;
    };
    // 6 x 6: nine candidates cut to 8; 8 x 8: fifteen cut to 10; and cuts down to the two ends.
    for (Case c : {Case{32, 8, 8}, Case{57, 10, 10}, Case{57, 2, 2}, Case{57, 0, 2}}) {
        for (unsigned seed = 1; seed <= 20; ++seed) {
            SeededRandom random(seed);
            const std::vector<int> kept =
                Columns(OneStrokeGenerator::InsertNumber(Path(c.length), c.most, random));
            ASSERT_EQ(kept.size(), c.kept) << c.length;
            EXPECT_EQ(kept.front(), 0);
            EXPECT_EQ(kept.back(), c.length - 1);
            EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
            // The ends are left out because the last position need not be a multiple of 4: for
            // length 32 it is 31.
            for (std::size_t k = 1; k + 1 < kept.size(); ++k) {
                EXPECT_EQ(kept[k] % 4, 0);
            }
        }
    }
}

// 4 x 4 with the bottom-right two cells blocked and the start at the top-left: the search
// tries left, right, up, down, so its first complete path is fixed.
TEST(OneStrokeGenerator, SearchOrderFixesThePath) {
    OneStrokeGenerator generator = Make(4);
    // Block index 15 of 16 cells, then index 14 of the 15 left; start at index 0 of 14.
    ScriptedRandom random({15, 14, 0, 0});
    engine::Result<OneStrokePuzzle> puzzle = generator.Generate(random);
    ASSERT_TRUE(puzzle.ok()) << puzzle.error();
    std::vector<std::string> path;
    for (const Vec2& v : puzzle.value().path) {
        path.push_back(v.Print());
    }
    // From (2,0) the search prefers right, but going through (2,1) cannot cover the rest, so the
    // path goes down to (3,0) and returns to (2,1) through (3,1).
    EXPECT_THAT(path, ElementsAre("(0,0)", "(0,1)", "(0,2)", "(0,3)", "(1,3)", "(1,2)", "(1,1)", "(1,0)",
                                  "(2,0)", "(3,0)", "(3,1)", "(2,1)", "(2,2)", "(2,3)"));
    // Every search step still open when the path was completed added a copy of it.
    EXPECT_EQ(generator.pathCopies(), 14);
    // The 14 path cells give waypoints at positions 0, 4, 8 and 13, which are (0,0), (1,3), (2,0)
    // and (2,3). They carry 1 to 4 in row-major order; other path cells are 0 and blocked cells
    // -1.
    EXPECT_EQ(puzzle.value().Line(), "1 0 0 0 0 0 0 2 3 0 0 4 0 0 -1 -1 \n");
    EXPECT_EQ(random.left(), 0u);
}

TEST(OneStrokeGenerator, SpentSearchBudgetFindsNothing) {
    OneStrokeSettings settings;
    settings.maxColumn = 4;
    settings.searchBudget = 5;
    settings.maxTries = 3;
    OneStrokeGenerator generator = std::move(OneStrokeGenerator::Create(settings)).value();
    ScriptedRandom random({15, 14, 0});
    EXPECT_FALSE(generator.TryOnce(random));
    EXPECT_EQ(generator.demNext(), 6);  // a step is taken while the count has not passed the budget
    // The seed does not matter here: a 4 x 4 path has 14 cells, more than the budget lets the
    // search step through, so each of the 3 tries fails.
    SeededRandom seeded(1);
    engine::Result<OneStrokePuzzle> puzzle = generator.Generate(seeded);
    ASSERT_FALSE(puzzle.ok());
    EXPECT_THAT(puzzle.error(), HasSubstr("in 3 tries"));
}

// Checks a puzzle against its own rules: the path visits every open cell once by side steps,
// the values mark blocked cells, path cells and waypoints in path order.
void ExpectPuzzle(const OneStrokePuzzle& puzzle) {
    const int side = puzzle.side;
    const OneStrokeGenerator::Counts counts = OneStrokeGenerator::ForSide(side);
    ASSERT_EQ(puzzle.values.size(), static_cast<std::size_t>(side * side));
    EXPECT_EQ(std::count(puzzle.values.begin(), puzzle.values.end(), -1), counts.numberBlock);
    ASSERT_EQ(static_cast<int>(puzzle.path.size()), side * side - counts.numberBlock);
    std::set<std::pair<int, int>> seen;
    for (std::size_t k = 0; k < puzzle.path.size(); ++k) {
        const Vec2& v = puzzle.path[k];
        // No cell repeats, none is blocked, and the path is as long as the number of open cells;
        // together these prove that every open cell is visited.
        EXPECT_TRUE(seen.insert({v.R, v.C}).second);
        EXPECT_NE(puzzle.values[static_cast<std::size_t>(v.R * side + v.C)], -1);
        if (k > 0) {
            // Row and column differences must add up to 1, which rules out both diagonal steps and
            // standing still.
            EXPECT_EQ(std::abs(v.R - puzzle.path[k - 1].R) + std::abs(v.C - puzzle.path[k - 1].C), 1);
        }
    }
    ASSERT_GE(puzzle.waypoints.size(), 2u);
    EXPECT_LE(static_cast<int>(puzzle.waypoints.size()), counts.numberNumber);
    EXPECT_EQ(puzzle.waypoints.front(), puzzle.path.front());
    EXPECT_EQ(puzzle.waypoints.back(), puzzle.path.back());
    for (std::size_t k = 0; k < puzzle.waypoints.size(); ++k) {
        const Vec2& v = puzzle.waypoints[k];
        // Waypoint values count from 1, since 0 already marks a plain path cell.
        EXPECT_EQ(puzzle.values[static_cast<std::size_t>(v.R * side + v.C)], static_cast<int>(k) + 1);
    }
}

TEST(OneStrokeGenerator, DefaultGridPuzzles) {
    // One generator and one random stream serve all 20 puzzles, so state left over from an earlier
    // puzzle would show up here.
    OneStrokeGenerator generator = Make(5);
    SeededRandom random(3);
    for (int i = 0; i < 20; ++i) {
        engine::Result<OneStrokePuzzle> puzzle = generator.Generate(random);
        ASSERT_TRUE(puzzle.ok()) << puzzle.error();
        ExpectPuzzle(puzzle.value());
        // 11 path cells: the waypoints are path positions 0, 4 and 10.
        ASSERT_EQ(puzzle.value().waypoints.size(), 3u);
        EXPECT_EQ(puzzle.value().waypoints[1], puzzle.value().path[4]);
    }
}

TEST(OneStrokeGenerator, PuzzlesOfOtherSides) {
    for (int side : {4, 6}) {
        OneStrokeGenerator generator = Make(side);
        SeededRandom random(static_cast<unsigned>(side));
        for (int i = 0; i < 5; ++i) {
            engine::Result<OneStrokePuzzle> puzzle = generator.Generate(random);
            ASSERT_TRUE(puzzle.ok()) << puzzle.error();
            ExpectPuzzle(puzzle.value());
        }
    }
}

TEST(OneStrokeGenerator, RunGivesOneLinePerPuzzleAndRepeatsBySeed) {
    OneStrokeGenerator generator = Make(5);
    SeededRandom a(8);
    SeededRandom b(8);
    engine::Result<std::string> first = generator.Run(a, 200);
    // A second generator with an equally seeded stream must give the same text, so the output
    // depends on nothing but settings, seed and count.
    engine::Result<std::string> second = Make(5).Run(b, 200);
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_EQ(first.value(), second.value());
    EXPECT_EQ(std::count(first.value().begin(), first.value().end(), '\n'), 200);
    // 25 values per line, each followed by one blank.
    const std::string line = first.value().substr(0, first.value().find('\n'));
    EXPECT_EQ(std::count(line.begin(), line.end(), ' '), 25);
    EXPECT_EQ(line.back(), ' ');
}

}  // namespace
