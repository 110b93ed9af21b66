/*
 * Exercises the process-wide VerumoSettings object from loading to change notification. The asset
 * is looked up under the current resource root on first use and the resulting object is then kept,
 * so a test has to reset the instance and the resource cache before another asset can take effect.
 * NullableInstance tells whether a usable asset exists, while Instance falls back to the defaults.
 * The static getters and setters work on that shared object, and most setters also run a shared
 * list of registered callbacks when a value changes.
 */
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/core/Resources.h"
#include "sdk/VerumoSettings.h"
#include "tests/engine/base/TempDir.h"
#include "tests/sdk/SdkTestSupport.h"

namespace {

using VerumoSDK::VerumoSettings;

// A resource root of its own, holding the given settings text (or no asset at all), and a fresh
// settings object and callback list around every test.
class VerumoSettingsTest : public ::testing::Test {
protected:
    // The instance, the callback list, the resource cache and the root are all static state, so
    // each is put back here. Otherwise the next test in this process would start with this one's
    // asset or callbacks.
    void TearDown() override {
        VerumoSettings::ResetInstance();
        VerumoSettings::ClearChangeCallbacks();
        engine::Resources::ClearCache();
        engine::Resources::SetRoot(TEST_ASSETS_DIR);
    }
    // Replaces whatever an earlier call left behind. The old instance and cached resources go
    // first, and the old file is removed so that an empty optional really means no asset. The
    // temporary stream closes at the end of its statement, so the text is complete before anything
    // loads it.
    void UseAsset(const std::optional<std::string>& text) {
        VerumoSettings::ResetInstance();
        engine::Resources::ClearCache();
        std::filesystem::create_directories(root_.File("Settings"));
        std::filesystem::remove(root_.File("Settings/VerumoSettings.json"));
        if (text) {
            std::ofstream(root_.File("Settings/VerumoSettings.json")) << *text;
        }
        engine::Resources::SetRoot(root_.path());
    }
    int Errors() const {
        int n = 0;
        for (const auto& e : log_.entries()) {
            n += e.type == engine::LogType::Error;
        }
        return n;
    }
    // A callback that counts its runs.
    static VerumoSettings::OnChangeCallback Counter(int& runs) {
        return std::make_shared<const std::function<void()>>([&runs] { ++runs; });
    }

    TempDir root_;
    sdktest::LogCapture log_;
};

TEST_F(VerumoSettingsTest, WithoutTheAssetTheDefaultsServeAndTheResourcesAreNotSearchedAgain) {
    UseAsset(std::nullopt);
    EXPECT_EQ(VerumoSettings::NullableInstance(), nullptr);
    VerumoSettings& settings = VerumoSettings::Instance();
    EXPECT_EQ(settings.网络模块默认超时秒数, 15);
    EXPECT_EQ(settings.andAdjustToken, "");
    EXPECT_EQ(settings.正式服地址, "http://sdkserver.verumo.example/");
    EXPECT_EQ(settings.开发服地址, "http://sdkserver-dev.verumo.example/");
    EXPECT_FALSE(settings.ggclientId.has_value());
    EXPECT_EQ(*settings.clientTokens, std::vector<std::string>{""});
    // The default is a list with one entry whose own list is empty, not an empty outer list. The
    // round-trip test relies on this when it calls front().
    ASSERT_EQ(settings.appLinkSchemes->size(), 1u);
    EXPECT_TRUE((*settings.appLinkSchemes)[0].Schemes()->empty());
    EXPECT_EQ(VerumoSettings::AppId(), "0");
    EXPECT_FALSE(VerumoSettings::IsValidAppId());
    EXPECT_EQ(VerumoSettings::ChannelUrl(), "/channel.html");
    // Taken after the first lookups, so the comparison below shows that the later calls log
    // nothing more.
    const int errors = Errors();
    // The asset appearing later changes nothing: the created object serves the whole process.
    std::ofstream(root_.File("Settings/VerumoSettings.json")) << R"({"andAdjustToken":"late"})";
    EXPECT_EQ(&VerumoSettings::Instance(), &settings);
    EXPECT_EQ(VerumoSettings::AndAdjustToken(), "");
    EXPECT_EQ(Errors(), errors);
}

TEST_F(VerumoSettingsTest, TheShippedAssetHoldsTheSaltTheAddressesAndTheTimeOut) {
    engine::Resources::ClearCache();
    VerumoSettings::ResetInstance();
    engine::Resources::SetRoot(TEST_ASSETS_DIR);
    ASSERT_NE(VerumoSettings::NullableInstance(), nullptr);
    const VerumoSettings& settings = VerumoSettings::Instance();
    EXPECT_EQ(settings.andAdjustToken.size(), 21u);
    for (char c : settings.andAdjustToken) {
        // Only printable ASCII without the space passes. Bytes of other characters fail too,
        // whether char is signed or not.
        EXPECT_TRUE(c > 0x20 && c < 0x7f);
    }
    EXPECT_EQ(settings.正式服地址, "http://sdkserver.verumo.example/");
    EXPECT_EQ(settings.开发服地址, "http://sdkserver-dev.verumo.example/");
    EXPECT_EQ(settings.网络模块默认超时秒数, 15);
    // Every field is spelled in the asset, under its own name.
    std::ifstream in(std::string(TEST_ASSETS_DIR) + "/Settings/VerumoSettings.json");
    const auto shipped = nlohmann::ordered_json::parse(in);
    // Comparing the whole document catches a missing or surplus key as well as a wrong value,
    // which the single checks above would not.
    EXPECT_EQ(settings.ToJson(), shipped);
}

TEST_F(VerumoSettingsTest, TheSeventyFiveFieldsHaveDistinctNamesAndSurviveTheRoundTrip) {
    const auto& fields = VerumoSettings::Fields();
    ASSERT_EQ(fields.size(), 75u);
    std::set<std::string> names;
    for (const auto& f : fields) {
        names.insert(f.name);
    }
    // A set drops duplicates, so 75 entries here mean that no two fields share a name. A shared
    // name would make one field overwrite the other in the JSON.
    EXPECT_EQ(names.size(), 75u);
    EXPECT_STREQ(fields.front().name, "selectedAndroidAppIndex");
    EXPECT_STREQ(fields.back().name, "网络模块默认超时秒数");

    VerumoSettings changed;
    changed.andBanner = "banner-1";
    changed.ggclientId = "g";
    // The spaces around 22 must survive the round trip: the stored list stays as written, and
    // trimming happens only when AppId reads an entry.
    changed.appIds = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"1", " 22 "});
    changed.appLinkSchemes->front().list->push_back("fb1");
    changed.网络模块默认超时秒数 = -3;
    // Dumping to text and parsing again sends the values, including the field name outside ASCII,
    // through real JSON text instead of handing over the in-memory tree.
    const auto back = VerumoSettings::FromJson(nlohmann::json::parse(changed.ToJson().dump()));
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_EQ(back.value().ToJson(), changed.ToJson());
}

TEST_F(VerumoSettingsTest, AnAssetWithAWrongTypedFieldCountsAsNoneWithOneError) {
    // Every asset holds a known salt, whole or where the damage is, and the salt must stay out of
    // the log; a damaged one's error names the file and the place.
    const std::string salt = "Sd4Kq9VwXe2MbT7rLc5Hn";
    // Has no closing brace, so that each case can append further fields or damage. The text is 41
    // characters long: 19 up to and including the quote that opens the value, 21 of value and the
    // closing quote.
    const std::string token = R"({"andAdjustToken":")" + salt + "\"";
    struct Case {
        std::string text;
        const char* place;  // of a text that is not JSON
    };
    const Case cases[] = {
        {token + R"(,"cookie":"yes"})", nullptr},
        {token + R"(,"网络模块默认超时秒数":"15"})", nullptr},
        {token + R"(,"网络模块默认超时秒数":4294967296})", nullptr},
        {R"({"andAdjustToken":7})", nullptr},
        {token + R"(,"appIds":[1]})", nullptr},
        {token + R"(,"appIds":"0"})", nullptr},
        {token + R"(,"appLinkSchemes":[{"list":"fb"}]})", nullptr},
        {token + R"(,"ggclientId":false})", nullptr},
        {"[\"" + salt + "\",2]", nullptr},
        {R"({"andAdjustToken": )", "line 1, column 20"},
        {token.substr(0, token.size() - 1), "line 1, column 41"},                  // cut off inside the salt
        {token.substr(0, token.size() - 1) + "\n\"}", "line 1, column 41"},       // a line break in it
        {"{\n" + token.substr(1) + ",\n\"cookie\": yes " + salt + "}", "line 3, column 11"},
    };
    for (const Case& c : cases) {
        UseAsset(c.text);
        const int before = Errors();
        // Has to come before the calls to Instance below, so that the count covers the failed load
        // alone and must rise by exactly one.
        EXPECT_EQ(VerumoSettings::NullableInstance(), nullptr) << c.text;
        EXPECT_EQ(Errors(), before + 1) << c.text;
        EXPECT_EQ(VerumoSettings::Instance().andAdjustToken, "") << c.text;
        EXPECT_EQ(VerumoSettings::Instance().网络模块默认超时秒数, 15) << c.text;
        for (const auto& e : log_.entries()) {
            // Looks for the first eight characters only, so an excerpt that cuts the value short
            // is caught as well. The log is never emptied between cases, so entries from earlier
            // ones are searched again.
            EXPECT_EQ(e.text.find(salt.substr(0, 8)), std::string::npos) << e.text;
        }
        if (c.place != nullptr) {
            // The load error must still be the newest entry after the two Instance calls, so
            // falling back to the defaults may not log anything after it.
            const std::string error = log_.entries().back().text;
            EXPECT_NE(error.find("Settings/VerumoSettings.json"), std::string::npos) << error;
            EXPECT_NE(error.find(c.place), std::string::npos) << error;
        }
    }
    // Unknown keys and null texts are fine.
    UseAsset(R"({"unknown":1,"ggclientId":null,"andAdjustToken":"salt"})");
    ASSERT_NE(VerumoSettings::NullableInstance(), nullptr);
    EXPECT_EQ(VerumoSettings::AndAdjustToken(), "salt");
}

TEST_F(VerumoSettingsTest, SettersCallTheCallbacksOnlyOnARealChange) {
    UseAsset("{}");
    int runs = 0;
    // The asset is an empty object, so each setter below starts from the field's default: Cookie
    // is true, the token is empty and the Google client id is not set.
    VerumoSettings::RegisterChangeEventCallback(Counter(runs));
    VerumoSettings::SetCookie(true);  // its current value
    EXPECT_EQ(runs, 0);
    VerumoSettings::SetCookie(false);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(VerumoSettings::Cookie());
    VerumoSettings::SetAndAdjustToken("");
    EXPECT_EQ(runs, 1);
    VerumoSettings::SetAndAdjustToken("x");
    EXPECT_EQ(runs, 2);
    VerumoSettings::SetGoogleClientId(std::nullopt);
    EXPECT_EQ(runs, 2);
    VerumoSettings::SetGoogleClientId(std::string());  // an empty text is not "not set"
    EXPECT_EQ(runs, 3);

    // Lists count by identity: the same object is no change, an equal copy is one.
    const auto ids = VerumoSettings::AppIds();
    VerumoSettings::SetAppIds(ids);
    EXPECT_EQ(runs, 3);
    // Copies the contents into a new list object. The texts are equal, but the pointer differs,
    // and the pointer is what the setter compares.
    VerumoSettings::SetAppIds(std::make_shared<std::vector<std::string>>(*ids));
    EXPECT_EQ(runs, 4);
    EXPECT_NE(VerumoSettings::AppIds(), ids);
}

TEST_F(VerumoSettingsTest, SixSettersStoreWithoutCallingTheCallbacks) {
    UseAsset("{}");
    int runs = 0;
    VerumoSettings::RegisterChangeEventCallback(Counter(runs));
    // Pairs each setter with its getter through plain function pointers, so one loop can check
    // that the value is stored even though no callback runs.
    struct Case {
        void (*set)(std::string);
        std::string (*get)();
    };
    const Case cases[] = {
        {&VerumoSettings::SetAndEventAdvToken, &VerumoSettings::AndEventAdvToken},
        {&VerumoSettings::SetAndEventActiveToken, &VerumoSettings::AndEventActiveToken},
        {&VerumoSettings::SetAndAppkey, &VerumoSettings::AndAppkey},
        {&VerumoSettings::SetAndRewordVideo, &VerumoSettings::AndRewordVideo},
        {&VerumoSettings::SetAndIntersVideo, &VerumoSettings::AndIntersVideo},
        {&VerumoSettings::SetAndBanner, &VerumoSettings::AndBanner},
    };
    for (const auto& c : cases) {
        c.set("new value");
        EXPECT_EQ(c.get(), "new value");
    }
    EXPECT_EQ(runs, 0);
    // Their iOS counterparts do call them.
    VerumoSettings::SetIOSBanner("new value");
    // Also proves that the callback was registered all along, so the zero above can't come from a
    // counter that was never connected.
    EXPECT_EQ(runs, 1);
}

TEST_F(VerumoSettingsTest, ACallbackRegisteredTwiceRunsTwiceAndUnregisteringTakesOneOut) {
    UseAsset("{}");
    int runs = 0;
    int otherRuns = 0;
    const auto callback = Counter(runs);
    VerumoSettings::RegisterChangeEventCallback(callback);
    VerumoSettings::RegisterChangeEventCallback(Counter(otherRuns));
    VerumoSettings::RegisterChangeEventCallback(callback);
    // Xfbml starts as false, so this is a real change and runs all three registrations: two for
    // callback and one for the other counter.
    VerumoSettings::SetXfbml(true);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(otherRuns, 1);
    VerumoSettings::UnregisterChangeEventCallback(callback);
    EXPECT_EQ(VerumoSettings::ChangeCallbackCount(), 2u);
    VerumoSettings::SetXfbml(false);
    // One registration of callback is left, so the count goes from 2 to 3 and not to 4.
    EXPECT_EQ(runs, 3);
    // An equal but different callback object is not registered: nothing is removed.
    VerumoSettings::UnregisterChangeEventCallback(Counter(runs));
    EXPECT_EQ(VerumoSettings::ChangeCallbackCount(), 2u);
}

TEST_F(VerumoSettingsTest, AppIdAndClientTokenFollowTheAndroidIndex) {
    struct Case {
        const char* asset;
        const char* appId;
        const char* clientToken;
        bool valid;
    };
    // Both values are picked with selectedAndroidAppIndex and trimmed. In the third case, index 1
    // gives 77 and b. An id counts as valid only if it is neither empty nor 0, so the default
    // list, a list of blanks, a null list and an index outside the list all end up invalid.
    const Case cases[] = {
        {R"({})", "0", "", false},
        {R"({"appIds":["  123456 \t"],"clientTokens":[" tok "]})", "123456", "tok", true},
        {R"({"appIds":["0","77"],"clientTokens":["a","b"],"selectedAndroidAppIndex":1})", "77", "b", true},
        // The iOS index plays no part.
        {R"({"appIds":["0","77"],"selectedIOSAppIndex":1})", "0", "", false},
        // An index outside the lists gives nothing rather than failing.
        {R"({"appIds":["5"],"clientTokens":["t"],"selectedAndroidAppIndex":3})", "", "", false},
        {R"({"appIds":["5"],"selectedAndroidAppIndex":-1})", "", "", false},
        {R"({"appIds":null,"clientTokens":null})", "", "", false},
        {R"({"appIds":["   "]})", "", "", false},
    };
    for (const auto& c : cases) {
        // Resets the instance as well as the file, so each case is loaded afresh and no index or
        // list carries over from the case before.
        UseAsset(c.asset);
        EXPECT_EQ(VerumoSettings::AppId(), c.appId) << c.asset;
        EXPECT_EQ(VerumoSettings::ClientToken(), c.clientToken) << c.asset;
        EXPECT_EQ(VerumoSettings::IsValidAppId(), c.valid) << c.asset;
    }
}

}  // namespace
