/*
 * Looks up texts by id through Tool::GetLanguageStr and checks which column of LanguageTable
 * answers. The choice hangs on shared state: the lookup reads curLanguage from the player record
 * in the DataManager singleton, which the tests write through SetLanguage and the fixture resets
 * after each test. A test that sets no language therefore runs with the default record, which
 * reads English. Ids without a row must end in an exception that leaves the table as it was.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "shell/DataManager.h"
#include "shell/Tool.h"
#include "tables/AllLevelConfig.h"
#include "tables/LanguageTable.h"

namespace {

// Sets the player's language for one test and gives the default record back afterwards.
class ToolLanguageTest : public testing::Test {
protected:
    // The singleton outlives the fixture, so without this reset a language set here would leak
    // into the next test.
    void TearDown() override { DataManager::Instance().playerData = PlayerData{}; }
    static void SetLanguage(std::int32_t language) { DataManager::Instance().playerData.curLanguage = language; }
};

TEST_F(ToolLanguageTest, TheCurrentLanguageSelectsTheColumn) {
    struct Case {
        double id;
        std::int32_t language;
        const char* expected;
    };
    // Codes outside 0 to 12 fall back to English, as 13 and -1 show for row 1.
    const Case cases[] = {
        {1, 0, "关卡"},
        {1, 2, "關卡"},
        {1, 1, "Level"},
        {1, 11, "Level"},  // Portuguese reads English; its column is never selected
        {1, 12, "Niveau"},
        {1, 13, "Level"},
        {1, -1, "Level"},
        {1, 3, "C\u00E2\u0301p"},
        {12, 1, "Harrowind"},
        {12, 0, "Dovrelin"},
        {12, 2, "Dovrelin"},
        {43, 0, "简体中文"},
        {43, 2, "簡體中文"},
        {30, 1, "Welcome"},
        {38, 1, "Achieve  【Main Story】 LV $a to unlock"},
        {605, 1, "You need to consume $a token to get the hint. Are you sure?"},
        {10197, 1, "You need to consume $a Light to skip. Are you sure to skip it?"},
        {10234, 1, "You failed too many times"},
        {532, 4, "Portuguese"},
    };
    for (const Case& c : cases) {
        SetLanguage(c.language);
        EXPECT_EQ(Tool::GetLanguageStr(c.id), c.expected) << "id " << c.id << ", language " << c.language;
    }
}

// Row 2 reads differently in every column, so each language shows which column it reads.
TEST_F(ToolLanguageTest, EveryLanguageReadsItsOwnColumn) {
    // The index is the language code, so the order must follow the codes: entry 4 is RU, entry 12
    // is FR.
    const char* const expected[] = {
        "开始游戏",           // CN
        "Start Playing",      // EN
        "開始遊戲",           // TW
        "B\u0103\u0301t \u0111\u00E2\u0300u ch\u01A1i",  // VN
        "Начать игру",        // RU
        "Comenzar partida",   // ES
        "게임 시작",          // KR
        "Mulai Bermain",      // ID
        "Spiel starten",      // DE
        "เริ่มเล่น",            // TH
        "プレイを開始",       // JP
        "Start Playing",      // PT reads English
        "Commencer à jouer",  // FR
    };
    for (std::int32_t language = 0; language < 13; ++language) {
        SetLanguage(language);
        EXPECT_EQ(Tool::GetLanguageStr(2), expected[language]) << "language " << language;
    }
}

TEST_F(ToolLanguageTest, TheVietnameseLevelWordKeepsItsSeparateToneMark) {
    SetLanguage(3);
    // The comparison is by bytes, so a precomposed spelling that looks the same on screen would
    // fail.
    EXPECT_EQ(Tool::GetLanguageStr(1), std::string("\x43\xC3\xA2\xCC\x81\x70"));
}

TEST_F(ToolLanguageTest, LevelTextsComeThroughTheLookup) {
    EXPECT_EQ(Tool::GetLanguageStr(AllLevelConfig::Row(1).TitleId), "Welcome");
    SetLanguage(12);
    for (const auto& [level, row] : AllLevelConfig::list()) {
        for (double id : {row.TitleId, row.tipID1, row.tipID2, row.PassId}) {
            // An id of 0 has no row and would throw, so a level's zero fields are skipped.
            if (id != 0) {
                EXPECT_NO_THROW(Tool::GetLanguageStr(id)) << "level " << level << " text " << id;
            }
        }
    }
}

TEST_F(ToolLanguageTest, TheStoredTextItselfIsHandedOut) {
    SetLanguage(4);
    // Compares addresses, not contents: a lookup that returned a copy would fail even with the
    // same text.
    EXPECT_EQ(&Tool::GetLanguageStr(2), &LanguageTable::list().at(2).RU);
}

TEST_F(ToolLanguageTest, ALanguageChangeShowsAtTheNextLookup) {
    EXPECT_EQ(Tool::GetLanguageStr(2), "Start Playing");  // the default record reads English
    SetLanguage(5);
    EXPECT_EQ(Tool::GetLanguageStr(2), "Comenzar partida");
    SetLanguage(10);
    EXPECT_EQ(Tool::GetLanguageStr(2), "プレイを開始");
}

TEST_F(ToolLanguageTest, AnIdWithoutARowThrowsNamingTheIdAndTheTable) {
    // 1.5 must not be cut down to row 1, which exists, and 10235 lies just past the existing row
    // 10234.
    const double missing[] = {509, 0, 1.5, -1, 668, 10054, 10235, std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    const std::size_t rowsBefore = LanguageTable::list().size();
    for (double id : missing) {
        try {
            Tool::GetLanguageStr(id);
            ADD_FAILURE() << "no error for " << id;
        } catch (const std::out_of_range& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("LanguageTable"), std::string::npos) << message;
            // Casting NaN or an infinity to long is undefined, so for those just the table's name
            // is looked for. 1.5 is spelled out because the cast would turn it into 1.
            if (std::isfinite(id)) {
                EXPECT_NE(message.find(id == 1.5 ? "1.5" : std::to_string(static_cast<long>(id))), std::string::npos)
                    << message;
            }
        }
    }
    // An equal count shows that a failed lookup adds no row, as operator[] on a map would.
    EXPECT_EQ(LanguageTable::list().size(), rowsBefore);
}

}  // namespace
