// The server time and its day, week and month ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "net/Network.h"
#include "net/protocol/ErrorCode.h"
#include "tests/net/support/SessionFixture.h"

namespace VerumoFW {
namespace {

using nettest::Answer;

const std::string kDate = "/api/date.php";

class ServerTimeTest : public nettest::SessionFixture {
protected:
    static void SetUpTestSuite() { StartWithoutTimeWindow(); }  // the clock is set to 2026
    Network& n = Network::instance();

    Answer Ask() {
        Answer out;
        n.GetServerTime(Into(out));
        Await(out);
        return out;
    }
};

TEST_F(ServerTimeTest, FlagsFollowTheStoredEnds) {
    struct Step {
        std::string reply;
        bool day, week;
        int month;  // -1: no isMonthReset key
        std::int64_t dayEndLast;
    };
    const Step steps[] = {
        {R"({"systime":1000,"dend":86400,"wend":604800,"mend":2000000})", true, true, 1, 0},
        {R"({"systime":2000,"dend":86400,"wend":604800,"mend":2000000})", false, false, 0, 0},
        {R"({"systime":90000,"dend":172800,"wend":604800})", true, false, -1, 86400},
        // An end earlier than the stored one counts as a reset as well.
        {R"({"systime":3,"dend":86400,"wend":604800,"mend":1})", true, false, 1, 0},
    };
    for (const Step& s : steps) {
        server_->Reply(kDate, s.reply);
        const Answer out = Ask();
        ASSERT_TRUE(out.ok) << s.reply;
        EXPECT_EQ((*out.reply)["isDayReset"], s.day) << s.reply;
        EXPECT_EQ((*out.reply)["isWeekReset"], s.week) << s.reply;
        if (s.month < 0) {
            EXPECT_FALSE(out.reply->contains("isMonthReset")) << s.reply;
        } else {
            EXPECT_EQ((*out.reply)["isMonthReset"], s.month == 1) << s.reply;
        }
        EXPECT_EQ(n.day_end_last, s.dayEndLast) << s.reply;
        // The host's clock runs on by the frames' time after the answer.
        const std::int64_t systime = Json::parse(s.reply)["systime"].get<std::int64_t>();
        EXPECT_GE(n.cursertime, systime);
        EXPECT_LE(n.cursertime, systime + 3);
    }
    EXPECT_EQ(n.month_end, 1);
    EXPECT_EQ(n.week_end_last, 0);
}

TEST_F(ServerTimeTest, IncompleteRepliesFailAndChangeNothing) {
    for (const char* reply : {R"({"dend":1,"wend":2})", R"({"systime":5,"wend":2})", R"({"systime":5,"dend":1})",
                              R"({"systime":5,"dend":1,"wend":2,"mend":"x"})"}) {
        server_->Reply(kDate, reply);
        const Answer out = Ask();
        EXPECT_FALSE(out.ok) << reply;
        EXPECT_EQ(out.ErrorCode(), ErrorCode::Fail) << reply;
        EXPECT_EQ(n.day_end, 0) << reply;
        EXPECT_EQ(n.week_end, 0) << reply;
        EXPECT_LT(n.cursertime, 5) << reply;
    }
}

// A time the game cannot show (outside the years 1 to 9999) fails like a missing one, so the
// previous ends a day and a week before never overflow; the calendar's own ends pass.
TEST_F(ServerTimeTest, TimesOutsideTheCalendarFailAndChangeNothing) {
    const std::string max = std::to_string(INT64_MAX);
    const std::string min = std::to_string(INT64_MIN);
    struct Case {
        std::string reply;
        bool ok;
    };
    const Case cases[] = {
        {R"({"systime":)" + max + R"(,"dend":1,"wend":2})", false},
        {R"({"systime":)" + min + R"(,"dend":1,"wend":2})", false},
        {R"({"systime":5,"dend":)" + min + R"(,"wend":2})", false},
        {R"({"systime":5,"dend":1,"wend":)" + min + "}", false},
        {R"({"systime":5,"dend":1,"wend":)" + max + "}", false},
        {R"({"systime":5,"dend":1,"wend":2,"mend":)" + max + "}", false},
        {R"({"systime":253402300800,"dend":1,"wend":2})", false},  // 10000-01-01
        {R"({"systime":5,"dend":-62135596801,"wend":2})", false},
        {R"({"systime":5,"dend":-62135596800,"wend":253402300799,"mend":253402300799})", true},
    };
    for (const Case& c : cases) {
        n.cursertime = n.day_end = n.day_end_last = n.week_end = n.week_end_last = n.month_end = 0;
        server_->Reply(kDate, c.reply);
        const Answer out = Ask();
        EXPECT_EQ(out.ok, c.ok) << c.reply;
        if (!c.ok) {
            EXPECT_EQ(out.ErrorCode(), ErrorCode::Fail) << c.reply;
            EXPECT_EQ(n.day_end_last, 0) << c.reply;
            EXPECT_EQ(n.week_end_last, 0) << c.reply;
            EXPECT_EQ(n.month_end, 0) << c.reply;
            EXPECT_LT(n.cursertime, 5) << c.reply;
        }
    }
    EXPECT_EQ(n.day_end_last, -62135596800 - 86400);
    EXPECT_EQ(n.week_end_last, 253402300799 - 604800);
}

TEST_F(ServerTimeTest, StandinClockGivesUtcPeriodEnds) {
    // Wednesday 2026-03-04 12:00:00 UTC.
    server_->Control("clock", "systime=1772625600");
    const Answer out = Ask();
    ASSERT_TRUE(out.ok);
    EXPECT_EQ((*out.reply)["systime"], 1772625600);
    EXPECT_EQ((*out.reply)["dend"], 1772668800);   // Thursday 00:00
    EXPECT_EQ((*out.reply)["wend"], 1773014400);   // Monday 2026-03-09 00:00
    EXPECT_EQ((*out.reply)["mend"], 1775001600);   // 2026-04-01 00:00
    // The query follows the question mark directly.
    const Json sent = server_->Requests(kDate);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0]["url"].get<std::string>().find("/api/date.php?&"), std::string::npos);
    EXPECT_EQ(sent[0]["signOk"], true);
}

}  // namespace
}  // namespace VerumoFW
