#include "game/board/RouteBoard.h"

#include <initializer_list>
#include <map>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/board/RouteSteps.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Small boards, row-major, 3 columns:
//   0 1 2
//   3 4 5
//   6 7 8
// Two yellow endpoints side by side.
const std::vector<int> kAdjacent = {1, 1, 0, 0, 0, 0, 0, 0, 0};
// Yellow across the top row, red from the middle left to the bottom right; solvable as
// yellow 0-1-2 and red 3-6-7-4-5-8.
const std::vector<int> kTwoColours = {1, 0, 1, 2, 0, 0, 0, 0, 2};
// Yellow in two opposite corners.
const std::vector<int> kCorners = {1, 0, 0, 0, 0, 0, 0, 0, 1};

class RouteBoardTest : public ::testing::Test {
protected:
    void Build(const std::vector<int>& map, int columns = 3) {
        board.Build(map, columns);
        board.SetPassListener([this] { ++passes; });
    }
    // Press on the first cell, drag over the others, no release.
    void Draw(std::initializer_list<int> cells) {
        auto it = cells.begin();
        board.Press(*it);
        for (++it; it != cells.end(); ++it) {
            board.Drag(*it);
        }
    }
    void DrawAndRelease(std::initializer_list<int> cells) {
        Draw(cells);
        board.Release();
    }
    std::vector<int> Tints() const {
        std::vector<int> out;
        for (int i = 0; i < board.cellCount(); ++i) {
            out.push_back(board.Look(i).tint);
        }
        return out;
    }
    std::vector<int> Pieces() const {
        std::vector<int> out;
        for (int i = 0; i < board.cellCount(); ++i) {
            out.push_back(board.Look(i).pipeCode);
        }
        return out;
    }

    RouteBoard board;
    int passes = 0;
};

TEST_F(RouteBoardTest, BuildNumbersCellsRowMajorAndListsEndpoints) {
    RouteBoard fresh;
    EXPECT_EQ(fresh.createNumber(), 25);
    Build(kTwoColours);
    EXPECT_EQ(board.createNumber(), 9);
    EXPECT_EQ(board.PositionOf(5), (GridPos{1, 2}));
    EXPECT_THAT(board.Endpoints(1), ElementsAre(0, 2));
    EXPECT_THAT(board.Endpoints(2), ElementsAre(3, 8));
    EXPECT_THAT(board.Endpoints(3), IsEmpty());
    EXPECT_EQ(board.Mark(3), 2);
    EXPECT_EQ(board.Mark(4), 0);
}

// Adjacent endpoints: straight across is a two-cell route and is wiped; a detour of four cells
// finishes.
TEST_F(RouteBoardTest, AdjacentEndpointsNeedADetour) {
    Build(kAdjacent);
    Draw({0, 1});
    EXPECT_THAT(board.route(), ElementsAre(0, 1));
    board.Release();
    EXPECT_THAT(board.finishedRoutes(), IsEmpty());
    EXPECT_THAT(Pieces(), ElementsAre(0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_THAT(Tints(), ElementsAre(0, 0, 0, 0, 0, 0, 0, 0, 0));

    DrawAndRelease({0, 3, 4, 1});
    ASSERT_EQ(board.finishedRoutes().count(1), 1u);
    EXPECT_THAT(board.finishedRoutes().at(1), ElementsAre(0, 3, 4, 1));
    EXPECT_THAT(Tints(), ElementsAre(1, 1, 0, 1, 1, 0, 0, 0, 0));
    EXPECT_THAT(board.coveredCells(), ElementsAre(0, 3, 4, 1));
    EXPECT_THAT(board.route(), IsEmpty());
    EXPECT_FALSE(board.isCanDrag());
}

// Each cell shows the piece that joins its neighbours on the route; both ends show caps.
TEST_F(RouteBoardTest, StepsPaintPiecesThatJoinTheRoute) {
    struct Case {
        std::initializer_list<int> route;
        std::map<int, int> pieces;  // cell -> piece code
    };
    const Case cases[] = {
        {{0, 1, 2, 5, 8}, {{0, 9}, {1, 1}, {2, 4}, {5, 2}, {8, 10}}},
        {{8, 5, 2, 1, 0}, {{8, 10}, {5, 2}, {2, 4}, {1, 1}, {0, 9}}},
        {{0, 3, 6, 7, 8}, {{0, 8}, {3, 2}, {6, 5}, {7, 1}, {8, 7}}},
        {{0, 1, 4, 3, 6, 7, 8}, {{0, 9}, {1, 4}, {4, 3}, {3, 6}, {6, 5}, {7, 1}, {8, 7}}},
    };
    for (const Case& c : cases) {
        Build(kCorners);
        Draw(c.route);
        for (const auto& [cell, code] : c.pieces) {
            EXPECT_EQ(board.Look(cell).pipeCode, code) << "cell " << cell;
            EXPECT_EQ(board.Look(cell).pipeColour, 1) << "cell " << cell;
        }
        EXPECT_EQ(board.directions().size(), c.route.size() - 1);
    }
}

TEST_F(RouteBoardTest, TapOnAFinishedEndpointErasesTheRoute) {
    Build(kTwoColours);
    DrawAndRelease({0, 1, 2});
    ASSERT_EQ(board.finishedRoutes().count(1), 1u);
    EXPECT_EQ(board.Mark(1), 1);

    board.Press(2);
    board.Release();
    EXPECT_THAT(board.finishedRoutes(), IsEmpty());
    EXPECT_THAT(board.coveredCells(), IsEmpty());
    EXPECT_THAT(Tints(), ElementsAre(0, 0, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_THAT(Pieces(), ElementsAre(0, 0, 0, 0, 0, 0, 0, 0, 0));
    // The middle cell loses its mark, the endpoints keep theirs.
    EXPECT_EQ(board.Mark(1), 0);
    EXPECT_EQ(board.Mark(0), 1);
    EXPECT_EQ(board.Mark(2), 1);
}

TEST_F(RouteBoardTest, PressingTheOtherEndpointRedrawsFromIt) {
    Build(kTwoColours);
    DrawAndRelease({0, 1, 2});
    Draw({2, 1});
    EXPECT_THAT(board.route(), ElementsAre(2, 1));
    EXPECT_EQ(board.Look(0).pipeCode, 0);
    EXPECT_EQ(board.Look(0).tint, 0);
    board.Drag(0);
    board.Release();
    EXPECT_THAT(board.finishedRoutes().at(1), ElementsAre(2, 1, 0));
}

TEST_F(RouteBoardTest, PressesThatStartNothing) {
    Build(kTwoColours);
    DrawAndRelease({0, 1, 2});
    const std::vector<int> tints = Tints();
    for (int cell : {4, 1, RouteBoard::kNoCell}) {  // ordinary cell, middle of a route, background
        board.Press(cell);
        EXPECT_FALSE(board.isCanDrag()) << "cell " << cell;
        board.Drag(cell == 4 ? 5 : 4);
        board.Release();
        EXPECT_THAT(board.route(), IsEmpty()) << "cell " << cell;
        EXPECT_EQ(Tints(), tints) << "cell " << cell;
        EXPECT_THAT(board.finishedRoutes().at(1), ElementsAre(0, 1, 2));
    }

    // A colour with a single endpoint cannot be drawn.
    Build({3, 0, 0, 0, 0, 0, 0, 0, 0});
    board.Press(0);
    EXPECT_FALSE(board.isCanDrag());
}

TEST_F(RouteBoardTest, StepBackRemovesTheHead) {
    Build(kTwoColours);
    Draw({3, 4, 5});
    board.Drag(4);
    EXPECT_THAT(board.route(), ElementsAre(3, 4));
    EXPECT_EQ(board.Mark(5), 0);
    EXPECT_EQ(board.Look(5).pipeCode, 0);
    EXPECT_EQ(board.directions().size(), 1u);
    // The new head is an end cap again, as it was when it was first entered.
    EXPECT_EQ(board.Look(4).pipeCode, RouteSteps::HeadPiece(RouteStep::Right));

    board.Drag(3);
    EXPECT_THAT(board.route(), ElementsAre(3));
    EXPECT_EQ(board.Look(3).pipeCode, 0);
    EXPECT_EQ(board.Look(4).pipeCode, 0);
    EXPECT_EQ(board.Mark(4), 0);
    EXPECT_THAT(board.directions(), IsEmpty());
    EXPECT_EQ(board.Mark(3), 2);
}

// A step back leaves the route looking exactly as if it had been drawn only to its new head:
// straight and corner pieces that joined the removed cell become the end piece.
TEST_F(RouteBoardTest, StepBackRepaintsTheNewHeadAsTheRoutesEnd) {
    struct Case {
        std::vector<int> drawn;  // the route drawn, then stepped back by one cell
    };
    const Case cases[] = {{{3, 4, 5}}, {{3, 4, 1}}, {{3, 4, 1, 2}}, {{3, 6, 7, 4}}, {{3, 6, 7, 4, 5}}};
    for (const Case& c : cases) {
        Build(kTwoColours);
        board.Press(c.drawn.front());
        for (std::size_t i = 1; i + 1 < c.drawn.size(); ++i) {
            board.Drag(c.drawn[i]);
        }
        const std::vector<int> expected = Pieces();
        board.Drag(c.drawn.back());
        board.Drag(c.drawn[c.drawn.size() - 2]);
        EXPECT_EQ(Pieces(), expected) << "route of " << c.drawn.size() << " cells ending at " << c.drawn.back();
    }
}

TEST_F(RouteBoardTest, StepBackOffTheSecondEndpointKeepsItsMark) {
    Build(kTwoColours);
    Draw({3, 4, 5, 8});
    board.Drag(5);
    EXPECT_THAT(board.route(), ElementsAre(3, 4, 5));
    EXPECT_EQ(board.Mark(8), 2);
    EXPECT_EQ(board.Look(8).pipeCode, 0);
}

TEST_F(RouteBoardTest, ARouteHoldingBothEndpointsOnlyStepsBack) {
    Build(kTwoColours);
    Draw({3, 4, 5, 8});
    board.Drag(7);  // free neighbour of the head
    EXPECT_THAT(board.route(), ElementsAre(3, 4, 5, 8));
    board.Drag(5);
    EXPECT_THAT(board.route(), ElementsAre(3, 4, 5));
}

TEST_F(RouteBoardTest, RefusedStepsLeaveTheRouteUnchanged) {
    struct Case {
        const char* what;
        std::initializer_list<int> before;  // yellow finished first when true
        bool yellowFinished;
        int refused;
    };
    const Case cases[] = {
        {"skipped cell", {3}, false, 5},
        {"diagonal cell", {3}, false, 7},
        {"another colour's endpoint", {3, 4, 5}, false, 2},
        {"a finished route", {3, 4}, true, 1},
        {"a route cell other than the one before the head", {3, 4, 7, 6}, false, 3},
    };
    for (const Case& c : cases) {
        Build(kTwoColours);
        if (c.yellowFinished) {
            DrawAndRelease({0, 1, 2});
        }
        Draw(c.before);
        const std::vector<int> route = board.route();
        const std::vector<int> pieces = Pieces();
        board.Drag(c.refused);
        EXPECT_EQ(board.route(), route) << c.what;
        EXPECT_EQ(Pieces(), pieces) << c.what;
    }
}

// A fast drag that skipped a cell follows again once the pointer is over a neighbour of the head.
TEST_F(RouteBoardTest, SkippedCellThenNeighbourContinues) {
    Build(kTwoColours);
    Draw({3, 5, 4, 5});
    EXPECT_THAT(board.route(), ElementsAre(3, 4, 5));
}

TEST_F(RouteBoardTest, ReleaseOffTheBoardFinishesOrWipesTheRouteAsItIs) {
    Build(kTwoColours);
    Draw({0, 1, 2, RouteBoard::kNoCell});
    EXPECT_THAT(board.route(), ElementsAre(0, 1, 2));
    board.Release();
    EXPECT_THAT(board.finishedRoutes().at(1), ElementsAre(0, 1, 2));

    Draw({3, 4, RouteBoard::kNoCell});
    board.Release();
    EXPECT_EQ(board.finishedRoutes().count(2), 0u);
    EXPECT_EQ(board.Look(3).pipeCode, 0);
    EXPECT_EQ(board.Look(4).pipeCode, 0);
    // The finished yellow route stays.
    EXPECT_THAT(Tints(), ElementsAre(1, 1, 1, 0, 0, 0, 0, 0, 0));
}

TEST_F(RouteBoardTest, CoveringTheLastCellPassesExactlyOnce) {
    Build(kTwoColours);
    DrawAndRelease({3, 4, 5, 8});
    DrawAndRelease({0, 1, 2});
    EXPECT_EQ(passes, 0) << "cells 6 and 7 are still uncovered";
    EXPECT_FALSE(board.isPass());

    DrawAndRelease({3, 6, 7, 4, 5, 8});
    EXPECT_EQ(passes, 1);
    EXPECT_TRUE(board.isPass());

    // A passed board takes no more input: erasing and finishing a route again reports nothing.
    DrawAndRelease({2, 1, 0});
    board.Press(0);
    board.Release();
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(board.finishedRoutes().size(), 2u);
    EXPECT_EQ(board.coveredCells().size(), 9u);
}

// A second release without a new press changes nothing (the route was finished already).
TEST_F(RouteBoardTest, ASecondReleaseKeepsTheFinishedRoute) {
    Build(kTwoColours);
    DrawAndRelease({0, 1, 2});
    board.Release();
    EXPECT_THAT(board.finishedRoutes().at(1), ElementsAre(0, 1, 2));
    EXPECT_THAT(board.coveredCells(), ElementsAre(0, 1, 2));
}

// When the layout puts a neighbour at a diagonal, the step is undone and further steps wait until
// the pointer is back on the head.
TEST_F(RouteBoardTest, DiagonalLayoutStepWaitsForTheHead) {
    Build(kTwoColours);
    board.SetPositionSource([](int cell) {
        engine::Vector2 p{static_cast<float>(cell % 3), static_cast<float>(-(cell / 3))};
        if (cell == 4) {
            p.y += 0.5f;
        }
        return p;
    });
    Draw({3, 4});
    EXPECT_THAT(board.route(), ElementsAre(3));
    EXPECT_TRUE(board.isWrongDire());
    board.Drag(6);
    EXPECT_THAT(board.route(), ElementsAre(3));
    board.Drag(3);
    EXPECT_FALSE(board.isWrongDire());
    board.Drag(6);
    EXPECT_THAT(board.route(), ElementsAre(3, 6));
}

TEST_F(RouteBoardTest, ListenerHearsEveryRepaintedCell) {
    Build(kCorners);
    std::vector<int> heard;
    board.SetCellListener([&](int cell) { heard.push_back(cell); });
    Draw({0, 1});
    EXPECT_THAT(heard, ::testing::Contains(0));
    EXPECT_THAT(heard, ::testing::Contains(1));
    heard.clear();
    board.Release();
    EXPECT_THAT(heard, ::testing::Contains(0));
    EXPECT_THAT(heard, ::testing::Contains(1));
}

}  // namespace
