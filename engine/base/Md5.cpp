/*
 * Hashes bytes through OpenSSL's EVP interface; the hexadecimal form is built from the raw digest,
 * so both share one failure path, an exception.
 */
#include "engine/base/Md5.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace engine {

std::string Md5::Raw(std::string_view bytes) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), digest, &size) != 1) {
        // Only an out-of-memory state or a crypto library without MD5 gets here.
        throw std::runtime_error("MD5 is not available from the crypto library");
    }
    // Built with an explicit length, because a digest may contain zero bytes.
    return std::string(reinterpret_cast<const char*>(digest), size);
}

std::string Md5::Hex(std::string_view bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string raw = Raw(bytes);
    std::string hex;
    hex.reserve(raw.size() * 2);
    // Unsigned bytes keep the table index within 0 to 15: 0xA7 gives 10, then 7, so "a7".
    for (unsigned char c : raw) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 0x0F];
    }
    return hex;
}

}  // namespace engine
