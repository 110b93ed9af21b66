#pragma once

#include <exception>
#include <string>

#include "engine/base/Log.h"

namespace VerumoSDK {

// Runs a native entry point's work on the caller's thread without letting an exception out:
// the caller is native code, which an exception would bring down.
template <class F>
void RunNativeEntry(const char* where, F&& work) noexcept {
    try {
        work();
    } catch (const std::exception& e) {
        engine::Log::Exception(std::string(where) + " failed: " + e.what());
    } catch (...) {
        engine::Log::Exception(std::string(where) + " failed");
    }
}

// "True" / "False", as the SDK log lines spell flags.
inline const char* FlagText(bool value) {
    return value ? "True" : "False";
}

}  // namespace VerumoSDK
