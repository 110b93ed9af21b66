#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/level/ObjectMap.h"

// Checks that a level can be played to its pass: a square board of 3 x 3 to 9 x 9, every colour
// on exactly two endpoints, and a stored solution whose routes, drawn one after the other by the
// board's rules from each colour's first endpoint (in index order), finish and cover every cell.
class LevelValidator {
public:
    // What is wrong with one level, or nothing.
    static std::optional<std::string> FindFault(const ObjectMap& level);

    // What is wrong with a whole level file, or nothing: every line must be a level as above
    // whose every code is followed by exactly one space, with no blank lines and line feeds as
    // the only line breaks.
    static std::optional<std::string> FindFileFault(std::string_view text);
};
