#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// Grapheme clusters as text drawing needs them: a letter with the combining marks that follow it.
// The font places a mark by the letter under it (a Thai tone mark sits lower over a bare
// consonant than over a vowel, a Vietnamese tone moves aside for a circumflex), so a cluster is
// drawn as one shaped image; a mark drawn alone takes the place its font gives it without a base.
class GraphemeCluster {
public:
    // Whether the code point belongs to the cluster of the code point before it: a nonspacing or
    // enclosing combining mark, a variation selector, or the Thai and Lao vowel AM, whose ring
    // sits over the letter before it and under that letter's tone mark.
    static bool Extends(char32_t c);
    // One past the last code point of the cluster that starts at `begin`.
    static std::size_t End(std::u32string_view text, std::size_t begin);
};

}  // namespace engine
