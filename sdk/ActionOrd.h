#pragma once

#include <string>

namespace VerumoSDK {

// One product price row reported by the SDK.
struct ActionOrd {
    std::string pid;          // product id
    std::string priceLocale;  // price text for the user's locale
    std::string price;        // price value as text

    friend bool operator==(const ActionOrd&, const ActionOrd&) = default;
};

}  // namespace VerumoSDK
