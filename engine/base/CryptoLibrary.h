#pragma once

#include "engine/base/Result.h"
#include "engine/base/SharedLibrary.h"

namespace engine {

// The crypto library (libcrypto), opened at run time for every user in the process: the engine's
// AES and the TLS of libcurl, which brings it along. Whoever comes first opens it here and starts
// it without its exit handler. Otherwise the handler is registered by whichever thread starts the
// library, possibly libcurl's loader thread while the game is quitting, and runs at exit before
// that thread is joined, freeing what the thread is still starting. The library's memory is the
// process's until it ends, as any library's that stays loaded.
class CryptoLibrary {
public:
    // Opened and started once (any thread); the error names the file or what failed.
    static const Result<SharedLibrary>& Open();
};

}  // namespace engine
