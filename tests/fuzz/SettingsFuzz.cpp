// Fuzz target: the JSON reader and the three settings assets read from it (framework, SDK, SDK
// stand-in). Any text is read or refused with an error value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Json.h"
#include "net/protocol/QovFWSettings.h"
#include "sdk/VerumoSettings.h"
#include "sdk/standin/StandinSettings.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SilenceLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (bool tolerant : {false, true}) {
        auto parsed = tolerant ? engine::Json::ParseTolerant(text) : engine::Json::Parse(text);
        if (!parsed) {
            continue;
        }
        std::vector<std::string> problems;
        (void)VerumoFW::QovFWSettings::FromJson(parsed.value(), &problems);
        (void)VerumoSDK::VerumoSettings::FromJson(parsed.value());
        (void)engine::Json::Dump(parsed.value());
    }
    (void)standin::StandinSettings::FromJson(text);
    return 0;
}
