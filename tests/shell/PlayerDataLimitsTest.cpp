// The limits a player record is held within before the game uses it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "shell/PlayerData.h"
#include "shell/PlayerDataLimits.h"
#include "tests/shell/LogCapture.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Highest level a record may hold as unlocked. The passed level ends one below it.
constexpr double kTop = PlayerDataLimits::kHighestLevel;

// The fields the game reads, as one comparable row.
struct Row {
    double unlocked, entered, passed;
    std::int32_t language, coins;
    float music, sound;
    double brainPower, showAds;

    // Picks out the fields that the limits act on, so one comparison covers them together and also
    // shows that a correction did not disturb its neighbours.
    static Row Of(const PlayerData& r) {
        return {r.UnlockHightestLevel, r.EnterHightestLevel, r.PassHighestLevel, r.curLanguage, r.CoinsNum,
                r.musicVolum, r.soundVolum, r.brainPower, r.ShowAdsTotalTimes};
    }
    // NaN never equals itself, so a NaN left in a record makes the comparison with the expected
    // row fail.
    bool operator==(const Row&) const = default;
};

// Lets GoogleTest print both rows field by field when a comparison fails. It has to stay in Row's
// namespace to be found.
std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << "unlocked " << r.unlocked << ", entered " << r.entered << ", passed " << r.passed
               << ", language " << r.language << ", coins " << r.coins << ", music " << r.music << ", sound "
               << r.sound << ", brainPower " << r.brainPower << ", showAds " << r.showAds;
}

// Each case spoils a new record, applies the limits and compares the result with a new record's
// row, edited by expect. An empty expect therefore means that the spoiled fields return to their
// defaults.
TEST(PlayerDataLimitsTest, OutOfRangeFieldsTakeTheirDefaultsOrTheNearestLevel) {
    struct Case {
        const char* what;
        std::function<void(PlayerData&)> spoil;
        std::function<void(Row&)> expect;  // applied to the rows of a new record
    };
    // Levels below 1 and NaN fall back to the default, while a usable number moves to the nearest
    // level: 3.7 becomes 3 and 1e300 becomes kTop. A passed level must stay below the unlocked
    // one, so 40 passed with 5 unlocked raises unlocked to 41, and kTop passed is lowered to kTop
    // - 1.
    const Case cases[] = {
        {"negative level", [](PlayerData& r) { r.UnlockHightestLevel = -5; }, [](Row&) {}},
        {"NaN level", [](PlayerData& r) { r.UnlockHightestLevel = kNaN; }, [](Row&) {}},
        {"level 0", [](PlayerData& r) { r.UnlockHightestLevel = 0; }, [](Row&) {}},
        {"a fraction of a level", [](PlayerData& r) { r.UnlockHightestLevel = 3.7; },
         [](Row& e) { e.unlocked = 3; }},
        {"level past the top", [](PlayerData& r) { r.UnlockHightestLevel = 1e300; },
         [](Row& e) { e.unlocked = kTop; }},
        {"infinite levels", [](PlayerData& r) { r.UnlockHightestLevel = kInf; r.EnterHightestLevel = -kInf; },
         [](Row& e) { e.unlocked = kTop; }},
        {"NaN entered and passed levels", [](PlayerData& r) { r.EnterHightestLevel = r.PassHighestLevel = kNaN; },
         [](Row&) {}},
        // Passing level 5 would not open level 6 while 40 counts as passed: the passed ones open.
        {"passed above unlocked", [](PlayerData& r) { r.PassHighestLevel = 40; r.UnlockHightestLevel = 5; },
         [](Row& e) { e.passed = 40; e.unlocked = 41; }},
        {"passed at the top", [](PlayerData& r) { r.PassHighestLevel = kTop; r.UnlockHightestLevel = kTop; },
         [](Row& e) { e.passed = kTop - 1; e.unlocked = kTop; }},
        {"unknown language", [](PlayerData& r) { r.curLanguage = 999; }, [](Row&) {}},
        {"negative language", [](PlayerData& r) { r.curLanguage = -1; }, [](Row&) {}},
        {"coins INT_MIN", [](PlayerData& r) { r.CoinsNum = std::numeric_limits<std::int32_t>::min(); }, [](Row&) {}},
        {"negative coins", [](PlayerData& r) { r.CoinsNum = -5; }, [](Row&) {}},
        {"volumes NaN and 7", [](PlayerData& r) { r.musicVolum = std::nanf(""); r.soundVolum = 7; }, [](Row&) {}},
        {"negative volume", [](PlayerData& r) { r.soundVolum = -0.5f; }, [](Row&) {}},
        {"counters NaN and negative", [](PlayerData& r) { r.brainPower = kNaN; r.ShowAdsTotalTimes = -3; },
         [](Row&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerData record;
        // A field outside the limits, set to show that Apply corrects the record in place and does
        // not replace it with a new one.
        record.UserName = "kept";
        c.spoil(record);
        Row expected = Row::Of(PlayerData{});
        c.expect(expected);
        // Created anew for each case, so the count below covers this case's Apply call alone.
        LogCapture log;
        EXPECT_TRUE(PlayerDataLimits::Apply(record, "the test"));
        EXPECT_EQ(Row::Of(record), expected);
        EXPECT_EQ(record.UserName, "kept");
        // One error per call even when a case spoils two fields, such as both volumes.
        ASSERT_EQ(log.Count(engine::LogType::Error), 1);
        EXPECT_EQ(log.entries()[0].text.rfind("PlayerData from the test: ", 0), 0u) << log.entries()[0].text;
    }
}

TEST(PlayerDataLimitsTest, ARecordWithinTheLimitsStaysAsItIs) {
    PlayerData played;
    // 41 unlocked with 40 passed is the tightest pair the rules accept, since the unlocked level
    // must be at least one above the passed one.
    played.UnlockHightestLevel = 41;
    played.EnterHightestLevel = 41;
    played.PassHighestLevel = 40;
    played.curLanguage = 12;
    // The largest value the field can hold is accepted, so coins have a lower limit of 0 but no
    // upper limit of their own.
    played.CoinsNum = std::numeric_limits<std::int32_t>::max();
    played.musicVolum = 0;
    played.soundVolum = 0.25f;
    played.brainPower = 2.5;
    played.ShowAdsTotalTimes = 7;
    // An untouched new record is included because the defaults must satisfy the limits themselves.
    // Otherwise every new player would cause an error entry.
    for (const PlayerData& record : {PlayerData{}, played}) {
        PlayerData copy = record;
        LogCapture log;
        EXPECT_FALSE(PlayerDataLimits::Apply(copy, "the test"));
        EXPECT_EQ(copy, record);
        EXPECT_TRUE(log.entries().empty());
    }
}

// The fields appear in the message in Apply's own order: curLanguage comes first although the test
// spoils the level before it. Each part gives the old and the new value, so changing the order or
// the number format breaks the comparison.
TEST(PlayerDataLimitsTest, OneErrorNamesEveryFieldPutBack) {
    PlayerData record;
    record.UnlockHightestLevel = -5;
    record.curLanguage = 999;
    record.CoinsNum = std::numeric_limits<std::int32_t>::min();
    LogCapture log;
    PlayerDataLimits::Apply(record, "the cloud save");
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].text,
              "PlayerData from the cloud save: fields out of range put back: curLanguage 999 -> 1, "
              "UnlockHightestLevel -5 -> 1, CoinsNum -2147483648 -> 0");
}

}  // namespace
