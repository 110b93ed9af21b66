#pragma once

#include <string>
#include <string_view>

#include "engine/base/Result.h"

namespace engine {

// Standard Base64 (RFC 4648 alphabet, "=" padding).
class Base64 {
public:
    static std::string Encode(std::string_view bytes);
    // White space is skipped; anything else outside the alphabet, a length that is not a
    // multiple of four, or misplaced padding is an error.
    static Result<std::string> Decode(std::string_view text);
};

}  // namespace engine
