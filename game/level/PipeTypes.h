#pragma once

#include <optional>
#include <string_view>

// The vocabulary of the puzzle grid, shared by the board, the hint and the level generators.

// Route colour. The numbers are the endpoint codes of the level file.
enum class ItemType : int {
    None = 0,
    Yellow = 1,
    Red = 2,
    Blue = 3,
    Cyan = 4,
    Pink = 5,
    Green = 6,
    PurPle = 7,
    Orange = 8,
    Brown = 9,
    Bpurple = 10,
};

// Role of a cell on a route.
enum class PipeType : int { none = 0, start = 1, end = 2, normal = 3 };

// Shape of a cell's pipe: for a route's end cell the side towards its neighbour, for an inner
// cell the two sides it joins.
enum class PipeDir : int {
    left = 0,
    right = 1,
    top = 2,
    bottom = 3,
    hor = 4,
    ver = 5,
    lefttop = 6,
    righttop = 7,
    leftbottom = 8,
    rightbottom = 9,
    none = 10,
};

inline constexpr int kFirstColour = 1;
inline constexpr int kLastColour = 10;

inline constexpr bool IsRouteColour(int colour) {
    return colour >= kFirstColour && colour <= kLastColour;
}

// The word that names a colour's sprites ("yellow" for 1); empty outside 1..10, so a sprite
// name built from it names nothing in the atlas.
std::string_view ColourWord(int colour);

// The enumerator's own name: "PurPle", "None".
std::string_view ItemTypeName(ItemType type);

// "none", "start", "end", "normal".
std::string_view PipeTypeName(PipeType type);

// "left" ... "rightbottom", "none".
std::string_view PipeDirName(PipeDir dir);

// The value whose name is exactly `name` (case-sensitive); nothing for any other text.
std::optional<PipeDir> PipeDirFromName(std::string_view name);
