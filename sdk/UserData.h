#pragma once

#include <cstdint>
#include <string>

namespace VerumoSDK {

// The SDK user record read by the SDK server requests.
struct UserData {
    std::string country;
    std::string continent;
    std::string nickname;
    std::string uid;
    std::int32_t icon = 0;
    std::int32_t iconk = 0;
    std::string channel;
};

}  // namespace VerumoSDK
