/*
 * Pins the text form of a pipe level and the refusals that guard it. Hand-made routes go through
 * LevelLine::Format, and the result is compared either with an exact line or with part of an error
 * message. Snake supplies routes that cover a whole grid, for colour, size and numbering limits.
 */
#include "game/generator/LevelLine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

PipeLevel Level(int side, std::vector<PipeRoute> routes) {
    return PipeLevel{side, std::move(routes)};
}

// Values stand in cell order, not route order. An endpoint holds its colour number, and an inner
// cell holds -(colour * 100 + order). Yellow is 1, so its inner cells 1, 2 and 5 become -100, -101
// and -102; red is 2, so cells 4 and 7 become -200 and -201.
TEST(LevelLine, WritesEndpointsAndNumberedSolutionCells) {
    const PipeLevel level = Level(3, {{ItemType::Yellow, {0, 1, 2, 5, 8}}, {ItemType::Red, {3, 4, 7, 6}}});
    engine::Result<std::string> line = LevelLine::Format(level);
    ASSERT_TRUE(line.ok()) << line.error();
    EXPECT_EQ(line.value(), "1 -100 -101 2 -200 -102 2 -201 1 ");
}

// The order counts from the end of lower index, whichever end the route was laid from, so
// the hint finds the start next to the first endpoint.
TEST(LevelLine, NumbersFromTheLowerIndexEnd) {
    const PipeLevel level = Level(3, {{ItemType::Yellow, {8, 5, 2, 1, 0}}, {ItemType::Red, {6, 7, 4, 3}}});
    engine::Result<std::string> line = LevelLine::Format(level);
    ASSERT_TRUE(line.ok()) << line.error();
    EXPECT_EQ(line.value(), "1 -100 -101 2 -200 -102 2 -201 1 ");
}

TEST(LevelLine, ColourTenHasFourDigitCodes) {
    const PipeLevel level = Level(3, {{ItemType::Bpurple, {0, 1, 2, 5, 4, 3, 6, 7, 8}}});
    engine::Result<std::string> line = LevelLine::Format(level);
    ASSERT_TRUE(line.ok()) << line.error();
    EXPECT_EQ(line.value(), "10 -1000 -1001 -1004 -1003 -1002 -1005 -1006 10 ");
}

// A snake through every cell of a side x side grid, row by row.
std::vector<int> Snake(int side) {
    std::vector<int> cells;
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            // Odd rows run backwards so that the step between rows stays side by side: for side 3
            // the cells are 0 1 2 5 4 3 6 7 8.
            cells.push_back(r * side + (r % 2 == 0 ? c : side - 1 - c));
        }
    }
    return cells;
}

TEST(LevelLine, RefusesLevelsTheBoardCannotPlay) {
    struct Case {
        const char* name;
        PipeLevel level;
        const char* error;
    };
    // Some levels break more than one rule, so the expected text also fixes which is reported:
    // CoveredTwice leaves cells 6 and 7 empty, yet the error must name cell 5. In Jump, indices 2
    // and 3 are consecutive but lie at the end of one row and the start of the next. The 11 x 11
    // snake has 119 inner cells.
    const std::vector<Case> cases = {
        {"NoGrid", Level(0, {}), "grid side 0"},
        {"NoColour", Level(3, {{ItemType::None, Snake(3)}}), "colour 0: not a route colour"},
        {"ColourEleven", Level(3, {{static_cast<ItemType>(11), Snake(3)}}), "colour 11: not a route colour"},
        {"ColourTwice", Level(3, {{ItemType::Red, {0, 1, 2, 5, 8}}, {ItemType::Red, {3, 4, 7, 6}}}),
         "the colour has two routes"},
        {"TwoCellRoute", Level(3, {{ItemType::Red, {0, 1}}}), "2 cells, a route needs at least 3"},
        {"OffTheGrid", Level(3, {{ItemType::Red, {7, 8, 9}}}), "cell 9 is off the grid"},
        {"CoveredTwice", Level(3, {{ItemType::Red, {0, 1, 2, 5, 8}}, {ItemType::Blue, {3, 4, 5}}}),
         "cell 5 is covered twice"},
        {"Jump", Level(3, {{ItemType::Red, {0, 1, 2, 3, 4, 5, 6, 7, 8}}}),
         "cells 2 and 3 are not side by side"},
        {"Uncovered", Level(3, {{ItemType::Red, {0, 1, 2, 5, 8}}}), "cell 3 is on no route"},
        {"TooManyInnerCells", Level(11, {{ItemType::Red, Snake(11)}}),
         "more inner cells than the codes can number"},
    };
    for (const Case& c : cases) {
        engine::Result<std::string> line = LevelLine::Format(c.level);
        ASSERT_FALSE(line.ok()) << c.name;
        EXPECT_THAT(line.error(), HasSubstr(c.error)) << c.name;
    }
    // A 10 x 10 snake has 98 inner cells: the orders 0..97 still fit.
    EXPECT_TRUE(LevelLine::Format(Level(10, {{ItemType::Red, Snake(10)}})).ok());
}

}  // namespace
