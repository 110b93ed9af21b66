#pragma once

#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/tablegen/Diagnostics.h"

namespace tablegen {

// The level table's columns, in the row record's order.
const std::vector<std::string>& LevelHeader();

struct LevelRow {
    std::size_t line = 0;
    long level = 0;
    long tipType = 0;
    long titleId = 0;
    long tipId1 = 0;
    long tipId2 = 0;
    long passId = 0;
    long emoji = 0;
};

// Reads the level table and checks every rule on it, `textIds` being the ids of the text table.
std::vector<LevelRow> CheckLevelTable(const std::string& path, std::string_view content,
                                      const std::set<long>& textIds, Diagnostics& diagnostics);

}  // namespace tablegen
