#include "game/generator/PipeLevelGenerator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/generator/LevelLine.h"
#include "game/generator/SeededRandom.h"
#include "game/level/PipeShape.h"
#include "tests/game/generator/ScriptedRandom.h"
#include "tests/game/level/LevelValidator.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;

PipeGeneratorSettings Settings(int side, int pipeMin, int pipeMax) {
    PipeGeneratorSettings s;
    s.maxColumn = side;
    s.pipeNumberMin = pipeMin;
    s.pipeNumberMax = pipeMax;
    return s;
}

PipeLevelGenerator Make(const PipeGeneratorSettings& settings) {
    engine::Result<PipeLevelGenerator> generator = PipeLevelGenerator::Create(settings);
    EXPECT_TRUE(generator.ok()) << generator.error();
    return std::move(generator).value();
}

GridPos Pos(int index, int side) {
    return {index / side, index % side};
}

TEST(PipeLevelGenerator, RejectsSettingsThatCannotGiveALevel) {
    struct Case {
        PipeGeneratorSettings settings;
        const char* error;
    };
    PipeGeneratorSettings noTries = Settings(5, 1, 1);
    noTries.maxTries = 0;
    PipeGeneratorSettings negativeWalks = Settings(5, 1, 1);
    negativeWalks.walkBudget = -1;
    const Case cases[] = {
        {Settings(0, 1, 1), "grid side 0"},
        {Settings(101, 1, 1), "grid side 101"},
        {Settings(5, 0, 1), "route range 0..1"},
        {Settings(5, 3, 2), "route range 3..2"},
        {Settings(9, 1, 11), "only 10 colours"},
        {Settings(3, 1, 4), "4 routes of at least 3 cells do not fit a 3 x 3 grid"},
        {noTries, "try budget"},
        {negativeWalks, "walk budget"},
    };
    for (const Case& c : cases) {
        engine::Result<PipeLevelGenerator> generator = PipeLevelGenerator::Create(c.settings);
        ASSERT_FALSE(generator.ok()) << c.error;
        EXPECT_THAT(generator.error(), HasSubstr(c.error));
    }
    EXPECT_TRUE(PipeLevelGenerator::CheckSettings(Settings(3, 3, 3)).ok());
    EXPECT_TRUE(PipeLevelGenerator::CheckSettings(Settings(9, 1, 10)).ok());
}

TEST(PipeLevelGenerator, GridIsNumberedRowMajor) {
    PipeLevelGenerator generator = Make(Settings(4, 1, 1));
    ASSERT_EQ(generator.blockList().size(), 16u);
    const EditorCell* cell = generator.GetBlock(2, 3);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->indexid, 11);
    EXPECT_EQ(cell->row, 2);
    EXPECT_EQ(cell->column, 3);
    EXPECT_EQ(cell->pipeDir, PipeDir::none);
    EXPECT_EQ(generator.GetBlock(4, 0), nullptr);
    EXPECT_EQ(generator.GetBlock(0, -1), nullptr);
    EXPECT_EQ(generator.GetEmptyCount(), 16);
}

// Checks every accepted level: routes of 3 cells or more joined by orthogonal steps, ends apart,
// covering the grid once, and each cell drawn with the shape its neighbours on the route give.
void ExpectCoveringLevel(const PipeLevelGenerator& generator, const PipeLevel& level) {
    const int side = generator.settings().maxColumn;
    std::set<int> covered;
    for (std::size_t r = 0; r < level.routes.size(); ++r) {
        const PipeRoute& route = level.routes[r];
        EXPECT_EQ(route.color, PipeLevelGenerator::kColours[r]);
        ASSERT_GE(route.cells.size(), 3u);
        EXPECT_FALSE(PipeShape::AreNeighbours(Pos(route.cells.front(), side), Pos(route.cells.back(), side)));
        for (std::size_t k = 0; k < route.cells.size(); ++k) {
            const int index = route.cells[k];
            EXPECT_TRUE(covered.insert(index).second) << "cell " << index << " covered twice";
            const EditorCell& cell = generator.blockList()[static_cast<std::size_t>(index)];
            EXPECT_EQ(cell.color, route.color);
            std::optional<GridPos> previous, next;
            if (k > 0) {
                previous = Pos(route.cells[k - 1], side);
                ASSERT_TRUE(PipeShape::AreNeighbours(*previous, Pos(index, side)));
            }
            if (k + 1 < route.cells.size()) {
                next = Pos(route.cells[k + 1], side);
            }
            EXPECT_EQ(PipeDirName(cell.pipeDir), PipeShape::ShapeWord(previous, Pos(index, side), next));
            const PipeType role = k == 0                        ? PipeType::start
                                  : k + 1 == route.cells.size() ? PipeType::end
                                                                : PipeType::normal;
            EXPECT_EQ(cell.pipeType, role);
        }
    }
    EXPECT_EQ(static_cast<int>(covered.size()), side * side);
}

TEST(PipeLevelGenerator, DefaultsGiveOneRouteThroughAllCells) {
    PipeLevelGenerator generator = Make(PipeGeneratorSettings{});
    for (unsigned seed = 1; seed <= 30; ++seed) {
        SeededRandom random(seed);
        engine::Result<PipeLevel> level = generator.Generate(random);
        ASSERT_TRUE(level.ok()) << level.error();
        ASSERT_EQ(level.value().routes.size(), 1u);
        EXPECT_EQ(level.value().routes[0].cells.size(), 25u);
        ExpectCoveringLevel(generator, level.value());
        // The ends carry end caps; every other cell a straight or a corner.
        for (const EditorCell& cell : generator.blockList()) {
            const bool cap = cell.pipeDir == PipeDir::left || cell.pipeDir == PipeDir::right ||
                             cell.pipeDir == PipeDir::top || cell.pipeDir == PipeDir::bottom;
            EXPECT_EQ(cap, cell.pipeType != PipeType::normal);
        }
    }
}

TEST(PipeLevelGenerator, RouteCountsAndColoursFollowTheRange) {
    PipeLevelGenerator generator = Make(Settings(6, 2, 4));
    std::set<std::size_t> counts;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SeededRandom random(seed);
        engine::Result<PipeLevel> level = generator.Generate(random);
        ASSERT_TRUE(level.ok()) << level.error();
        counts.insert(level.value().routes.size());
        ExpectCoveringLevel(generator, level.value());
    }
    EXPECT_EQ(counts, (std::set<std::size_t>{2, 3, 4}));
}

// Every size of board the game plays, with its most crowded route counts, gives lines that the
// board can play to the pass.
TEST(PipeLevelGenerator, LevelsOfEveryBoardSizeArePlayable) {
    const std::pair<int, int> sizes[] = {{3, 3}, {4, 5}, {5, 6}, {6, 6}, {7, 6}, {8, 5}, {9, 5}};
    for (auto [side, routes] : sizes) {
        PipeLevelGenerator generator = Make(Settings(side, 1, routes));
        SeededRandom random(static_cast<unsigned>(side));
        for (int i = 0; i < 5; ++i) {
            engine::Result<PipeLevel> level = generator.Generate(random);
            ASSERT_TRUE(level.ok()) << level.error();
            engine::Result<std::string> line = LevelLine::Format(level.value());
            ASSERT_TRUE(line.ok()) << line.error();
            engine::Result<ObjectMap> map = ObjectMap::Parse(line.value());
            ASSERT_TRUE(map.ok()) << map.error();
            EXPECT_EQ(LevelValidator::FindFault(map.value()), std::nullopt) << line.value();
        }
    }
}

TEST(PipeLevelGenerator, SameSeedSameLevelWhateverRanBefore) {
    PipeLevelGenerator used = Make(Settings(7, 3, 5));
    SeededRandom earlier(99);
    ASSERT_TRUE(used.Generate(earlier).ok());
    PipeLevelGenerator fresh = Make(Settings(7, 3, 5));
    SeededRandom a(7);
    SeededRandom b(7);
    engine::Result<PipeLevel> first = used.Generate(a);
    engine::Result<PipeLevel> second = fresh.Generate(b);
    ASSERT_TRUE(first.ok() && second.ok());
    ASSERT_EQ(first.value().routes.size(), second.value().routes.size());
    for (std::size_t r = 0; r < first.value().routes.size(); ++r) {
        EXPECT_EQ(first.value().routes[r].cells, second.value().routes[r].cells);
    }
}

// Scripted 3 x 3 try with two routes: the walk takes the first free direction of its order.
TEST(PipeLevelGenerator, WalkTakesTheFirstFreeDirection) {
    PipeLevelGenerator generator = Make(Settings(3, 2, 2));
    // Start in the centre; the first route takes 2 steps; forward order (left, right, up, down);
    // the second route starts at the first empty cell, the top middle, and takes all the rest.
    ScriptedRandom random({4, 2, 60, 0, 60});
    EXPECT_TRUE(generator.TryOnce(2, random));
    EXPECT_THAT(random.calls, ElementsAre(Pair(0, 9), Pair(2, 4), Pair(0, 100), Pair(0, 6), Pair(0, 100)));
    const PipeLevel level = generator.Level();
    ASSERT_EQ(level.routes.size(), 2u);
    EXPECT_EQ(level.routes[0].color, ItemType::Blue);
    EXPECT_THAT(level.routes[0].cells, ElementsAre(4, 3, 0));
    EXPECT_EQ(level.routes[1].color, ItemType::Bpurple);
    EXPECT_THAT(level.routes[1].cells, ElementsAre(1, 2, 5, 8, 7, 6));
    // Centre, left, top-left: an L that turns up.
    EXPECT_EQ(generator.blockList()[4].pipeDir, PipeDir::left);
    EXPECT_EQ(generator.blockList()[3].pipeDir, PipeDir::righttop);
    EXPECT_EQ(generator.blockList()[0].pipeDir, PipeDir::bottom);
}

TEST(PipeLevelGenerator, StuckWalkFailsTheTry) {
    PipeLevelGenerator generator = Make(Settings(3, 1, 1));
    // From the top middle, forward order: left, down, right, right, up, then nowhere to go;
    // the last draw is the start of a next route, drawn after every route.
    ScriptedRandom random({1, 60, 0});
    EXPECT_FALSE(generator.TryOnce(1, random));
    EXPECT_EQ(generator.curUseBlockNum(), 6);
    const PipeLevel level = generator.Level();
    ASSERT_EQ(level.routes.size(), 1u);
    EXPECT_THAT(level.routes[0].cells, ElementsAre(1, 0, 3, 4, 5, 2));
}

// Crowded small grids often leave a route stuck after a step or none: such a route is not drawn
// and its try fails.
TEST(PipeLevelGenerator, ShortRoutesAreNotDrawnAndFailTheTry) {
    PipeLevelGenerator generator = Make(Settings(4, 5, 5));
    int shortRoutes = 0;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SeededRandom random(seed);
        const bool covered = generator.TryOnce(5, random);
        for (const PipeRoute& route : generator.Level().routes) {
            if (route.cells.size() >= 3) {
                continue;
            }
            ++shortRoutes;
            EXPECT_FALSE(covered) << "seed " << seed;
            for (int index : route.cells) {
                EXPECT_EQ(generator.blockList()[static_cast<std::size_t>(index)].pipeDir, PipeDir::none);
            }
        }
    }
    EXPECT_GT(shortRoutes, 0);
}

// A 2 x 2 route through all four cells always ends next to its start, so it is walked again and
// again; the walk budget and the try budget end it.
TEST(PipeLevelGenerator, EndlessCasesAreBounded) {
    PipeGeneratorSettings s = Settings(2, 1, 1);
    s.walkBudget = 2;
    s.maxTries = 1;
    PipeLevelGenerator generator = Make(s);
    // Start, order; then per thrown-away walk a new start and a new order; three walks in all;
    // last the start of a next route.
    ScriptedRandom random({0, 60, 1, 10, 2, 70, 3, 20, 0});
    EXPECT_FALSE(generator.TryOnce(1, random));
    EXPECT_EQ(random.left(), 0u);
    // After the last walk the route is only its new start.
    EXPECT_THAT(generator.Level().routes[0].cells, ElementsAre(3));
    EXPECT_EQ(generator.GetEmptyCount(), 3);

    s.walkBudget = 50;
    s.maxTries = 20;
    PipeLevelGenerator bounded = Make(s);
    SeededRandom seeded(1);
    engine::Result<PipeLevel> level = bounded.Generate(seeded);
    ASSERT_FALSE(level.ok());
    EXPECT_THAT(level.error(), HasSubstr("in 20 tries"));
    EXPECT_EQ(bounded.tries(), 20);
}

TEST(PipeLevelGenerator, EveryTryStartsFromAnEmptyGrid) {
    PipeLevelGenerator generator = Make(Settings(3, 1, 1));
    ScriptedRandom stuck({1, 60, 0});
    ASSERT_FALSE(generator.TryOnce(1, stuck));
    ScriptedRandom covering({4, 60});
    ASSERT_TRUE(generator.TryOnce(1, covering));
    EXPECT_EQ(generator.Level().routes.size(), 1u);
    EXPECT_EQ(generator.curUseBlockNum(), 9);
}

TEST(PipeLevelGenerator, TemplateKeysAndSpriteNames) {
    EXPECT_EQ(PipeLevelGenerator::TemplateKey(PipeType::start, PipeDir::left), "startleft");
    EXPECT_EQ(PipeLevelGenerator::TemplateKey(PipeType::normal, PipeDir::hor), "normalhor");
    EXPECT_EQ(PipeLevelGenerator::TemplateKey(PipeType::end, PipeDir::none), "end");
    EXPECT_EQ(PipeLevelGenerator::TemplateKey(PipeType::none, PipeDir::none), "");
    EXPECT_EQ(PipeLevelGenerator::ColouredSpriteName("blue_wan", ItemType::Red), "red_wan");
    EXPECT_EQ(PipeLevelGenerator::ColouredSpriteName("blue_wan", ItemType::PurPle), "purple_wan");
    EXPECT_EQ(PipeLevelGenerator::ColouredSpriteName("Point_blue_blue", ItemType::Bpurple),
              "point_bpurple_bpurple");
    EXPECT_EQ(PipeLevelGenerator::ColouredSpriteName("bg", ItemType::Red), "bg");
    EXPECT_EQ(PipeLevelGenerator::ColourFolder(ItemType::PurPle), "Images/pipe/purple");
}

}  // namespace
