/*
 * Pins the table that turns a pipe piece code into a sprite suffix, a rotation and a set of open
 * sides, and the two lookups that turn a pipe shape into such a code. The first tests check table
 * rows, codes outside the table and sprite names one by one. The last test joins the steps: it
 * goes from shape to code to piece and compares the open sides with the words in the shape's name.
 */
#include "game/level/PipePiece.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PipePiece, CodeTable) {
    struct Case {
        int code;
        const char* suffix;
        int rotation;
        const char* opens;  // l r t b
    };
    const Case cases[] = {
        {1, "_zhi", 90, "lr"},    {2, "_zhi", 0, "tb"},      {3, "_wan", 180, "lt"}, {4, "_wan", 270, "lb"},
        {5, "_wan", 90, "rt"},    {6, "_wan", 0, "rb"},      {7, "_middle", 0, "l"}, {8, "_middle", 90, "b"},
        {9, "_middle", 180, "r"}, {10, "_middle", 270, "t"},
    };
    // The code is streamed into each check because the loop shares its lines among all rows;
    // without it a failure would not tell which row broke.
    for (const Case& c : cases) {
        const auto piece = PipePiece::ForCode(c.code);
        ASSERT_TRUE(piece.has_value()) << c.code;
        EXPECT_EQ(piece->suffix, c.suffix) << c.code;
        EXPECT_EQ(piece->rotation, c.rotation) << c.code;
        // The letters are appended in the fixed order l, r, t, b, and the table writes its strings
        // in the same order. Code 4 opens left and bottom, so it gives "lb"; a row written as "bl"
        // would fail.
        std::string opens;
        opens += piece->opensLeft ? "l" : "";
        opens += piece->opensRight ? "r" : "";
        opens += piece->opensTop ? "t" : "";
        opens += piece->opensBottom ? "b" : "";
        EXPECT_EQ(opens, c.opens) << c.code;
    }
}

TEST(PipePiece, CodesOutsideTheTableHaveNoPiece) {
    // 0 and 11 lie just outside the codes 1 to 10, and 0 is also what InnerCode and EndCode give
    // for a shape they have no code for.
    for (int code : {0, 11, -1}) {
        EXPECT_FALSE(PipePiece::ForCode(code).has_value()) << code;
        EXPECT_EQ(PipePiece::SpriteName(1, code), "") << code;
    }
}

TEST(PipePiece, SpriteNames) {
    // The name is the colour's word followed by the suffix of the code: colour 1 gives "yellow"
    // and code 8 gives "_middle". The rotation is not part of it, so codes 7 to 10 share one
    // sprite per colour.
    EXPECT_EQ(PipePiece::SpriteName(1, 8), "yellow_middle");
    EXPECT_EQ(PipePiece::SpriteName(10, 6), "bpurple_wan");
    // A colour outside 1..10 names a sprite the atlas does not hold.
    EXPECT_EQ(PipePiece::SpriteName(0, 1), "_zhi");
    EXPECT_EQ(PipePiece::SpriteName(11, 1), "_zhi");
}

TEST(PipePiece, ShapesToCodes) {
    struct Case {
        PipeDir dir;
        int inner;
        int end;
    };
    // A shape with two open sides has an inner code, a shape with one has an end code, and the
    // other lookup gives 0. With none, both give 0.
    const Case cases[] = {
        {PipeDir::hor, 1, 0},        {PipeDir::ver, 2, 0},      {PipeDir::lefttop, 3, 0},
        {PipeDir::leftbottom, 4, 0}, {PipeDir::righttop, 5, 0}, {PipeDir::rightbottom, 6, 0},
        {PipeDir::left, 0, 7},       {PipeDir::bottom, 0, 8},   {PipeDir::right, 0, 9},
        {PipeDir::top, 0, 10},       {PipeDir::none, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PipePiece::InnerCode(c.dir), c.inner) << PipeDirName(c.dir);
        EXPECT_EQ(PipePiece::EndCode(c.dir), c.end) << PipeDirName(c.dir);
    }
}

// The shape of a piece and the sides its code opens agree, so a drawn route is continuous.
TEST(PipePiece, ShapeCodesOpenTheirNamedSides) {
    // The values 0 to 9 are the ten shapes with a piece; 10 is none, which has no code and would
    // fail the has_value check.
    for (int v = 0; v < 10; ++v) {
        const PipeDir dir = static_cast<PipeDir>(v);
        // At most one of the two codes is non-zero, so the end code is taken when there is no
        // inner one. For left, InnerCode gives 0 and EndCode gives 7, whose piece opens left.
        const int code = PipePiece::InnerCode(dir) != 0 ? PipePiece::InnerCode(dir) : PipePiece::EndCode(dir);
        const auto piece = PipePiece::ForCode(code);
        ASSERT_TRUE(piece.has_value()) << PipeDirName(dir);
        const std::string name(PipeDirName(dir));
        // These two names hold no side word, so the searches below would find nothing in them. The
        // other names spell out their sides: "leftbottom" contains both "left" and "bottom".
        const bool horizontal = name == "hor";
        const bool vertical = name == "ver";
        EXPECT_EQ(piece->opensLeft, horizontal || name.find("left") != std::string::npos) << name;
        EXPECT_EQ(piece->opensRight, horizontal || name.find("right") != std::string::npos) << name;
        EXPECT_EQ(piece->opensTop, vertical || name.find("top") != std::string::npos) << name;
        EXPECT_EQ(piece->opensBottom, vertical || name.find("bottom") != std::string::npos) << name;
    }
}

}  // namespace
