#pragma once

#include <cstdint>
#include <istream>
#include <span>
#include <string>
#include <string_view>

// MD5 digests as 32 lower-case hexadecimal digits.
class MD5Utils {
public:
    // Whether two digests differ, ignoring letter case.
    static bool HaveModify(std::string_view curMD5, std::string_view preMD5);
    // Digest of the text's UTF-8 bytes. An empty text logs an error and gives the empty text, so
    // that two empty inputs compare as unchanged.
    static std::string GetMD5(std::string_view content);
    // Digest of the bytes (of no bytes too).
    static std::string GetMD5(std::span<const std::uint8_t> data);
    // Digest of the stream's bytes from its current position to its end; the stream is left at
    // its end (an empty digest input when it already is there). std::ios_base::failure when the
    // stream has already failed (e.g. a file that did not open) or reading fails before the end.
    static std::string GetMD5(std::istream& stream);
};
