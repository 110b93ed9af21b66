/*
 * Writes an order as JSON text, through ordered_json because plain nlohmann::json would sort the
 * keys.
 */
#include "sdk/Order.h"

#include <nlohmann/json.hpp>

namespace VerumoSDK {

std::string Order::ToJson() const {
    nlohmann::ordered_json j;
    j["productId"] = productId;
    j["devOrderCode"] = devOrderCode;
    j["serverName"] = serverName;
    j["user"] = user;
    j["devParams"] = devParams;
    // The false keeps valid non-ASCII characters as UTF-8 instead of escaping them.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace VerumoSDK
