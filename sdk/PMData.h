#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/DataResult.h"
#include "sdk/PMRank.h"

namespace VerumoSDK {

// A leaderboard answer: its rows, the caller's own row and, when asked, the number of entries.
// Rows are shared objects, so that ReSort can put the caller's own row in the list itself.
class PMData : public DataResult {
public:
    using Row = std::shared_ptr<PMRank>;

    PMData() = default;
    // From a reply object: `list` (one row per element, in order), `data` (the caller's row) and
    // `sum`; a value that is not an object with members gives an empty answer.
    explicit PMData(const nlohmann::json& data);

    // Puts myRank in place of every row with its sid, orders the rows by ceng, highest first
    // (rows of equal ceng keep the reply's order), and numbers them from 1, myRank with them.
    // Does nothing without a list or without myRank.
    void ReSort();

    // The record's text form: its type name.
    std::string ToString() const { return "VerumoSDK.PMData"; }

    std::optional<std::vector<Row>> list;
    Row myRank;
    std::int64_t sum = 0;
};

}  // namespace VerumoSDK
