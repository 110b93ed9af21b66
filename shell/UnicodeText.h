#pragma once

#include <string>
#include <string_view>

// Character classes and case folding over Unicode code points, for the text rules of the game
// (digits of every script count as digits; CJK ranges; case-blind comparison).
class UnicodeText {
public:
    // Decimal digits of every script (general category Nd), not only 0 to 9.
    static bool IsDecimalDigit(char32_t c);
    // Simple upper-case mapping of one code point (the same code point when it has none).
    static char32_t ToUpper(char32_t c);
    // Whether the two UTF-8 texts are equal code point by code point after ToUpper.
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
};
