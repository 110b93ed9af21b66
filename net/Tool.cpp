#include "net/Tool.h"

#include <chrono>
#include <string>

#include "engine/base/Log.h"

namespace VerumoFW {
namespace {

std::int64_t SteadyMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Stopwatch {
    std::function<std::int64_t()> clock = SteadyMillis;
    bool running = false;
    std::int64_t startedAt = 0;
};

Stopwatch& Sw() {
    static Stopwatch sw;
    return sw;
}

std::string FillIn(std::string pattern, const std::string& value) {
    for (std::size_t at = pattern.find("{0}"); at != std::string::npos; at = pattern.find("{0}", at + value.size())) {
        pattern.replace(at, 3, value);
    }
    return pattern;
}

}  // namespace

std::int64_t Tool::Watch(std::optional<std::string_view> msg, std::int64_t cost) {
    Stopwatch& sw = Sw();
    const std::int64_t now = sw.clock();
    const std::int64_t elapsed = sw.running ? now - sw.startedAt : 0;
    std::int64_t result = 0;
    if (msg) {
        result = elapsed;
        if (result > cost) {
            engine::Log::Info(FillIn(std::string(*msg) + " total: {0} ms", std::to_string(result)));
        }
    }
    sw.running = true;
    sw.startedAt = now;
    return result;
}

void Tool::SetClock(std::function<std::int64_t()> millis) {
    Stopwatch& sw = Sw();
    sw.clock = millis ? std::move(millis) : SteadyMillis;
    sw.running = false;
}

}  // namespace VerumoFW
