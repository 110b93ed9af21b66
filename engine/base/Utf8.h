#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// UTF-8 conversions. Text rules of the game work on code points, not bytes, so texts are decoded
// here. Malformed input never fails: each maximal ill-formed piece (a stray continuation byte, a
// cut-off sequence, an overlong form, a surrogate, a value above U+10FFFF) becomes one U+FFFD,
// as the Unicode standard recommends.
class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    static std::u32string Decode(std::string_view text);

    // Code points that are not valid scalar values (surrogates, above U+10FFFF) are written
    // as U+FFFD.
    static std::string Encode(std::u32string_view codePoints);
    static void Append(std::string& out, char32_t codePoint);

    // The text with every ill-formed piece replaced by U+FFFD; valid text comes back unchanged.
    static std::string Sanitize(std::string_view text);
    static bool IsValid(std::string_view text);

    // Number of UTF-16 code units the text takes (two for each code point above U+FFFF).
    static std::size_t Utf16Length(std::string_view text);
};

}  // namespace engine
