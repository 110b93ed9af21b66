/*
 * Answers the set time from one atomic, or the real clock while that is 0; refused input leaves it
 * unchanged.
 */
#include "tools/standin-server/StandinClock.h"

#include <charconv>
#include <chrono>

namespace standin {

std::int64_t StandinClock::Now() const {
    // Read once, so a Reset between the test and the return cannot make this answer 0.
    if (const std::int64_t set = set_; set != 0) {
        return set;
    }
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool StandinClock::Control(const std::vector<std::pair<std::string, std::string>>& form, std::string& answer) {
    std::string text;
    for (const auto& [key, value] : form) {
        if (key == "systime") {
            text = value;
        }
    }
    std::int64_t systime = 0;
    if (!text.empty()) {
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), systime);
        // "12x" yields 12 but stops before the end, so it is refused.
        if (error != std::errc() || end != text.data() + text.size() || systime < 0) {
            answer = "systime must be a whole number of seconds";
            return false;
        }
    }
    Set(systime);
    answer = "ok";
    return true;
}

}  // namespace standin
