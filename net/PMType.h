#pragma once

#include <cstdint>

namespace VerumoFW {

// Kinds of leaderboard on the game servers. The board operations take the kind as a plain
// integer (servers may know more kinds than these); the enum only names the known values.
enum class PMType : std::int32_t {
    Pass = 1,
    PowerValue = 2,
    Jingji = 10001,
    GroupMatch = 20000,
    PartWeek = 30001,
    PartMonth = 40001,
};

}  // namespace VerumoFW
