#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace VerumoFW {

// The framework's own utilities (the game's are ::Tool in shell/).
class Tool {
public:
    // Stops the shared stopwatch, logs msg + " total: {0} ms" with the milliseconds counted
    // since the previous Watch (0 before the first) when they exceed `cost`, restarts the
    // stopwatch and returns the milliseconds. A "{0}" inside msg is filled in as well. Without a
    // message: returns 0, logs nothing, restarts. Game thread only.
    static std::int64_t Watch(std::optional<std::string_view> msg = std::string_view{}, std::int64_t cost = -1);

    // The stopwatch's clock in milliseconds (steady); tests may put their own in its place, and
    // an empty function restores the steady clock.
    static void SetClock(std::function<std::int64_t()> millis);
};

}  // namespace VerumoFW
