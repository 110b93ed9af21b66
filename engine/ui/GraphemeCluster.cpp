#include "engine/ui/GraphemeCluster.h"

#include <algorithm>
#include <iterator>

namespace engine {

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Combining marks (general categories Mn and Me) of the scripts the game's fonts draw, and the
// Thai and Lao AM; sorted.
constexpr Range kExtending[] = {
    {0x0300, 0x036F},  // combining diacritical marks (Vietnamese tones among them)
    {0x0483, 0x0489},  // Cyrillic
    {0x0591, 0x05BD}, {0x05BF, 0x05BF}, {0x05C1, 0x05C2}, {0x05C4, 0x05C5}, {0x05C7, 0x05C7},  // Hebrew
    {0x0610, 0x061A}, {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06DC}, {0x06DF, 0x06E4},
    {0x06E7, 0x06E8}, {0x06EA, 0x06ED},  // Arabic
    {0x0E31, 0x0E31}, {0x0E33, 0x0E3A}, {0x0E47, 0x0E4E},  // Thai
    {0x0EB1, 0x0EB1}, {0x0EB3, 0x0EBC}, {0x0EC8, 0x0ECE},  // Lao
    {0x1AB0, 0x1AFF},  // combining diacritical marks extended
    {0x1DC0, 0x1DFF},  // combining diacritical marks supplement
    {0x20D0, 0x20FF},  // combining marks for symbols
    {0x302A, 0x302F},  // ideographic tone marks
    {0x3099, 0x309A},  // combining kana voicing marks
    {0xFE00, 0xFE0F},  // variation selectors
    {0xFE20, 0xFE2F},  // combining half marks
};

}  // namespace

bool GraphemeCluster::Extends(char32_t c) {
    const auto it = std::upper_bound(std::begin(kExtending), std::end(kExtending), c,
                                     [](char32_t value, const Range& r) { return value < r.first; });
    return it != std::begin(kExtending) && c <= std::prev(it)->last;
}

std::size_t GraphemeCluster::End(std::u32string_view text, std::size_t begin) {
    std::size_t end = std::min(begin + 1, text.size());
    while (end < text.size() && Extends(text[end])) {
        ++end;
    }
    return end;
}

}  // namespace engine
