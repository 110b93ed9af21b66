/*
 * Encrypts and decrypts whole buffers in memory through OpenSSL's EVP functions, which are looked
 * up at run time. Encrypt and Decrypt both go to Run and differ only in the direction flag and the
 * last error's text. Run gets the function table from LoadCrypto, checks the key and IV sizes,
 * sets up a context of its own for the call and returns the output cut to its true length.
 */
#include "engine/base/Aes128Cbc.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

#include "engine/base/CryptoLibrary.h"
#include "engine/base/SharedLibrary.h"

namespace engine {
namespace {

// decltype takes each type from the OpenSSL header without using the function, so the table itself
// needs no linking against the library.
struct CipherFunctions {
    decltype(&EVP_CIPHER_CTX_new) ctx_new = nullptr;
    decltype(&EVP_CIPHER_CTX_free) ctx_free = nullptr;
    decltype(&EVP_aes_128_cbc) aes_128_cbc = nullptr;
    decltype(&EVP_CipherInit_ex) init = nullptr;
    decltype(&EVP_CipherUpdate) update = nullptr;
    decltype(&EVP_CipherFinal_ex) final = nullptr;
};

// Opened once; the error names the file or the functions it lacks.
const Result<CipherFunctions>& LoadCrypto() {
    // A static local is set up once even when threads race to it. A failure is kept too: later
    // calls get the same error without another try.
    static const Result<CipherFunctions> loaded = []() -> Result<CipherFunctions> {
        const Result<SharedLibrary>& library = CryptoLibrary::Open();
        if (!library) {
            return Result<CipherFunctions>::Failure(library.error());
        }
        return library.value().BindTable<CipherFunctions>(
            [](const SharedLibrary& lib, CipherFunctions& crypto, std::string& missing) {
                lib.Bind(crypto.ctx_new, "EVP_CIPHER_CTX_new", missing);
                lib.Bind(crypto.ctx_free, "EVP_CIPHER_CTX_free", missing);
                lib.Bind(crypto.aes_128_cbc, "EVP_aes_128_cbc", missing);
                lib.Bind(crypto.init, "EVP_CipherInit_ex", missing);
                lib.Bind(crypto.update, "EVP_CipherUpdate", missing);
                lib.Bind(crypto.final, "EVP_CipherFinal_ex", missing);
            });
    }();
    return loaded;
}

Result<std::string> Run(std::string_view input, std::string_view key, std::string_view iv, bool encrypt) {
    const Result<CipherFunctions>& loaded = LoadCrypto();
    if (!loaded) {
        return Result<std::string>::Failure("the AES cipher cannot be set up: " + loaded.error());
    }
    const CipherFunctions& crypto = loaded.value();
    // EVP_CipherInit_ex is given no lengths and reads 16 bytes through each pointer, so the sizes
    // are checked before it runs.
    if (key.size() != 16 || iv.size() != 16) {
        return Result<std::string>::Failure("the AES cipher needs a 16-byte key and IV");
    }
    std::unique_ptr<EVP_CIPHER_CTX, decltype(crypto.ctx_free)> ctx(crypto.ctx_new(), crypto.ctx_free);
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    const auto* ivBytes = reinterpret_cast<const unsigned char*>(iv.data());
    // PKCS#7 padding is EVP's default for CBC.
    if (!ctx || crypto.init(ctx.get(), crypto.aes_128_cbc(), nullptr, keyBytes, ivBytes, encrypt ? 1 : 0) != 1) {
        return Result<std::string>::Failure("the AES cipher cannot be set up");
    }
    // EVP counts in int, so the input plus the 32 bytes of room added below must fit in one.
    if (input.size() > static_cast<std::size_t>(INT_MAX) - 32) {
        return Result<std::string>::Failure("the object is too large to encrypt");
    }
    // Padding adds 1 to 16 bytes: 20 bytes of plain text give 16 from update and 16 from final, so
    // the 52 bytes of room are cut to 32 at the end.
    std::string out(input.size() + 32, '\0');
    int written = 0;
    int last = 0;
    auto* dest = reinterpret_cast<unsigned char*>(out.data());
    if (crypto.update(ctx.get(), dest, &written, reinterpret_cast<const unsigned char*>(input.data()),
                      static_cast<int>(input.size())) != 1 ||
        crypto.final(ctx.get(), dest + written, &last) != 1) {
        return Result<std::string>::Failure(encrypt ? "the object cannot be encrypted"
                                                    : "the file cannot be decrypted (a wrong key or damaged data)");
    }
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

}  // namespace

// The IV is not part of the output, so the caller must keep it for Decrypt.
Result<std::string> Aes128Cbc::Encrypt(std::string_view plain, std::string_view key, std::string_view iv) {
    return Run(plain, key, iv, true);
}

// Fails on empty input and on a length that is no multiple of 16, as padded CBC output has
// neither.
Result<std::string> Aes128Cbc::Decrypt(std::string_view sealed, std::string_view key, std::string_view iv) {
    return Run(sealed, key, iv, false);
}

}  // namespace engine
