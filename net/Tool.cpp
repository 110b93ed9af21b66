/*
 * Holds the non-template parts of Tool: the encryption steps behind the object files, and a
 * stopwatch for timing stretches of code. Both file directions first pass their key through
 * KeyBytes, so a malformed key ends the call before any encryption, decryption or file access.
 * Watch and SetClock work on one process-wide Stopwatch, so every Watch call ends the interval the
 * previous one began, whoever made it.
 */
#include "net/Tool.h"

#include <chrono>
#include <memory>
#include <string>

#include "engine/base/Aes128Cbc.h"
#include "engine/base/Log.h"
#include "net/protocol/QovFWSettings.h"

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
    // The search resumes behind the inserted value, so a value that itself held "{0}" would not be
    // expanded again. "{0}/{0}" with "12" becomes "12/{0}", is searched on from index 2, and ends
    // as "12/12".
    for (std::size_t at = pattern.find("{0}"); at != std::string::npos; at = pattern.find("{0}", at + value.size())) {
        pattern.replace(at, 3, value);
    }
    return pattern;
}

constexpr std::size_t kKeyBytes = 16;

// The key's bytes, both AES-128 key and IV. The key itself never enters an error text.
engine::Result<std::string> KeyBytes(std::optional<std::string_view> key) {
    const std::string_view text = key ? *key : std::string_view(QovFWSettings::Instance().ObjectFileKey);
    // This counts bytes, not characters: eight two-byte UTF-8 characters get past it and are
    // stopped by the loop below.
    if (text.size() != kKeyBytes) {
        return engine::Result<std::string>::Failure(std::string(key ? "the" : "the default") +
                                                    " object file key must be 16 ASCII characters, not " +
                                                    std::to_string(text.size()));
    }
    for (const char c : text) {
        // Where char is signed, a byte above 0x7F is negative and would pass this comparison
        // without the cast.
        if (static_cast<unsigned char>(c) > 0x7F) {
            return engine::Result<std::string>::Failure(std::string(key ? "the" : "the default") +
                                                        " object file key must be ASCII characters only");
        }
    }
    return std::string(text);
}

}  // namespace

engine::Result<std::string> Tool::EncryptObjectBytes(std::string_view plain, std::optional<std::string_view> key) {
    auto bytes = KeyBytes(key);
    if (!bytes.ok()) {
        return bytes;
    }
    return engine::Aes128Cbc::Encrypt(plain, bytes.value(), bytes.value());
}

engine::Result<std::string> Tool::ReadEncryptedFile(const std::string& path, std::optional<std::string_view> key) {
    auto bytes = KeyBytes(key);
    if (!bytes.ok()) {
        return engine::Result<std::string>::Failure(path + ": " + bytes.error());
    }
    auto sealed = engine::Files::ReadAll(path);
    if (!sealed.ok()) {
        return sealed;
    }
    auto plain = engine::Aes128Cbc::Decrypt(sealed.value(), bytes.value(), bytes.value());
    if (!plain.ok()) {
        return engine::Result<std::string>::Failure(path + ": " + plain.error());
    }
    return plain;
}

std::int64_t Tool::Watch(std::optional<std::string_view> msg, std::int64_t cost) {
    Stopwatch& sw = Sw();
    // The clock is read once, and this reading both ends the old interval and starts the new one.
    // Time spent on logging below therefore counts towards the next interval.
    const std::int64_t now = sw.clock();
    const std::int64_t elapsed = sw.running ? now - sw.startedAt : 0;
    std::int64_t result = 0;
    if (msg) {
        result = elapsed;
        // The limit itself is not logged: with a cost of 50, 50 ms stays silent and 51 ms is
        // written. The default of -1 lets even 0 ms through.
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
    // A start time taken from the old clock means nothing on the new one, so the next Watch counts
    // 0 and starts afresh.
    sw.running = false;
}

}  // namespace VerumoFW
