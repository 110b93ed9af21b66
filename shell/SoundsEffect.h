#pragma once

#include <cstdint>
#include <string>

// The sound clips the game asks AudioManager for; a member's name is the name of its clip.
enum class SoundsEffect : std::int32_t {
    Heaven = 0,
    BGM = 1,
    CorrectOperation = 2,
    Slap = 3,
    OperationFailed = 4,
    Kiss = 5,
    UniversalBtnClick = 6,
    Hell = 7,
    Applaud = 8,
    SuccessSound = 9,
    FaildSound = 10,
    DragSound = 11,
};

// The clip name of a member ("UniversalBtnClick"); a value outside the enum gives its number as
// text, which names no clip.
std::string SoundsEffectName(SoundsEffect sound);
