#include "shell/UnicodeText.h"

#include <cwctype>

#include <locale.h>

#include "engine/base/Utf8.h"

namespace {

// First code point of each run of ten decimal digits (Unicode 15.0, general category Nd).
constexpr char32_t kDigitZeros[] = {
    0x0030,  0x0660,  0x06F0,  0x07C0,  0x0966,  0x09E6,  0x0A66,  0x0AE6,  0x0B66,  0x0BE6,  0x0C66,
    0x0CE6,  0x0D66,  0x0DE6,  0x0E50,  0x0ED0,  0x0F20,  0x1040,  0x1090,  0x17E0,  0x1810,  0x1946,
    0x19D0,  0x1A80,  0x1A90,  0x1B50,  0x1BB0,  0x1C40,  0x1C50,  0xA620,  0xA8D0,  0xA900,  0xA9D0,
    0xA9F0,  0xAA50,  0xABF0,  0xFF10,  0x104A0, 0x10D30, 0x11066, 0x110F0, 0x11136, 0x111D0, 0x112F0,
    0x11450, 0x114D0, 0x11650, 0x116C0, 0x11730, 0x118E0, 0x11950, 0x11C50, 0x11D50, 0x11DA0, 0x11F50,
    0x16A60, 0x16AC0, 0x16B50, 0x1E140, 0x1E2F0, 0x1E4F0, 0x1E950, 0x1FBF0,
};
// Mathematical digits: five styles of 0 to 9 in one block.
constexpr char32_t kMathDigitsFirst = 0x1D7CE;
constexpr char32_t kMathDigitsLast = 0x1D7FF;

// The C library's case tables of a UTF-8 locale; null when the system has none (then only
// ASCII letters are mapped).
locale_t Utf8Locale() {
    static locale_t loc = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return l;
    }();
    return loc;
}

}  // namespace

bool UnicodeText::IsDecimalDigit(char32_t c) {
    if (c >= kMathDigitsFirst && c <= kMathDigitsLast) {
        return true;
    }
    for (char32_t zero : kDigitZeros) {
        if (c >= zero && c < zero + 10) {
            return true;
        }
    }
    return false;
}

char32_t UnicodeText::ToUpper(char32_t c) {
    if (c < 0x80) {
        return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
    }
    if (locale_t loc = Utf8Locale()) {
        return static_cast<char32_t>(towupper_l(static_cast<wint_t>(c), loc));
    }
    return c;
}

bool UnicodeText::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a == b) {
        return true;
    }
    // Ill-formed pieces all decode to U+FFFD; compare such texts byte by byte (ASCII letters
    // folded) so that different bytes never count as equal.
    if (!engine::Utf8::IsValid(a) || !engine::Utf8::IsValid(b)) {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            const auto x = static_cast<unsigned char>(a[i]);
            const auto y = static_cast<unsigned char>(b[i]);
            if (x != y && (x >= 0x80 || y >= 0x80 || ToUpper(x) != ToUpper(y))) {
                return false;
            }
        }
        return true;
    }
    std::u32string x = engine::Utf8::Decode(a);
    std::u32string y = engine::Utf8::Decode(b);
    if (x.size() != y.size()) {
        return false;
    }
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i] != y[i] && ToUpper(x[i]) != ToUpper(y[i])) {
            return false;
        }
    }
    return true;
}
