#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace VerumoSDK {

// One leaderboard row, read from the server's "pm_" keys. `ceng` is what the board ranks by
// (highest first), `pm` the row's rank from 1.
class PMRank {
public:
    PMRank() = default;
    explicit PMRank(const nlohmann::json& value) { SetData(value); }

    // Fills the row from a reply row. A value that is not an object with members changes nothing.
    // Otherwise every field takes its key: a missing key, or a value that cannot stand for the
    // field (not a number, too large for it), leaves the field as it was, except `pm`, which is
    // 999999 when "pm_paiming" is absent. Never throws.
    void SetData(const nlohmann::json& value);

    std::string sid;
    std::int64_t ceng = 0;
    std::int32_t pm = 0;
    std::int64_t group = 0;
    std::string icon;
    std::string iconk;
    std::string nickname;
    std::string ext1;
    std::string ext2;
    std::int32_t time = 0;
    std::int32_t pmType = 0;
    std::int32_t end = 0;
    std::string country;
    std::string continuet;  // from "pm_continent"

    static constexpr std::int32_t kNoRank = 999999;
};

}  // namespace VerumoSDK
