/*
 * Pins down the contents of the language and level tables: which ids exist, that rows sit under
 * their own id, and the exact values of chosen rows. The tests go through list() for a whole
 * dictionary and Row() for a single row, which throws std::out_of_range for an absent id. Ids are
 * doubles, so the loops step through whole numbers and look them up exactly.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "tables/AllLevelConfig.h"
#include "tables/LanguageTable.h"

namespace {

TEST(LanguageTableTest, Holds846RowsUnderTheirIds) {
    const LanguageTable::Dictionary& list = LanguageTable::list();
    EXPECT_EQ(list.size(), 846u);
    for (double id = 0; id <= 10300; ++id) {
        // The three ranges hold 508 + 158 + 180 = 846 ids. Since that equals the size checked
        // above, no key can lie outside them, not even a fractional one.
        const bool inTable = (id >= 1 && id <= 508) || (id >= 510 && id <= 667) || (id >= 10055 && id <= 10234);
        ASSERT_EQ(list.count(id), inTable ? 1u : 0u) << id;
    }
}

TEST(LanguageTableTest, EveryKeyIsItsRowsId) {
    for (const auto& [key, row] : LanguageTable::list()) {
        EXPECT_EQ(key, row.LanguageID);
        for (const std::string* cell : {&row.CN, &row.TW, &row.EN, &row.VN, &row.RU, &row.ES, &row.KR, &row.DE,
                                        &row.TH, &row.JP, &row.PT, &row.FR, &row.ID}) {
            EXPECT_FALSE(cell->empty()) << "row " << key;
        }
    }
}

TEST(LanguageTableTest, RowsHoldTheirWholeText) {
    const Class_LanguageTable& row = LanguageTable::Row(2);
    EXPECT_EQ(row.CN, "开始游戏");
    EXPECT_EQ(row.TW, "開始遊戲");
    // The tones are separate combining marks after the vowel (U+0301, U+0300). A precomposed
    // letter looks the same but has other bytes and would fail here.
    EXPECT_EQ(row.VN, "B\u0103\u0301t \u0111\u00E2\u0300u ch\u01A1i");
    EXPECT_EQ(row.TH, "เริ่มเล่น");
    EXPECT_EQ(row.PT, "Começar a Jogar");
    EXPECT_EQ(row.FR, "Commencer à jouer");
    EXPECT_EQ(row.ID, "Mulai Bermain");
    // RU and EN differ only in their first letter's case, so swapped columns would show.
    EXPECT_EQ(LanguageTable::Row(48).RU, "Русский");
    EXPECT_EQ(LanguageTable::Row(48).EN, "русский");
}

TEST(LanguageTableTest, AMissingRowNamesTheTableAndTheId) {
    try {
        LanguageTable::Row(509);
        FAIL() << "no error";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "LanguageTable has no row 509");
    }
}

TEST(AllLevelConfigTest, HoldsLevels1To102And1001To1170) {
    const AllLevelConfig::Dictionary& list = AllLevelConfig::list();
    EXPECT_EQ(list.size(), 272u);
    for (double level = 1; level <= 1170; ++level) {
        // 102 + 170 = 272 levels, the size checked above, so this too leaves no room for stray
        // keys.
        const bool inTable = level <= 102 || level >= 1001;
        ASSERT_EQ(list.count(level), inTable ? 1u : 0u) << level;
        if (inTable) {
            EXPECT_EQ(list.at(level).level, level);
        }
    }
}

TEST(AllLevelConfigTest, TheTellingRows) {
    using Values = std::array<double, 7>;
    const std::vector<Values> telling = {
        {1, 1, 30, 56, 0, 57, 1},        {2, 1, 58, 59, 60, 61, 1},       {20, 1, 131, 553, 0, 134, 7},
        {39, 2, 205, 0, 0, 206, 1},      {51, 1, 246, 247, 0, 248, 7},    {52, 1, 249, 247, 0, 248, 6},
        {53, 1, 246, 247, 0, 248, 7},    {100, 1, 426, 427, 428, 429, 6}, {101, 1, 556, 557, 0, 558, 3},
        {102, 1, 559, 560, 0, 561, 5},   {1001, 2, 10055, 0, 0, 0, 1},    {1141, 2, 10204, 0, 0, 0, 5},
        {1170, 2, 10233, 0, 0, 0, 4},
    };
    for (const Values& expected : telling) {
        const Class_AllLevelConfig& row = AllLevelConfig::Row(expected[0]);
        const Values actual = {row.level, row.tipType, row.TitleId, row.tipID1, row.tipID2, row.PassId, row.emoji};
        EXPECT_EQ(actual, expected) << "level " << expected[0];
    }
    // A title id is not the level plus a constant: 1001 has 10055 (9054 more), 1035 shares 10088
    // with 1034 (9053 more), and 1141 has 10204 (9063 more).
    EXPECT_EQ(AllLevelConfig::Row(1035).TitleId, 10088);
    EXPECT_EQ(AllLevelConfig::Row(1034).TitleId, 10088);
}

TEST(AllLevelConfigTest, ALevelWithoutARowThrows) {
    // Both sides of each gap, and a fraction, which must not be rounded to level 1 or 2.
    for (double level : {0.0, 103.0, 1000.0, 1171.0, 1.5}) {
        try {
            AllLevelConfig::Row(level);
            ADD_FAILURE() << "no error for " << level;
        } catch (const std::out_of_range& error) {
            EXPECT_NE(std::string(error.what()).find("AllLevelConfig"), std::string::npos);
        }
    }
}

}  // namespace
