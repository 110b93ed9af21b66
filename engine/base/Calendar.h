#pragma once

#include <cstdint>
#include <optional>

namespace engine {

// The calendar the game writes dates in ("yyyy-MM-dd HH:mm:ss"): the years 1 to 9999, as Unix
// seconds. Times from outside (a server's clock) are held to it, which also keeps sums of a
// few days or weeks with them far from the ends of the 64-bit range.
struct Calendar {
    static constexpr std::int64_t kFirstSecond = -62135596800;  // 0001-01-01 00:00:00 UTC
    static constexpr std::int64_t kLastSecond = 253402300799;   // 9999-12-31 23:59:59 UTC

    static constexpr bool Holds(std::int64_t seconds) { return seconds >= kFirstSecond && seconds <= kLastSecond; }
    // A time read from outside: there, and within the calendar.
    static constexpr bool Holds(const std::optional<std::int64_t>& seconds) { return seconds && Holds(*seconds); }
};

}  // namespace engine
