/*
 * Opens libraries through the dynamic loader and looks up their symbols, turning a failed load
 * into an error value.
 */
#include "engine/base/SharedLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace engine {

Result<SharedLibrary> SharedLibrary::Open(const std::string& fileName) {
    // Clears any earlier error, so the text read below belongs to this dlopen.
    dlerror();
    void* handle = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        return Result<SharedLibrary>::Failure("cannot load " + fileName + ": " +
                                              (why != nullptr ? why : "unknown reason"));
    }
    return SharedLibrary(handle, fileName);
}

void* SharedLibrary::Find(const char* name) const {
    return handle_ != nullptr ? dlsym(handle_, name) : nullptr;
}

}  // namespace engine
