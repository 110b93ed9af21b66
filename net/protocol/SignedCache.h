#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/protocol/Json.h"

namespace VerumoFW {

// Signed cache files in the data folder: a JSON text, the reply separator and the signature
// of the text with the time 0, so a stored server reply and a locally written object read back
// through the same reply check. Keys that would leave the folder are refused.
class SignedCache {
public:
    // Writes `object` as indented JSON, signed. False when the file could not be written whole.
    static bool Save(std::string_view folder, std::string_view salt, std::string_view key,
                     const Json& object);
    // Writes text + separator + signature when `needEncode`, else the text as it is (a reply that
    // the server already signed).
    static bool Save(std::string_view folder, std::string_view salt, std::string_view key,
                     std::string_view text, bool needEncode);
    // The checked, URL-decoded object; nothing for a missing, empty or unreadable file, and
    // nothing for a file that fails the check (with a logged error when `logFailure`).
    static std::optional<Json> Load(std::string_view folder, std::string_view salt, std::string_view key,
                                    bool logFailure = true);
    // The cached object's `updtime` as an integer, or 0.
    static std::int32_t Time(std::string_view folder, std::string_view salt, std::string_view key,
                             bool logFailure = true);
};

}  // namespace VerumoFW
