/*
 * Fixes the numbers and spellings of the colour, pipe type and pipe direction enums. Numbers are
 * compared through casts and spellings through the name functions, so reordering an enum or
 * renaming an entry fails here. Directions are also read back from their names, and near misses
 * must be refused.
 */
#include "game/level/PipeTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PipeTypes, ColourValuesWordsAndNames) {
    struct Case {
        ItemType type;
        int value;
        const char* word;
        const char* name;
    };
    const Case cases[] = {
        {ItemType::None, 0, "", "None"},
        {ItemType::Yellow, 1, "yellow", "Yellow"},
        {ItemType::Red, 2, "red", "Red"},
        {ItemType::Blue, 3, "blue", "Blue"},
        {ItemType::Cyan, 4, "cyan", "Cyan"},
        {ItemType::Pink, 5, "pink", "Pink"},
        {ItemType::Green, 6, "green", "Green"},
        {ItemType::PurPle, 7, "purple", "PurPle"},
        {ItemType::Orange, 8, "orange", "Orange"},
        {ItemType::Brown, 9, "brown", "Brown"},
        {ItemType::Bpurple, 10, "bpurple", "Bpurple"},
    };
    // ColourWord takes the plain number and ItemTypeName the enum value. Their spellings differ in
    // more than a capital first letter: 7 is "purple" in one and "PurPle" in the other.
    for (const Case& c : cases) {
        EXPECT_EQ(static_cast<int>(c.type), c.value);
        EXPECT_EQ(ColourWord(c.value), c.word);
        EXPECT_EQ(ItemTypeName(c.type), c.name);
    }
}

TEST(PipeTypes, ColoursOutsideTheRangeHaveNoWord) {
    // 0 is left out because it belongs to the table above as None, although its word is empty too.
    for (int colour : {-1, 11, 100}) {
        EXPECT_EQ(ColourWord(colour), "") << colour;
        EXPECT_FALSE(IsRouteColour(colour));
    }
    // A cast can produce a value without an enumerator; the name is then empty.
    EXPECT_EQ(ItemTypeName(static_cast<ItemType>(11)), "");
}

TEST(PipeTypes, PipeTypeValuesAndNames) {
    EXPECT_EQ(static_cast<int>(PipeType::none), 0);
    EXPECT_EQ(static_cast<int>(PipeType::start), 1);
    EXPECT_EQ(static_cast<int>(PipeType::end), 2);
    EXPECT_EQ(static_cast<int>(PipeType::normal), 3);
    EXPECT_EQ(PipeTypeName(PipeType::normal), "normal");
    EXPECT_EQ(PipeTypeName(PipeType::start), "start");
}

TEST(PipeTypes, PipeDirNamesRoundTrip) {
    // The position in this array is the enum value, so the order matters: index 4 is "hor" and
    // index 10 is "none".
    const char* names[] = {"left",    "right",    "top",        "bottom",      "hor", "ver",
                           "lefttop", "righttop", "leftbottom", "rightbottom", "none"};
    for (int value = 0; value <= 10; ++value) {
        const PipeDir dir = static_cast<PipeDir>(value);
        EXPECT_EQ(PipeDirName(dir), names[value]);
        // This has to stop the test on failure, because the next line dereferences the optional.
        ASSERT_TRUE(PipeDirFromName(names[value]).has_value());
        EXPECT_EQ(*PipeDirFromName(names[value]), dir);
    }
}

TEST(PipeTypes, PipeDirFromNameIsExact) {
    // These words come close to real names: wrong case, a side repeated, sides in the wrong order,
    // opposite sides joined, and a leading space. "toptop" is what ShapeWord gives when both
    // neighbours lie on one side.
    for (const char* word : {"", "Left", "toptop", "bottomleft", "leftright", " hor"}) {
        EXPECT_FALSE(PipeDirFromName(word).has_value()) << word;
    }
}

}  // namespace
