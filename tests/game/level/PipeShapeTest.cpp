/*
 * Checks how a cell's place in a route becomes the word for its pipe shape. SideWord names the
 * side on which another cell lies, and ShapeWord combines the sides of the previous and next cells
 * into a name that PipeDirFromName can read. The tests start with single sides, go on to whole
 * routes through the Words helper, and then cover each turn in both directions of travel. The last
 * ones cover a route that doubles back and the neighbour rule.
 */
#include "game/level/PipeShape.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(PipeShape, SideWords) {
    const GridPos c{2, 2};
    struct Case {
        GridPos n;
        const char* word;
    };
    // Positions are row first, then column, so {1, 2} is above {2, 2}. Distance does not matter,
    // as {0, 2} is two rows up and still "top". A diagonal cell or the cell itself has no side and
    // gives an empty word.
    const Case cases[] = {
        {{1, 2}, "top"},   {{0, 2}, "top"}, {{3, 2}, "bottom"}, {{2, 1}, "left"},
        {{2, 4}, "right"}, {{1, 1}, ""},    {{3, 3}, ""},       {{2, 2}, ""},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(PipeShape::SideWord(c, k.n), k.word) << k.n.row << "," << k.n.col;
    }
}

// Words along a route, previous and next taken from the route itself.
std::vector<std::string> Words(const std::vector<GridPos>& route) {
    std::vector<std::string> words;
    for (std::size_t k = 0; k < route.size(); ++k) {
        // The first cell has no previous and the last has no next. The empty optional makes
        // ShapeWord name a single side there, which is the shape of a route's end.
        std::optional<GridPos> previous = k > 0 ? std::optional<GridPos>(route[k - 1]) : std::nullopt;
        std::optional<GridPos> next =
            k + 1 < route.size() ? std::optional<GridPos>(route[k + 1]) : std::nullopt;
        words.push_back(PipeShape::ShapeWord(previous, route[k], next));
    }
    return words;
}

TEST(PipeShape, RightThenDownLShape) {
    // At {0, 1} the previous cell is to the left and the next one below, hence "leftbottom". The
    // last cell lies below its predecessor, so its one open side is "top".
    EXPECT_EQ(Words({{0, 0}, {0, 1}, {1, 1}}), (std::vector<std::string>{"right", "leftbottom", "top"}));
}

TEST(PipeShape, HintWorkedExample) {
    // Top-left, top-middle, top-right, middle-right, bottom-right of a 3 x 3 board.
    EXPECT_EQ(Words({{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}),
              (std::vector<std::string>{"right", "hor", "leftbottom", "ver", "top"}));
}

TEST(PipeShape, EveryTurnIsRewrittenToAShapeName) {
    const GridPos c{1, 1};
    const GridPos up{0, 1}, down{2, 1}, left{1, 0}, right{1, 2};
    struct Case {
        GridPos previous, next;
        const char* word;
    };
    // Each pair of sides appears in both orders, since a route may be drawn from either endpoint
    // and the shape must come out the same. Coming from below and leaving to the left gives
    // "leftbottom", not "bottomleft", which PipeDirFromName does not accept.
    const Case cases[] = {
        {left, right, "hor"},       {right, left, "hor"},         {up, down, "ver"},
        {down, up, "ver"},          {left, up, "lefttop"},        {up, left, "lefttop"},
        {right, up, "righttop"},    {up, right, "righttop"},      {left, down, "leftbottom"},
        {down, left, "leftbottom"}, {right, down, "rightbottom"}, {down, right, "rightbottom"},
    };
    for (const Case& k : cases) {
        const std::string word = PipeShape::ShapeWord(k.previous, c, k.next);
        EXPECT_EQ(word, k.word);
        EXPECT_TRUE(PipeDirFromName(word).has_value()) << word;
    }
}

TEST(PipeShape, BothNeighboursOnOneSideNameNoShape) {
    // The previous and next cells are the same one above, so the two side words are simply joined.
    // The result names no shape, and a caller has to expect the lookup to come back empty.
    const std::string word = PipeShape::ShapeWord(GridPos{0, 1}, GridPos{1, 1}, GridPos{0, 1});
    EXPECT_EQ(word, "toptop");
    EXPECT_FALSE(PipeDirFromName(word).has_value());
}

TEST(PipeShape, Neighbours) {
    EXPECT_TRUE(PipeShape::AreNeighbours({0, 0}, {0, 1}));
    // The second pair steps upwards, so the order of the two cells does not matter. Diagonals, a
    // gap of one cell and a cell paired with itself are refused.
    EXPECT_TRUE(PipeShape::AreNeighbours({1, 0}, {0, 0}));
    EXPECT_FALSE(PipeShape::AreNeighbours({0, 0}, {1, 1}));
    EXPECT_FALSE(PipeShape::AreNeighbours({0, 0}, {0, 2}));
    EXPECT_FALSE(PipeShape::AreNeighbours({0, 0}, {0, 0}));
}

}  // namespace
