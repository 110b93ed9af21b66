#include "engine/base/CryptoLibrary.h"

#include <openssl/crypto.h>

#include <string>

namespace engine {

const Result<SharedLibrary>& CryptoLibrary::Open() {
    static const Result<SharedLibrary> opened = []() -> Result<SharedLibrary> {
        Result<SharedLibrary> library = SharedLibrary::Open(ENGINE_CRYPTO_LIBRARY);
        if (!library) {
            return library;
        }
        decltype(&OPENSSL_init_crypto) init = nullptr;
        std::string missing;
        if (!library.value().Bind(init, "OPENSSL_init_crypto", missing)) {
            return Result<SharedLibrary>::Failure(library.value().fileName() + " lacks " + missing);
        }
        if (init(OPENSSL_INIT_NO_ATEXIT, nullptr) != 1) {
            return Result<SharedLibrary>::Failure(library.value().fileName() + " did not start");
        }
        return library;
    }();
    return opened;
}

}  // namespace engine
