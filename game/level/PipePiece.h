#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/level/PipeTypes.h"

// A piece code (1..10) names the sprite and the rotation that draw one pipe piece.
struct PipePiece {
    int code = 0;
    std::string_view suffix;  // "_zhi", "_wan" or "_middle"
    int rotation = 0;         // degrees, counter-clockwise as the player sees it
    bool opensLeft = false;
    bool opensRight = false;
    bool opensTop = false;
    bool opensBottom = false;

    // The piece of a code; nothing outside 1..10.
    static std::optional<PipePiece> ForCode(int code);

    // Colour word + suffix: "yellow_middle". A colour outside 1..10 gives the bare suffix, which
    // the atlas does not hold; a code outside 1..10 gives the empty name.
    static std::string SpriteName(int colour, int code);

    // Inner cells: hor 1, ver 2, lefttop 3, leftbottom 4, righttop 5, rightbottom 6; 0 otherwise.
    static int InnerCode(PipeDir dir);

    // End cells, by the side of their neighbour: left 7, bottom 8, right 9, top 10; 0 otherwise.
    static int EndCode(PipeDir dir);
};
