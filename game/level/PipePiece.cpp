/*
 * Turns a pipe direction into a piece code, and a piece code into the sprite suffix, rotation and
 * open sides that draw it. InnerCode gives codes 1 to 6 and EndCode 7 to 10; ForCode looks a code
 * up in the table, and SpriteName puts a colour word before the suffix found there. The 0 for a
 * direction of the wrong kind lies outside the table, so it ends as no piece or an empty name.
 */
#include "game/level/PipePiece.h"

#include <array>

namespace {

// Unrotated, "_zhi" joins top and bottom, "_wan" right and bottom, "_middle" opens left.
constexpr std::array<PipePiece, 10> kPieces = {{
    {1, "_zhi", 90, true, true, false, false},
    {2, "_zhi", 0, false, false, true, true},
    {3, "_wan", 180, true, false, true, false},
    {4, "_wan", 270, true, false, false, true},
    {5, "_wan", 90, false, true, true, false},
    {6, "_wan", 0, false, true, false, true},
    {7, "_middle", 0, true, false, false, false},
    {8, "_middle", 90, false, false, false, true},
    {9, "_middle", 180, false, true, false, false},
    {10, "_middle", 270, false, false, true, false},
}};

}  // namespace

std::optional<PipePiece> PipePiece::ForCode(int code) {
    if (code < 1 || code > static_cast<int>(kPieces.size())) {
        return std::nullopt;
    }
    // The lookup goes by position and not by the code field, so the rows must stay in code order
    // without gaps: code 3 reads index 2.
    return kPieces[static_cast<std::size_t>(code - 1)];
}

std::string PipePiece::SpriteName(int colour, int code) {
    std::optional<PipePiece> piece = ForCode(code);
    if (!piece) {
        return {};
    }
    std::string name(ColourWord(colour));
    name += piece->suffix;
    return name;
}

int PipePiece::InnerCode(PipeDir dir) {
    switch (dir) {
        case PipeDir::hor:
            return 1;
        case PipeDir::ver:
            return 2;
        case PipeDir::lefttop:
            return 3;
        case PipeDir::leftbottom:
            return 4;
        case PipeDir::righttop:
            return 5;
        case PipeDir::rightbottom:
            return 6;
        default:
            return 0;
    }
}

int PipePiece::EndCode(PipeDir dir) {
    switch (dir) {
        case PipeDir::left:
            return 7;
        case PipeDir::bottom:
            return 8;
        case PipeDir::right:
            return 9;
        case PipeDir::top:
            return 10;
        default:
            return 0;
    }
}
