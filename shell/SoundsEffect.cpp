/*
 * Turns a sound's number into its clip name through a table indexed by that number.
 */
#include "shell/SoundsEffect.h"

#include <array>
#include <string_view>

std::string SoundsEffectName(SoundsEffect sound) {
    // The order must follow the enum's numbers: 6 picks "UniversalBtnClick", while 12 is past the
    // end.
    static constexpr std::array<std::string_view, 12> kNames = {
        "Heaven", "BGM",     "CorrectOperation", "Slap",       "OperationFailed", "Kiss", "UniversalBtnClick",
        "Hell",   "Applaud", "SuccessSound",     "FaildSound", "DragSound",
    };
    const auto index = static_cast<std::int32_t>(sound);
    if (index < 0 || index >= static_cast<std::int32_t>(kNames.size())) {
        return std::to_string(index);
    }
    return std::string(kNames[static_cast<std::size_t>(index)]);
}
