#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace VerumoSDK {

// Order numbers: local date-time ticks (100 ns since 0001-01-01 00:00 of the local clock)
// followed at once by a random tail from 0 to 9998.
class OrderNumber {
public:
    // A new order number from the current local time and a freshly seeded generator.
    static std::string Generate();

    // Local ticks of a moment, given the local clock's offset from UTC at that moment.
    static std::int64_t LocalTicks(std::chrono::system_clock::time_point when,
                                   std::chrono::seconds utcOffset);
    // The local clock's offset from UTC at `when`.
    static std::chrono::seconds UtcOffset(std::chrono::system_clock::time_point when);
    // Ticks and tail in decimal, without separator or padding.
    static std::string Format(std::int64_t ticks, int tail);
};

}  // namespace VerumoSDK
