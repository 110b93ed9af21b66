/*
 * Feeds the static helpers of Tool with tables of inputs and expected results: text and number
 * formatting, input checks, splitting and matching, dates, plane geometry and shuffling. Where a
 * helper refuses its input, the test pins the exception type as well, so callers can rely on it.
 * Most tests stand alone. The date tests depend on the TZ variable of the whole process, so they
 * run in the TimeZoneTest fixture, which saves and restores it, and call Use before they convert
 * anything.
 */
#include "shell/Tool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Vector3;

TEST(ToolTest, RemoveNotNumberKeepsDigitsOfEveryScript) {
    struct Case {
        const char* input;
        const char* expected;
    };
    // Digits stay in their own script and are not turned into ASCII. A text without a decimal
    // digit gives "0", not an empty string.
    const Case cases[] = {
        {"Block12", "12"},
        {"abc", "0"},
        {"", "0"},
        {"a1b2c3", "123"},
        {"Cell_\u0663\u0664", "\u0663\u0664"},        // Arabic-Indic digits
        {"x\uFF11\uFF12", "\uFF11\uFF12"},            // full-width digits
        {"\u0967\u0966 Devanagari", "\u0967\u0966"},  // Devanagari digits
        {"math \U0001D7D8", "\U0001D7D8"},            // mathematical double-struck zero
        {"\u00B2\u00BD\u2167", "0"},  // superscript, fraction, roman numeral: not decimal digits
        {"\xE4\xB8", "0"},            // a cut-off character is not a digit
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tool::RemoveNotNumber(c.input), c.expected) << c.input;
    }
}

TEST(ToolTest, RemoveNumberDropsDigitsOfEveryScript) {
    struct Case {
        const char* input;
        const char* expected;
    };
    // Unlike RemoveNotNumber there is no fallback text: an empty input stays empty. A superscript
    // two is not a decimal digit, so it is kept.
    const Case cases[] = {
        {"Block12", "Block"}, {"", ""}, {"\u0663a\u0664", "a"}, {"\u6570\u5B57\uFF19", "\u6570\u5B57"},
        {"\u00B2", "\u00B2"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tool::RemoveNumber(c.input), c.expected) << c.input;
    }
}

TEST(ToolTest, GetTimeFormatGivesHoursMinutesSeconds) {
    struct Case {
        std::int64_t seconds;
        const char* expected;
    };
    // Hours are neither padded nor wrapped at a day: 90061 = 25 * 3600 + 60 + 1 gives 25:01:01.
    // Minutes and seconds keep two digits.
    const Case cases[] = {
        {0, "0:00:00"},      {59, "0:00:59"},
        {60, "0:01:00"},     {3599, "0:59:59"},
        {3600, "1:00:00"},   {3725, "1:02:05"},
        {90061, "25:01:01"}, {5000000000, "1388888:53:20"},  // beyond 32 bits: no overflow
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tool::GetTimeFormat(c.seconds), c.expected) << c.seconds;
    }
}

TEST(ToolTest, GetRewardCoinFollowsTheRankTable) {
    // Both sides of the band limits are tried: 10 still earns 1500 and 11 earns 1000. Zero and
    // negative ranks get the same 3000 as rank 3, and past 1000 there is no reward.
    const std::pair<int, int> cases[] = {
        {1, 10000}, {2, 5000},  {3, 3000},
        {0, 3000},  {-5, 3000}, {4, 1500},
        {10, 1500}, {11, 1000}, {20, 1000},
        {21, 700},  {50, 700},  {51, 400},
        {100, 400}, {101, 200}, {200, 200},
        {201, 100}, {500, 100}, {501, 50},
        {1000, 50}, {1001, 0},  {std::numeric_limits<int>::min(), 3000},
    };
    for (auto [rank, coins] : cases) {
        EXPECT_EQ(Tool::GetRewardCoin(rank), coins) << "rank " << rank;
    }
}

TEST(ToolTest, GetRewardFormatRoundsHalfToEvenWithSuffix) {
    struct Case {
        double reward;
        int places;
        const char* expected;
    };
    // The suffix is chosen before rounding, so 999.5 becomes "1000" and not "1K", and 999999.9
    // becomes "1000K" and not "1M". Halves go to the even neighbour: 2500 is 2.5 thousand and
    // gives 2K, 3500 is 3.5 thousand and gives 4K. A negative amount gets no suffix, and T is the
    // largest, so 2.5e15 reads 2500T.
    const Case cases[] = {
        {1234567, 2, "1.23M"},  {999.5, 0, "1000"},   {2500, 0, "2K"}, {3500, 0, "4K"},
        {999999.9, 0, "1000K"}, {0, 0, "0"},          {999, 0, "999"}, {1000, 0, "1K"},
        {12, 2, "12"},          {1.5e9, 1, "1.5B"},   {1e12, 0, "1T"}, {-1234.5, 1, "-1234.5"},
        {0.125, 2, "0.12"},     {2.5e15, 0, "2500T"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Tool::GetRewardFormat(c.reward, c.places), c.expected) << c.reward << " / " << c.places;
    }
    // Places from 0 to 15 are accepted. At 15 the number 1 still prints as "1", because trailing
    // zeros are not written.
    EXPECT_THROW(Tool::GetRewardFormat(1, -1), std::out_of_range);
    EXPECT_THROW(Tool::GetRewardFormat(1, 16), std::out_of_range);
    EXPECT_EQ(Tool::GetRewardFormat(1, 15), "1");
}

TEST(ToolTest, NumberFormatPadsBelowTen) {
    // The zero goes in front of whatever is below ten, whatever its sign or fraction, hence "0-3"
    // and "09.5".
    const std::pair<double, const char*> cases[] = {{7, "07"}, {12, "12"},  {10, "10"},
                                                    {0, "00"}, {-3, "0-3"}, {9.5, "09.5"}};
    for (auto [number, expected] : cases) {
        EXPECT_EQ(Tool::NumberFormat(number), expected);
    }
}

TEST(ToolTest, CheckEmailNeedsTheWholeTextToBeOneAddress) {
    // A space before or after the address is enough to refuse it. For the endings, seven letters
    // split into 5 + 2 and pass, while eleven split into 5 + 5 + 1 and fail.
    const std::pair<const char*, bool> cases[] = {
        {"a@b.com", true},
        {"user.name-1@mail.example.org", true},
        {"a@bcom", false},  // no dot after the at sign
        {"@b.com", false},
        {"a@b.c", false},
        {"x a@b.com", false},
        {"a@b.com ", false},
        {"", false},
        {"   ", false},
        {"\u540D@b.com", false},
        {"a.b_c-d@x-y.z1.com", true},
        {"a@@b.com", false},
        {"a@.com", false},
        {"a@b.cd-ef", false},
        {"a@b.c-dd", false},
        // The ending is taken in greedy pieces of 2 to 5: after five, a single one is left over
        // and the pattern's match stops short of the end.
        {"a@b.abcde", true},
        {"a@b.abcdef", false},
        {"a@b.abcdefg", true},
        {"a@b.abcdefghijk", false},
    };
    for (auto [text, expected] : cases) {
        EXPECT_EQ(Tool::CheckEmail(text), expected) << '"' << text << '"';
    }
    // Long texts are checked in full (a regex engine's recursion would run out of stack).
    EXPECT_TRUE(Tool::CheckEmail(std::string(100000, 'a') + "@b.com"));
    // The refusal of a long text has to work as well: with no dot after the at sign, the whole
    // length is read and the answer is false.
    EXPECT_FALSE(Tool::CheckEmail(std::string(100000, 'a') + "@b"));
}

TEST(ToolTest, CheckNickNameAllowsIdeographsLettersAndDigits) {
    // The trailing line feed is tried because in some regex engines "$" also matches just before a
    // final one. The last entry is a byte that is not valid UTF-8.
    const std::pair<const char*, bool> cases[] = {
        {"", false},       {"abc123", true}, {"\u73A9\u5BB6", true}, {"\u73A9\u5BB601", true},
        {"\u4E00", true},   // first of the range
        {"\u9FA5", true},   // last of the range
        {"\u9FA6", false},  // just past it
        {"\u3007", false}, {"a b", false},   {"a_b", false},         {"\u00E9", false},
        {"\uFF11", false},  // full-width digit
        {"abc\n", false},  {"\xFF", false},
    };
    for (auto [text, expected] : cases) {
        EXPECT_EQ(Tool::CheckNickName(text), expected) << '"' << text << '"';
    }
}

TEST(ToolTest, GetStringSplitDropsEmptyPieces) {
    using Pieces = std::vector<std::string>;
    // The second argument is a set of separator characters, not one separator string: a comma or a
    // semicolon splits on its own.
    EXPECT_EQ(Tool::GetStringSplit("a,b;;c", U",;"), (Pieces{"a", "b", "c"}));
    EXPECT_EQ(Tool::GetStringSplit(",,", U","), Pieces{});
    EXPECT_EQ(Tool::GetStringSplit("", U","), Pieces{});
    // With no separators the whole text comes back as one piece.
    EXPECT_EQ(Tool::GetStringSplit("abc", U""), Pieces{"abc"});
    // The separator takes several bytes in UTF-8 and must be matched as one character, without
    // cutting its neighbours apart.
    EXPECT_EQ(Tool::GetStringSplit("\u73A9\u3001\u5BB6", U"\u3001"), (Pieces{"\u73A9", "\u5BB6"}));
}

TEST(ToolTest, GetPathPointMatchesOverCodePoints) {
    using Pieces = std::vector<std::string>;
    EXPECT_EQ(Tool::GetPathPoint("a1b22", "\\d+"), (Pieces{"1", "22"}));
    EXPECT_EQ(Tool::GetPathPoint("x\u0663\u0664y", "\\d+"), Pieces{"\u0663\u0664"});
    EXPECT_EQ(Tool::GetPathPoint("\u00E9.", "."), (Pieces{"\u00E9", "."}));
    // No match gives nullopt, not an empty list, so callers must test the optional before they use
    // the pieces.
    EXPECT_EQ(Tool::GetPathPoint("abc", "\\d"), std::nullopt);
    // "a*" could match the empty text, so this shows that a blank input gives nullopt whatever the
    // pattern could match.
    EXPECT_EQ(Tool::GetPathPoint("", "a*"), std::nullopt);
    EXPECT_EQ(Tool::GetPathPoint(" \t\n", "\\s"), std::nullopt);
    EXPECT_EQ(Tool::GetPathPoint("\u3000", "."), std::nullopt);  // ideographic space is blank too
    EXPECT_THROW(Tool::GetPathPoint("abc", "(a"), std::invalid_argument);

    // Up to 1000 characters are matched; a longer text is refused before the engine could run
    // out of stack on it.
    const std::string longest(1000, '7');
    // The piece is the whole match, not the group, which would hold just the last digit.
    EXPECT_EQ(Tool::GetPathPoint(longest, "(\\d)+"), Pieces{longest});
    EXPECT_THROW(Tool::GetPathPoint(longest + "7", "\\d+"), std::length_error);
    // The limit counts characters, not bytes.
    std::string arabic;
    // Each of these digits takes two bytes in UTF-8, so the text has 1200 bytes but 600 characters
    // and stays under the limit.
    for (int i = 0; i < 600; ++i) {
        arabic += "\u0663";
    }
    EXPECT_EQ(Tool::GetPathPoint(arabic, "\\d+"), Pieces{arabic});
}

// Runs a test body under a given time zone and restores the previous one.
class TimeZoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // The value is copied because a later setenv may invalidate the pointer from getenv. The
        // optional keeps an unset variable apart from an empty one.
        saved_ = tz ? std::optional<std::string>(tz) : std::nullopt;
    }
    void TearDown() override {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            // An unset variable has to be removed again: setting it to an empty text would not
            // restore the same state.
            unsetenv("TZ");
        }
        // Makes the C library read TZ again; otherwise it could go on using the test's zone.
        tzset();
    }
    // Changes the zone of the whole process, so it must run before the conversions that depend on
    // it.
    static void Use(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(TimeZoneTest, ConvertLongToDateTimeUsesTheEpochsZoneOffset) {
    Use("UTC0");
    EXPECT_EQ(Tool::ConvertLongToDateTime(0), "1970-01-01 00:00:00");
    EXPECT_EQ(Tool::ConvertLongToDateTime(1700000000), "2023-11-14 22:13:20");
    EXPECT_EQ(Tool::ConvertLongToDateTime(-1), "1969-12-31 23:59:59");
    // POSIX zone texts count hours west of Greenwich, so -8 means eight hours ahead.
    Use("CST-8");  // UTC+8
    EXPECT_EQ(Tool::ConvertLongToDateTime(0), "1970-01-01 08:00:00");
    EXPECT_EQ(Tool::ConvertLongToDateTime(1700000000), "2023-11-15 06:13:20");
    // A zone with daylight saving: the offset in force at the epoch (-5 h) applies all year.
    Use("EST5EDT,M3.2.0,M11.1.0");
    // The stamp is 09:46:40 in UTC, and five hours less is 04:46:40. With the summer offset of
    // July it would read 05:46:40.
    EXPECT_EQ(Tool::ConvertLongToDateTime(1720000000), "2024-07-03 04:46:40");
}

TEST_F(TimeZoneTest, ConvertLongToDateTimeRefusesStampsOutsideTheCalendar) {
    Use("UTC0");
    // Both limits are inclusive: the last second of year 9999 and the first of year 1 still
    // convert, and one second past the upper end throws.
    EXPECT_EQ(Tool::ConvertLongToDateTime(253402300799), "9999-12-31 23:59:59");
    EXPECT_EQ(Tool::ConvertLongToDateTime(-62135596800), "0001-01-01 00:00:00");
    EXPECT_THROW(Tool::ConvertLongToDateTime(253402300800), std::out_of_range);
    EXPECT_THROW(Tool::ConvertLongToDateTime(std::numeric_limits<std::int64_t>::max()), std::out_of_range);
    EXPECT_THROW(Tool::ConvertLongToDateTime(std::numeric_limits<std::int64_t>::min()), std::out_of_range);
}

TEST_F(TimeZoneTest, GetDaysDifferenceComparesDaysOfTheMonth) {
    Use("UTC0");
    // The result is the second day number minus the first, 1 - 31 = -30, although the stamps are
    // just one day apart. Callers can't use it as elapsed days across a month's end.
    EXPECT_EQ(Tool::GetDaysDifference(1706702400, 1706788800), -30);  // 31 January -> 1 February
    EXPECT_EQ(Tool::GetDaysDifference(1706702400, 1706702400 + 3600), 0);
    EXPECT_EQ(Tool::GetDaysDifference(1704067200, 1704067200 + 9 * 86400), 9);
}

TEST_F(TimeZoneTest, IsTodayAndIsToMonthReadTheDashedForm) {
    Use("UTC0");
    const std::string now = Tool::ConvertLongToDateTime(Tool::GetDateTimeNow());  // "yyyy-MM-dd HH:mm:ss"
    std::string dashed = now;
    // Index 10 is the space between date and time. IsToday and IsToMonth expect a dash there and
    // throw on the space, so the output of ConvertLongToDateTime can't be passed on unchanged.
    dashed[10] = '-';
    EXPECT_TRUE(Tool::IsToday(dashed));
    EXPECT_TRUE(Tool::IsToMonth(dashed));
    // Swaps the day for 01 or 02, which exist in every month, so the text stays a valid date of
    // the same month.
    std::string otherDay =
        dashed.substr(0, 8) + (dashed.substr(8, 2) == "01" ? "02" : "01") + dashed.substr(10);
    EXPECT_FALSE(Tool::IsToday(otherDay));
    EXPECT_TRUE(Tool::IsToMonth(otherDay));
    EXPECT_FALSE(Tool::IsToday("2000-01-01-00:00:00"));
    EXPECT_FALSE(Tool::IsToMonth("2000-01-01-00:00:00"));
    // An empty text counts as "no date" and answers false; it does not throw as malformed texts
    // do.
    EXPECT_FALSE(Tool::IsToday(""));
    EXPECT_FALSE(Tool::IsToMonth(""));

    // The entries break different rules: month or day out of range, a missing leading zero, a
    // space for the dash, hour 24, minute 60, year 0, a trailing character, no date at all, and
    // digits that are not ASCII.
    const char* malformed[] = {
        "2024-13-01-00:00:00", "2024-02-30-00:00:00",
        "2024-1-01-00:00:00",  "2024-01-01 00:00:00",
        "2024-01-01-24:00:00", "2024-01-01-00:60:00",
        "0000-01-01-00:00:00", "2024-01-01-00:00:00Z",
        "yesterday",           "\u0662\u0660\u0662\u0664-01-01-00:00:00",
    };
    for (const char* text : malformed) {
        EXPECT_THROW(Tool::IsToday(text), std::invalid_argument) << text;
        EXPECT_THROW(Tool::IsToMonth(text), std::invalid_argument) << text;
    }
}

TEST(ToolTest, GetDateTimeNowIsUnixSeconds) {
    const auto before =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::int64_t now = Tool::GetDateTimeNow();
    EXPECT_GE(now, before);
    // One second of slack, because the clock may tick over between the two readings.
    EXPECT_LE(now, before + 1);
}

TEST(ToolTest, GetIntersectionTellsCrossingOutsideAndParallel) {
    struct Case {
        Vector3 a, b, c, d;
        int result;
        Vector3 written;
    };
    // A start value that no crossing here produces, so a write shows. Its z of 5 must survive even
    // when x and y are written.
    const Vector3 untouched{-7, -7, 5};
    // The result is 1 for a crossing within both segments, -1 when just the extended lines meet,
    // and 0 when there is no single crossing. The point is written for -1 too: in the second case
    // the lines meet at (1, 1), which is the end of AB but not on CD. Callers must check the
    // result before they use the point.
    const Case cases[] = {
        {{0, 0}, {2, 2}, {0, 2}, {2, 0}, 1, {1, 1, 5}},
        {{0, 0}, {1, 1}, {2, 0}, {3, -1}, -1, {1, 1, 5}},  // the lines cross outside the segments
        {{0, 0}, {1, 1}, {1, 1}, {2, 0}, 1, {1, 1, 5}},    // touching at an end point
        {{0, 0}, {1, 0}, {0, 1}, {1, 1}, 0, untouched},    // parallel
        {{1, 1}, {1, 1}, {0, 2}, {2, 0}, 0, untouched},    // AB is a point
        {{0, 0}, {2, 2}, {1, 1}, {1, 1}, 0, untouched},    // CD is a point
        {{0, 0}, {2, 0}, {1, -1}, {1, 1}, 1, {1, 0, 5}},
    };
    for (const Case& c : cases) {
        Vector3 at = untouched;
        EXPECT_EQ(Tool::GetIntersection(c.a, c.b, c.c, c.d, at), c.result);
        EXPECT_EQ(at, c.written);
    }
}

TEST(ToolTest, PolygonTests) {
    const std::vector<Vector3> square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    const std::vector<Vector3> shifted{{1, 1}, {3, 1}, {3, 3}, {1, 3}};
    const std::vector<Vector3> far{{5, 5}, {6, 5}, {6, 6}, {5, 6}};
    const std::vector<Vector3> inner{{0.5f, 0.5f}, {1, 0.5f}, {1, 1}, {0.5f, 1}};
    EXPECT_TRUE(Tool::GetRectLineIntersect(square, shifted));
    EXPECT_FALSE(Tool::GetRectLineIntersect(square, far));
    EXPECT_FALSE(Tool::GetRectLineIntersect(square, inner));  // inside, but no edges cross
    EXPECT_FALSE(Tool::GetRectLineIntersect({}, square));

    // The border is half open: the bottom edge counts as inside and the top edge does not.
    const std::pair<Vector3, bool> points[] = {
        {{1, 1}, true},
        {{3, 1}, false},
        {{1, 0}, true} /* bottom edge */,
        {{1, 2}, false} /* top edge */,
        {{-0.1f, 1}, false},
    };
    for (auto [p, inside] : points) {
        EXPECT_EQ(Tool::IsPointInPolygon(p, square), inside) << p.x << "," << p.y;
    }
    EXPECT_FALSE(Tool::IsPointInPolygon({0, 0}, {}));
    // A U shape: the notch is outside.
    const std::vector<Vector3> u{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    // At height 2 the arms cover x from 0 to 1 and from 2 to 3. The point lies between them, so a
    // test of the bounding box alone would wrongly accept it.
    EXPECT_FALSE(Tool::IsPointInPolygon({1.5f, 2}, u));
    EXPECT_TRUE(Tool::IsPointInPolygon({0.5f, 2}, u));
}

TEST(ToolTest, RandomSortListIsAPermutationAndLeavesTheInputAlone) {
    EXPECT_TRUE(Tool::RandomSortList(std::vector<int>{}).empty());
    EXPECT_EQ(Tool::RandomSortList(std::vector<std::string>{"only"}), std::vector<std::string>{"only"});

    std::vector<int> input;
    for (int i = 0; i < 100; ++i) {
        input.push_back(i);
    }
    const std::vector<int> copy = input;
    std::vector<int> shuffled = Tool::RandomSortList(input);
    EXPECT_EQ(input, copy);
    std::sort(shuffled.begin(), shuffled.end());
    // The input was built in ascending order, so sorting the shuffled list must give it back
    // exactly; a lost or doubled element would show.
    EXPECT_EQ(shuffled, input);

    // Every order of three elements turns up.
    std::set<std::vector<int>> orders;
    // Three elements have 3! = 6 orders, and the loop ends once all have been seen. If they are
    // equally likely, missing one in 600 draws is practically impossible.
    for (int i = 0; i < 600 && orders.size() < 6; ++i) {
        orders.insert(Tool::RandomSortList(std::vector<int>{1, 2, 3}));
    }
    EXPECT_EQ(orders.size(), 6u);
}

}  // namespace
