#pragma once

#include <cstdint>

namespace VerumoSDK {

// Leaderboard kinds of the SDK server (callers pass the number).
enum class PMType : std::int32_t {
    Pass = 1,
    PowerValue = 2,
    Jingji = 10001,
    GroupMatch = 20000,
    PartWeek = 30001,
    PartMonth = 40001,
    GongHuiMatch = 50001,
};

}  // namespace VerumoSDK
