#pragma once

#include <cstddef>
#include <string_view>

// The constant rows tablegen writes from tables/data/*.tsv into the build tree. Only the table
// classes read them, once, to fill their dictionaries.
namespace tables::data {

struct LanguageRowData {
    double id;
    // In the row record's column order: CN, TW, EN, VN, RU, ES, KR, DE, TH, JP, PT, FR, ID.
    std::string_view cells[13];
};

struct LevelRowData {
    double level, tipType, TitleId, tipID1, tipID2, PassId, emoji;
};

extern const LanguageRowData kLanguageRows[];
extern const std::size_t kLanguageRowCount;
extern const LevelRowData kLevelRows[];
extern const std::size_t kLevelRowCount;

}  // namespace tables::data
