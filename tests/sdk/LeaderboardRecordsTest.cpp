/*
 * Feeds JSON texts to the leaderboard records and to the Serialization holders and checks what
 * they make of them, with no server or frames involved. A PMData builds both its list and myRank
 * from PMRank rows, so the rules for a single row come first and the board tests rest on them.
 * ReSort then works on the parsed rows in place, changing their order and their pm. Missing or
 * unusable input leads to defaults instead of exceptions throughout.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "sdk/PMData.h"
#include "sdk/PMRank.h"
#include "sdk/VerumoApp.h"

namespace {

using nlohmann::json;
using VerumoSDK::PMData;
using VerumoSDK::PMRank;

// The extra "continent" key in the full row shows that only the name with the pm_ prefix is read.
TEST(LeaderboardRecordsTest, RowsTakeTheirPmKeysAndKeepDefaultsForWhatIsMissingOrUnusable) {
    const PMRank full(json::parse(R"({"pm_sid":"s","pm_ceng":"12","pm_paiming":3,"pm_group":4,"pm_icon":5,
        "pm_iconk":"6","pm_nickname":"N","pm_ext1":"e1","pm_ext2":"e2","pm_time":7,"pm_type":8,"pm_end":9,
        "pm_country":"DE","pm_continent":"EU","continent":"no"})"));
    EXPECT_EQ(full.sid, "s");
    EXPECT_EQ(full.ceng, 12);  // numeric texts convert
    EXPECT_EQ(full.pm, 3);
    EXPECT_EQ(full.group, 4);
    EXPECT_EQ(full.icon, "5");  // numbers read as texts
    EXPECT_EQ(full.iconk, "6");
    EXPECT_EQ(full.time, 7);
    EXPECT_EQ(full.pmType, 8);
    EXPECT_EQ(full.end, 9);
    EXPECT_EQ(full.continuet, "EU");

    struct Case {
        const char* row;
        std::int32_t pm;
        std::int32_t end;
        std::int64_t ceng;
    };
    // The rank has two fallbacks. An object with members but no pm_paiming gets kNoRank, while a
    // pm_paiming that is not a number gives 0, as does a row that is empty or no object at all.
    // The large pm_end is the greatest 64-bit value and does not fit the 32-bit field, so it
    // becomes 0 and is not cut down.
    const Case cases[] = {
        {"{}", 0, 0, 0},                                         // no members: nothing changes
        {"null", 0, 0, 0},
        {"[1]", 0, 0, 0},
        {R"({"pm_sid":"x"})", PMRank::kNoRank, 0, 0},           // no pm_paiming
        {R"({"pm_paiming":"first"})", 0, 0, 0},                  // not a number: the default
        {R"({"pm_end":9223372036854775807})", PMRank::kNoRank, 0, 0},  // too large for the field
        {R"({"pm_end":1.5,"pm_ceng":[1]})", PMRank::kNoRank, 0, 0},
    };
    for (const auto& c : cases) {
        const PMRank row(json::parse(c.row));
        EXPECT_EQ(row.pm, c.pm) << c.row;
        EXPECT_EQ(row.end, c.end) << c.row;
        EXPECT_EQ(row.ceng, c.ceng) << c.row;
    }
}

TEST(LeaderboardRecordsTest, BoardAnswersTakeListDataAndSum) {
    const PMData data(json::parse(R"({"code":1,"list":[{"pm_sid":"a","pm_paiming":1},{},{"pm_sid":"c"}],
        "data":{"pm_sid":"me","pm_paiming":40},"sum":"1000"})"));
    EXPECT_EQ(data.status, VerumoSDK::HttpResult::Success);
    EXPECT_EQ(data.code, 1);
    ASSERT_TRUE(data.list.has_value());
    // The empty object in the middle still counts as a row, so positions in the list match those
    // in the reply.
    ASSERT_EQ(data.list->size(), 3u);
    EXPECT_EQ((*data.list)[0]->sid, "a");
    EXPECT_EQ((*data.list)[1]->pm, 0);  // an empty row
    EXPECT_EQ((*data.list)[2]->pm, PMRank::kNoRank);
    ASSERT_NE(data.myRank, nullptr);
    EXPECT_EQ(data.myRank->pm, 40);
    EXPECT_EQ(data.sum, 1000);
    EXPECT_EQ(data.ToString(), "VerumoSDK.PMData");

    // A list that is not an array leaves the optional unset, which callers can tell from a board
    // with no rows.
    for (const char* empty : {"null", "{}", R"({"list":"x","sum":"many"})"}) {
        const PMData none(json::parse(empty));
        EXPECT_FALSE(none.list.has_value()) << empty;
        EXPECT_EQ(none.myRank, nullptr) << empty;
        EXPECT_EQ(none.sum, 0) << empty;
    }
}

TEST(LeaderboardRecordsTest, ReSortRanksByScoreAndPutsTheCallersRowInItsPlace) {
    PMData data(json::parse(R"({"list":[{"pm_sid":"a","pm_ceng":50},{"pm_sid":"me","pm_ceng":70},
        {"pm_sid":"c","pm_ceng":60},{"pm_sid":"d","pm_ceng":60}],"data":{"pm_sid":"me","pm_ceng":70}})"));
    // Taken before sorting, so that the test can tell afterwards whether the list holds this same
    // object or merely an equal one.
    const auto mine = data.myRank;
    data.ReSort();
    std::vector<std::string> order;
    for (const auto& row : *data.list) {
        order.push_back(row->sid + "#" + std::to_string(row->pm));
    }
    // Equal scores keep the reply's order.
    EXPECT_EQ(order, (std::vector<std::string>{"me#1", "c#2", "d#3", "a#4"}));
    EXPECT_EQ((*data.list)[0], mine);  // the very row of myRank
    EXPECT_EQ(mine->pm, 1);

    // Without myRank or without a list nothing happens.
    PMData noMine(json::parse(R"({"list":[{"pm_sid":"a","pm_ceng":1,"pm_paiming":9}]})"));
    noMine.ReSort();
    // The rank from the reply stays 9; had the single row been ranked, it would be 1.
    EXPECT_EQ((*noMine.list)[0]->pm, 9);
    PMData noList(json::parse(R"({"data":{"pm_sid":"a"}})"));
    noList.ReSort();
    EXPECT_FALSE(noList.list.has_value());
}

TEST(LeaderboardRecordsTest, SerializationHoldersRoundTripAndPairUpToTheShorterList) {
    using Dictionary = VerumoSDK::VerumoApp::Serialization<std::string, int>;
    // Keys and values are written as two parallel lists, where entry i of one belongs to entry i
    // of the other.
    const Dictionary holder(std::map<std::string, int>{{"a", 1}, {"b", 2}});
    const json written = holder;
    EXPECT_EQ(written, json::parse(R"({"keys":["a","b"],"values":[1,2]})"));
    EXPECT_EQ(written.get<Dictionary>().ToDictionary(), holder.ToDictionary());

    // The third key has no value and is dropped. In the next case the surplus values 2 and 3 are
    // dropped instead.
    const auto unequal = json::parse(R"({"keys":["a","b","c"],"values":[1,2]})").get<Dictionary>();
    EXPECT_EQ(unequal.ToDictionary(), (std::map<std::string, int>{{"a", 1}, {"b", 2}}));
    const auto fewerKeys = json::parse(R"({"keys":["a"],"values":[1,2,3]})").get<Dictionary>();
    EXPECT_EQ(fewerKeys.ToDictionary().size(), 1u);

    using List = VerumoSDK::VerumoApp::Serialization<int>;
    // With a single type argument the holder wraps a list. The numbers are deliberately unsorted,
    // so a changed order would show.
    const json list = List({3, 1, 2});
    EXPECT_EQ(list.get<List>().ToList(), (std::vector<int>{3, 1, 2}));
}

}  // namespace
