/*
 * Converts strings to and from the query-value form one byte at a time and keeps no state. Encode
 * asks Unreserved which bytes may stay, and DecodeBytes undoes the escapes with HexValue. Decode
 * passes that result through Utf8::Sanitize, so only DecodeBytes can return bytes that are not
 * UTF-8.
 */
#include "engine/base/Url.h"

#include "engine/base/Utf8.h"

namespace engine {
namespace {

bool Unreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '(' ||
           c == ')' || c == '*' || c == '-' || c == '.' || c == '_' || c == '~';
}

// Gives -1 for a non-digit, which DecodeBytes rules out before it computes with the value.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string Url::Encode(std::string_view value) {
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(value.size() * 3);
    for (char ch : value) {
        // Unsigned, so that c >> 4 stays within 0 to 15 for bytes above 0x7F: 0xC3 gives "%c3".
        auto c = static_cast<unsigned char>(ch);
        if (c == ' ') {
            out += '+';
        } else if (Unreserved(c)) {
            out += ch;
        } else {
            out += '%';
            out += kDigits[c >> 4];
            out += kDigits[c & 0x0F];
        }
    }
    return out;
}

std::string Url::Decode(std::string_view text) {
    return Utf8::Sanitize(DecodeBytes(text));
}

std::string Url::DecodeBytes(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
                   HexValue(text[i + 2]) >= 0) {
            bytes += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            // The output is not scanned again, so "%2541" gives "%41", not "A".
            i += 2;
        } else {
            bytes += c;
        }
    }
    return bytes;
}

}  // namespace engine
