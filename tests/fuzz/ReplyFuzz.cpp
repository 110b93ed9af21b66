// Fuzz target: the game servers' replies. The bytes are checked as received (mostly refused: the
// signature), and signed here for the request's time, so that the JSON reader behind the check
// sees them too, with and without URL decoding. Nothing is a crash; what passes is an object.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "net/protocol/Protocol.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SilenceLog();
    constexpr std::string_view kSalt = "FuzzSalt-0123456789";
    constexpr std::int64_t kTime = 1700000000;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string signedReply = VerumoFW::Protocol::SignReply(bytes, kTime, kSalt);
    for (bool urlDecode : {false, true}) {
        (void)VerumoFW::Protocol::CheckReply(bytes, kTime, urlDecode, kSalt);
        const auto reply = VerumoFW::Protocol::CheckReply(signedReply, kTime, urlDecode, kSalt);
        if (reply && !reply->is_object()) {
            std::abort();
        }
    }
    return 0;
}
