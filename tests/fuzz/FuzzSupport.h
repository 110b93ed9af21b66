#pragma once

#include <cstdio>

namespace fuzz {

// The engine log prints every message to standard output; a fuzz run makes thousands of them.
// Sanitizer reports and the driver's summary go to standard error and stay visible.
inline void SilenceLog() {
    static const bool silenced = std::freopen("/dev/null", "w", stdout) != nullptr;
    (void)silenced;
}

}  // namespace fuzz
