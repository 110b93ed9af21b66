#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "shell/PlayerData.h"

// The values a player record may hold for the game to stay playable. A record read from the
// player file or taken from a cloud save can hold anything (a hand-edited file, another
// version's save, a damaged server copy); Apply brings it back within these limits before the
// game uses it.
class PlayerDataLimits {
public:
    // The highest level number kept; past the level file's lines the board draws random levels,
    // so any whole number up to here can be played.
    static constexpr double kHighestLevel = std::numeric_limits<std::int32_t>::max();

    // Puts each out-of-range field back to its default, a level number to the nearest valid
    // level, and raises the highest unlocked level above the highest passed one (else passing a
    // level would never open the next). Logs one error naming `source` and every field it
    // changed, with the old and the new value; logs nothing for a record within the limits.
    // True when anything changed.
    static bool Apply(PlayerData& record, std::string_view source);
};
