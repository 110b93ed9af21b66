#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace VerumoFW {

// One record of the player's action log, as Network::UploadLog sends it: the fields travel in
// this declared order.
struct ActionLog {
    std::string actionType;
    std::int64_t time = 0;
    std::string action;
    std::string data;

    bool operator==(const ActionLog&) const = default;
};

// Plain JSON form (for Tool::ListToJson and ListFromJson; nlohmann orders the keys by name).
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ActionLog, actionType, time, action, data)

}  // namespace VerumoFW
