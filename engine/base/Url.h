#pragma once

#include <string>
#include <string_view>

namespace engine {

// Query-value escaping as the game servers expect it.
class Url {
public:
    // UTF-8 bytes of the value: a blank becomes "+"; letters, digits and ( ) * - . _ ~ stay;
    // every other byte becomes "%" and two lower-case hexadecimal digits.
    static std::string Encode(std::string_view value);

    // "+" becomes a blank and "%" with two hexadecimal digits (either case) becomes that byte.
    // A "%" without two hexadecimal digits after it stays as it is. The bytes are then read
    // as UTF-8: ill-formed pieces become U+FFFD, so the result is always valid UTF-8.
    static std::string Decode(std::string_view text);
    // The same without the UTF-8 step: the exact bytes the escapes stand for.
    static std::string DecodeBytes(std::string_view text);
};

}  // namespace engine
