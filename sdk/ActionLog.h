#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace VerumoSDK {

// One logged player action; nothing sends it yet.
struct ActionLog {
    std::string actionType;
    std::int64_t time = 0;
    std::string action;
    std::string data;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ActionLog, actionType, time, action, data)
};

}  // namespace VerumoSDK
