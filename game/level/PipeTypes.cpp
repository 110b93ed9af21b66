/*
 * Holds the words for colours, roles and directions in arrays indexed by the enum values, and
 * finds a direction by searching its array for the word. Each array must keep the numeric order of
 * its enum; a direction out of place would be both misnamed and misread.
 */
#include "game/level/PipeTypes.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 11> kColourWords = {
    "", "yellow", "red", "blue", "cyan", "pink", "green", "purple", "orange", "brown", "bpurple",
};

constexpr std::array<std::string_view, 11> kItemTypeNames = {
    "None", "Yellow", "Red", "Blue", "Cyan", "Pink", "Green", "PurPle", "Orange", "Brown", "Bpurple",
};

constexpr std::array<std::string_view, 4> kPipeTypeNames = {"none", "start", "end", "normal"};

constexpr std::array<std::string_view, 11> kPipeDirNames = {
    "left",    "right",    "top",        "bottom",      "hor",  "ver",
    "lefttop", "righttop", "leftbottom", "rightbottom", "none",
};

// An enum can be cast from a number that has no enumerator, so the index is checked; such a value
// gives an empty name.
template <std::size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= N) {
        return {};
    }
    return names[static_cast<std::size_t>(index)];
}

}  // namespace

std::string_view ColourWord(int colour) {
    // Colour 0 is refused before the lookup, so the empty first word only keeps colour and index
    // equal.
    return IsRouteColour(colour) ? kColourWords[static_cast<std::size_t>(colour)] : std::string_view{};
}

std::string_view ItemTypeName(ItemType type) {
    return NameAt(kItemTypeNames, static_cast<int>(type));
}

std::string_view PipeTypeName(PipeType type) {
    return NameAt(kPipeTypeNames, static_cast<int>(type));
}

std::string_view PipeDirName(PipeDir dir) {
    return NameAt(kPipeDirNames, static_cast<int>(dir));
}

std::optional<PipeDir> PipeDirFromName(std::string_view name) {
    for (std::size_t i = 0; i < kPipeDirNames.size(); ++i) {
        if (kPipeDirNames[i] == name) {
            // The position is the enumerator's value: "hor" is found at 4. The word "none" is
            // found as well and gives PipeDir::none, not an empty result.
            return static_cast<PipeDir>(i);
        }
    }
    return std::nullopt;
}
