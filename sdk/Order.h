#pragma once

#include <string>

namespace VerumoSDK {

// A purchase order handed to the SDK.
struct Order {
    std::string productId;     // store product id
    std::string devOrderCode;  // our order number (VerumoApp::GenerateOrderNo)
    std::string serverName;
    std::string user;
    std::string devParams;

    // One JSON object without white space, the five members in this order, every value a string.
    // Bytes that are not valid UTF-8 become U+FFFD rather than failing the order.
    std::string ToJson() const;
};

}  // namespace VerumoSDK
