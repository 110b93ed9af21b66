/*
 * Reads a leaderboard reply and can re-rank it locally. The constructor keeps the ranks the reply
 * gave; a later ReSort call swaps in myRank and renumbers the rows.
 */
#include "sdk/PMData.h"

#include <algorithm>

#include "engine/base/Json.h"

namespace VerumoSDK {

PMData::PMData(const nlohmann::json& data) {
    if (!data.is_object() || data.empty()) {
        return;
    }
    if (const auto it = data.find("list"); it != data.end() && it->is_array()) {
        // An empty array still yields a list, with no rows; a missing or non-array value leaves it
        // unset.
        list.emplace();
        list->reserve(it->size());
        for (const auto& row : *it) {
            list->push_back(std::make_shared<PMRank>(row));
        }
    }
    if (const auto it = data.find("data"); it != data.end()) {
        myRank = std::make_shared<PMRank>(*it);
    }
    if (const auto value = engine::Json::FindInt64(data, "sum")) {
        sum = *value;
    }
}

void PMData::ReSort() {
    if (!list || !myRank) {
        return;
    }
    for (Row& row : *list) {
        if (row && row->sid == myRank->sid) {
            row = myRank;
        }
    }
    // The comparator and the numbering dereference each row, so null rows must go first. Rows A
    // with ceng 50 and B with 80 then become B 1, A 2.
    std::erase(*list, nullptr);
    std::stable_sort(list->begin(), list->end(), [](const Row& a, const Row& b) { return a->ceng > b->ceng; });
    for (std::size_t i = 0; i < list->size(); ++i) {
        (*list)[i]->pm = static_cast<std::int32_t>(i + 1);
        if ((*list)[i]->sid == myRank->sid) {
            myRank->pm = (*list)[i]->pm;
        }
    }
}

}  // namespace VerumoSDK
