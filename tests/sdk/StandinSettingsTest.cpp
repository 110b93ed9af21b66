#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "SdkTestSupport.h"
#include "sdk/standin/StandinSettings.h"

namespace {

using standin::StandinSettings;

TEST(StandinSettingsTest, TheShippedSettingsFileIsValid) {
    std::ifstream in(std::string(TEST_ASSETS_DIR) + "/Settings/SdkStandin.json");
    // The extra parentheses around the first iterator keep this line from being parsed as the
    // declaration of a function named text.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto s = StandinSettings::FromJson(text);
    ASSERT_TRUE(s.ok()) << s.error();
    EXPECT_EQ(s.value().products.count("com.and.dunmarrow.iap1"), 1u);
}

TEST(StandinSettingsTest, ValuesAreReadAndMissingKeysKeepTheirDefaults) {
    auto s = StandinSettings::FromJson(R"({
        "answerDelayMs": 0,
        "init": {"network": null, "isOrganic": false},
        "ads": {"rewardOutcome": "close", "rewardRevenue": null},
        "purchase": {"outcome": "cancelled", "owned": ["a"], "products": {"p": {"priceLocale": "1 €", "price": "1"}}},
        "login": {"outcome": "fail"},
        "offerwall": {"credits": [1, 2]},
        "failingMethods": ["Pay"]
    })");
    ASSERT_TRUE(s.ok()) << s.error();
    const StandinSettings& v = s.value();
    EXPECT_EQ(v.answerDelayMs, 0);
    // answerThreads is absent from the text above, so its default of 2 must come through. A null
    // is not the same as an absent key: network and rewardRevenue were given as null and must end
    // up without a value.
    EXPECT_EQ(v.answerThreads, 2);
    EXPECT_FALSE(v.network.has_value());
    EXPECT_FALSE(v.isOrganic);
    EXPECT_EQ(v.adid, StandinSettings{}.adid);
    EXPECT_EQ(v.rewardOutcome, StandinSettings::RewardOutcome::Close);
    EXPECT_FALSE(v.rewardRevenue.has_value());
    EXPECT_EQ(v.payOutcome, StandinSettings::PayOutcome::Cancelled);
    EXPECT_EQ(v.owned.count("a"), 1u);
    EXPECT_EQ(v.products.at("p").priceLocale, "1 €");
    EXPECT_EQ(v.loginOutcome, StandinSettings::LoginOutcome::Fail);
    EXPECT_EQ(v.offerwallCredits, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(v.failingMethods.count("Pay"), 1u);
}

TEST(StandinSettingsTest, BadSettingsNameTheKey) {
    struct Case {
        const char* json;
        const char* error;  // part of the error text
    };
    // 3000000000 is above the 32-bit maximum of 2147483647, and 18446744073709551615 is the
    // largest unsigned 64-bit number, which would become -1 if it were narrowed unchecked. Nested
    // keys are reported by their full dotted path, including the product id in
    // purchase.products.p.price.
    const std::vector<Case> cases = {
        {"{", "not valid JSON"},
        {"[]", "one JSON object"},
        {R"({"answerDelayMs": "fast"})", "\"answerDelayMs\" must be a 32-bit whole number"},
        {R"({"answerDelayMs": -1})", "\"answerDelayMs\" must not be negative"},
        {R"({"answerThreads": 0})", "\"answerThreads\" must be from 1 to 16"},
        {R"({"init": 3})", "\"init\" must be an object"},
        {R"({"init": {"isOrganic": "yes"}})", "\"init.isOrganic\" must be true or false"},
        {R"({"init": {"adid": 5}})", "\"init.adid\" must be a text or null"},
        {R"({"ads": {"rewardOutcome": "maybe"}})", "\"ads.rewardOutcome\" must be \"reward\" or \"close\""},
        {R"({"purchase": {"outcome": "free"}})",
         "\"purchase.outcome\" must be \"paid\", \"failed\" or \"cancelled\""},
        {R"({"purchase": {"failedCode": 3000000000}})",
         "\"purchase.failedCode\" must be a 32-bit whole number"},
        {R"({"purchase": {"failedCode": 18446744073709551615}})",
         "\"purchase.failedCode\" must be a 32-bit whole number"},
        {R"({"purchase": {"owned": [1]}})", "\"purchase.owned\" must be a list of texts"},
        {R"({"purchase": {"products": {"p": {"price": 1}}}})",
         "\"purchase.products.p.price\" must be a text"},
        {R"({"offerwall": {"credits": [1.5]}})",
         "\"offerwall.credits\" must be a list of 32-bit whole numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto s = StandinSettings::FromJson(c.json);
        ASSERT_FALSE(s.ok());
        EXPECT_NE(s.error().find(c.error), std::string::npos) << s.error();
    }
}

TEST(StandinSettingsTest, AMissingOrDamagedFileGivesTheDefaultsAndIsLeftAlone) {
    engine::Log::SetGameThread();
    sdktest::LogCapture log;
    std::string path = ::testing::TempDir() + "/sdk-standin-damaged.json";
    {
        // The inner scope closes the stream, so the whole text is on disk before Load opens the
        // file.
        std::ofstream out(path);
        out << R"({"answerDelayMs": 5, "login": {"outcome": 1}})";
    }
    // The delay of 5 is well formed, but the number given for login.outcome rejects the file as a
    // whole. Applying the good half would leave answerDelayMs at 5 instead of the default.
    StandinSettings s = StandinSettings::Load(path);
    EXPECT_EQ(s.answerDelayMs, StandinSettings{}.answerDelayMs);
    EXPECT_TRUE(log.Contains("\"login.outcome\" must be", engine::LogType::Error));
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, R"({"answerDelayMs": 5, "login": {"outcome": 1}})");
    std::remove(path.c_str());

    // The file was removed just above, so this second Load covers a path with nothing behind it.
    EXPECT_EQ(StandinSettings::Load(path).answerDelayMs, StandinSettings{}.answerDelayMs);
}

}  // namespace
