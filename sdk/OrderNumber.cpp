/*
 * Builds an order number by joining a local time stamp in ticks to a random tail. Generate reads
 * the clock once and uses that moment for both UtcOffset and LocalTicks, so the offset fits the
 * time even around a daylight saving change.
 */
#include "sdk/OrderNumber.h"

#include <ctime>
#include <random>

namespace VerumoSDK {
namespace {

// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kTicksAtUnixEpoch = 621355968000000000LL;

}  // namespace

std::int64_t OrderNumber::LocalTicks(std::chrono::system_clock::time_point when,
                                     std::chrono::seconds utcOffset) {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
    // The offset is added before rounding down: at the Unix epoch with an offset of 3600 s the
    // result is 621355968000000000 + 36000000000 = 621356004000000000.
    auto sinceEpoch = std::chrono::floor<Ticks>(when.time_since_epoch() + utcOffset);
    return kTicksAtUnixEpoch + sinceEpoch.count();
}

std::chrono::seconds OrderNumber::UtcOffset(std::chrono::system_clock::time_point when) {
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        return std::chrono::seconds(0);
    }
    return std::chrono::seconds(local.tm_gmtoff);
}

// Present-day ticks have 18 digits, so the tail starts at the 19th character.
std::string OrderNumber::Format(std::int64_t ticks, int tail) {
    return std::to_string(ticks) + std::to_string(tail);
}

std::string OrderNumber::Generate() {
    std::mt19937 generator(std::random_device{}());
    std::uniform_int_distribution<int> draw(0, 9998);
    auto now = std::chrono::system_clock::now();
    return Format(LocalTicks(now, UtcOffset(now)), draw(generator));
}

}  // namespace VerumoSDK
