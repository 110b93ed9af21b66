#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/EventValue.h"
#include "sdk/Order.h"
#include "sdk/OrderNumber.h"
#include "sdk/QovSDKInfo.h"
#include "sdk/UserData.h"
#include "sdk/VerumoApp.h"

namespace {

using namespace VerumoSDK;

TEST(RecordsTest, OrderJsonHasTheFiveMembersInOrder) {
    EXPECT_EQ(Order{}.ToJson(),
              R"({"productId":"","devOrderCode":"","serverName":"","user":"","devParams":""})");
    // The quotes and the line break must come out escaped, while the Chinese character stays as it
    // is.
    Order o{"com.and.dunmarrow.iap1", "6384", "s1", "Ann \"A\" 李", "x\ny"};
    EXPECT_EQ(
        o.ToJson(),
        R"({"productId":"com.and.dunmarrow.iap1","devOrderCode":"6384","serverName":"s1","user":"Ann \"A\" 李","devParams":"x\ny"})");
    // Broken UTF-8 in a user name still gives a valid order.
    Order broken;
    // The byte FF cannot occur in UTF-8; it is replaced by U+FFFD, the bytes EF BF BD.
    broken.user = "a\xff";
    EXPECT_EQ(broken.ToJson(),
              "{\"productId\":\"\",\"devOrderCode\":\"\",\"serverName\":\"\",\"user\":\"a\xEF\xBF\xBD\","
              "\"devParams\":\"\"}");
}

TEST(RecordsTest, ProductIdJsonKeepsDistinctIdsInFirstSeenOrder) {
    EXPECT_EQ(VerumoApp::ProductIdJson({"a", "b", "a"}), R"({"a":"a","b":"b"})");
    EXPECT_EQ(VerumoApp::ProductIdJson({"z", "a"}), R"({"z":"z","a":"a"})");
    EXPECT_EQ(VerumoApp::ProductIdJson({}), "{}");
    // Ids with broken bytes are sent made valid, and those that then read alike count once.
    EXPECT_EQ(VerumoApp::ProductIdJson({"p\xff", "p\xfe", "q"}),
              "{\"p\xEF\xBF\xBD\":\"p\xEF\xBF\xBD\",\"q\":\"q\"}");
}

TEST(RecordsTest, NetworksAreNormalisedAndOfferwallNetworksRecognised) {
    struct Case {
        const char* raw;
        const char* normalised;
        bool offerwall;
    };
    // Names are put in lower case, lose their spaces and every "_int", and some are then renamed:
    // "Sponsor Pay_int" becomes "sponsorpay" and ends as "fyber". The offerwall check takes the
    // normalised name.
    const std::vector<Case> cases = {
        {" TapJoy_INT ", "tapjoy", true},
        {"Organic", "organic", false},
        {"skyflag_int", "skyfall", true},  // not skyflag_skyfall
        {"skyflag_skyfall", "skyflag_skyfall", true},
        {"SMAAD_INT", "gmo", true},
        {"Sponsor Pay_int", "fyber", true},
        {"Google Ads", "googleads", false},
        {"tapjoy_int tapjoy_int", "tapjoytapjoy", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        std::string n = VerumoApp::NormaliseNetwork(c.raw);
        EXPECT_EQ(n, c.normalised);
        EXPECT_EQ(VerumoApp::IsOfferwallNetwork(n), c.offerwall);
    }
}

TEST(RecordsTest, LevelTextsJoinWithBars) {
    EXPECT_EQ(VerumoApp::LevelText("7", 0, 1), "7|0|1");
    EXPECT_EQ(VerumoApp::LevelText("12", 3), "12|3");
    EXPECT_EQ(VerumoApp::LevelText("12", -1), "12|-1");
    EXPECT_STREQ(EventValueName(EventValue::FAIL), "FAIL");
}

TEST(RecordsTest, OrderNumbersAreLocalTicksFollowedByATail) {
    using namespace std::chrono;
    // 2000-01-01 00:00 UTC; a local clock two hours ahead reads 02:00.
    sys_seconds y2k = sys_days{year{2000} / January / 1};
    EXPECT_EQ(OrderNumber::LocalTicks(y2k, seconds(0)), 630822816000000000LL);
    EXPECT_EQ(OrderNumber::LocalTicks(y2k, hours(2)), 630822816000000000LL + 2LL * 3600 * 10000000);
    // A tick is 100 ns, so 1234567 ns add 12345 ticks and the rest is cut off.
    EXPECT_EQ(OrderNumber::LocalTicks(y2k + nanoseconds(1234567), seconds(0)), 630822816000012345LL);
    // The tail is appended without padding, so 0 adds one digit and 9998 adds four.
    EXPECT_EQ(OrderNumber::Format(630822816000000000LL, 0), "6308228160000000000");
    EXPECT_EQ(OrderNumber::Format(630822816000000000LL, 42), "63082281600000000042");
    EXPECT_EQ(OrderNumber::Format(630822816000000000LL, 9998), "6308228160000000009998");

    auto now = system_clock::now();
    std::int64_t ticks = OrderNumber::LocalTicks(now, OrderNumber::UtcOffset(now));
    std::string no = VerumoApp::GenerateOrderNo();
    size_t tickDigits = std::to_string(ticks).size();
    ASSERT_GE(no.size(), tickDigits + 1);  // a tail of one to four digits
    ASSERT_LE(no.size(), tickDigits + 4);
    ASSERT_EQ(no.find_first_not_of("0123456789"), std::string::npos);
    // The tail has no separator; the tick part is cut off by the digit count of a tick value taken
    // just before.
    std::int64_t made = std::stoll(no.substr(0, tickDigits));
    // The two clock readings differ slightly, so up to a minute is allowed.
    EXPECT_LT(std::llabs(made - ticks), 60LL * 10000000);  // the local time of the call
}

TEST(RecordsTest, RecordsStartEmpty) {
    // These fields are static and would otherwise show what an earlier test left.
    QovSDKInfo::Reset();
    EXPECT_EQ(QovSDKInfo::network, "organic");
    EXPECT_TRUE(QovSDKInfo::isZrl);
    EXPECT_FALSE(QovSDKInfo::isJFC);
    EXPECT_EQ(QovSDKInfo::adid, "");
    UserData u;
    EXPECT_EQ(u.icon, 0);
    EXPECT_EQ(u.uid, "");
}

}  // namespace
