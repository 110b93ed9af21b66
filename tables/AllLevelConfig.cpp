/*
 * Copies the generated level rows into a hash map keyed by level number. list() keeps one filled
 * map for the whole run, and Row() searches it.
 */
#include "tables/AllLevelConfig.h"

#include <stdexcept>

#include "tables/TableData.h"
#include "tables/TableKey.h"

AllLevelConfig::Dictionary AllLevelConfig::Build() {
    AllLevelConfig::Dictionary list;
    for (std::size_t i = 0; i < tables::data::kLevelRowCount; ++i) {
        const tables::data::LevelRowData& data = tables::data::kLevelRows[i];
        Class_AllLevelConfig row;
        row.level = data.level;
        row.tipType = data.tipType;
        row.TitleId = data.TitleId;
        row.tipID1 = data.tipID1;
        row.tipID2 = data.tipID2;
        row.PassId = data.PassId;
        row.emoji = data.emoji;
        // emplace keeps the first row of a level number and ignores a later duplicate.
        list.emplace(row.level, row);
    }
    return list;
}

const AllLevelConfig::Dictionary& AllLevelConfig::list() {
    // A function-local static: filled exactly once, other threads wait for the fill.
    static const Dictionary filled = Build();
    return filled;
}

const Class_AllLevelConfig& AllLevelConfig::Row(double level) {
    const Dictionary& rows = list();
    // Keys are compared as exact doubles: 39 finds its row, 39.5 finds none and throws.
    const auto found = rows.find(level);
    if (found == rows.end()) {
        throw std::out_of_range("AllLevelConfig has no level " + tables::KeyText(level));
    }
    return found->second;
}
