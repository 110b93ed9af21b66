#pragma once

#include <string>
#include <string_view>

#include "engine/base/Result.h"

namespace engine {

// AES-128 in CBC mode with PKCS#7 padding, from the crypto library opened at the first call rather
// than linked (see SharedLibrary.h): only encrypted object files use it, and a linked crypto
// library costs every start its loading. A library that cannot be opened is an error of the call.
class Aes128Cbc {
public:
    // `key` and `iv` hold 16 bytes each.
    static Result<std::string> Encrypt(std::string_view plain, std::string_view key, std::string_view iv);
    // An error for a wrong key or damaged data (the padding does not check out).
    static Result<std::string> Decrypt(std::string_view sealed, std::string_view key, std::string_view iv);
};

}  // namespace engine
