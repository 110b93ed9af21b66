#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace standin {

// The stand-in's clock in Unix seconds: the real clock, or a time set through the control
// address /_standin/clock (systime=N; empty or 0 goes back to the real clock). Thread-safe.
class StandinClock {
public:
    std::int64_t Now() const;
    void Set(std::int64_t systime) { set_ = systime; }
    void Reset() { set_ = 0; }

    // The control address: false (with a message in `answer`) for a systime that is no number.
    bool Control(const std::vector<std::pair<std::string, std::string>>& form, std::string& answer);

private:
    std::atomic<std::int64_t> set_{0};
};

}  // namespace standin
