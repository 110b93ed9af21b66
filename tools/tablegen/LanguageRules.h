#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/tablegen/Diagnostics.h"

namespace tablegen {

// The text table's columns after the id, in the row record's order.
enum class Column : std::size_t { CN, TW, EN, VN, RU, ES, KR, DE, TH, JP, PT, FR, ID };
inline constexpr std::size_t kTextColumns = 13;
const std::vector<std::string>& LanguageHeader();
std::string_view ColumnName(std::size_t column);

struct LanguageRow {
    std::size_t line = 0;
    long id = 0;
    std::array<std::string, kTextColumns> cells;

    const std::string& cell(Column column) const { return cells[static_cast<std::size_t>(column)]; }
};

// Reads the text table and checks every rule on it; the rows that passed the line rules, in file
// order. The table is usable only when `diagnostics` stays empty.
std::vector<LanguageRow> CheckLanguageTable(const std::string& path, std::string_view content,
                                            Diagnostics& diagnostics);

}  // namespace tablegen
