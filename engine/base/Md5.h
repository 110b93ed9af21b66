#pragma once

#include <string>
#include <string_view>

namespace engine {

class Md5 {
public:
    // Lower-case hexadecimal MD5 digest (32 characters) of the bytes.
    static std::string Hex(std::string_view bytes);
    // The raw 16-byte digest.
    static std::string Raw(std::string_view bytes);
};

}  // namespace engine
