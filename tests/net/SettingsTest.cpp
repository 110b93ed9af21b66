#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "net/protocol/QovFWSettings.h"

namespace VerumoFW {
namespace {

TEST(QovFWSettings, DefaultsWithoutAnAsset) {
    const QovFWSettings s;
    EXPECT_EQ(s.网络模块默认超时秒数, 8);
    EXPECT_EQ(s.正式服服务器名称, "qov");
    EXPECT_EQ(s.正式服服务器域名, "verumo.example");
    // Secrets live only in the asset.
    EXPECT_TRUE(s.Key.empty());
    EXPECT_TRUE(s.ObjectFileKey.empty());
    EXPECT_EQ(s.TimeOffset, 0);
}

TEST(QovFWSettings, TheGameAssetHoldsTheSharedValues) {
    const auto s = QovFWSettings::LoadFile(std::string(TEST_ASSETS_DIR) + "/Settings/QovFWSettings.json");
    ASSERT_TRUE(s.ok()) << s.error();
    const auto& v = s.value();
    EXPECT_EQ(v.Key.size(), 21u);
    for (char c : v.Key) {
        EXPECT_TRUE(c > 0x20 && c < 0x7F);
    }
    // The object files' key is both AES-128 key and IV: 16 printable ASCII characters.
    EXPECT_EQ(v.ObjectFileKey.size(), 16u);
    for (char c : v.ObjectFileKey) {
        EXPECT_TRUE(c >= 0x20 && c < 0x7F);
    }
    EXPECT_GE(v.TimeOffset, 1000);
    EXPECT_LE(v.TimeOffset, 9999);
    EXPECT_EQ(v.网络模块默认超时秒数, 8);
    EXPECT_EQ(v.SdkUrl.back(), '/');
}

TEST(QovFWSettings, ReadsFields) {
    std::vector<std::string> problems;
    const auto partial = QovFWSettings::FromJson(
        Json::parse(R"({"正式服服务器名称":"beta","网络模块默认超时秒数":3,"TimeOffset":-4217,"MaxReplyBytes":1024})"),
        &problems);
    ASSERT_TRUE(partial.ok());
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(partial.value().TimeOffset, -4217);
    EXPECT_EQ(partial.value().正式服服务器名称, "beta");
    EXPECT_EQ(partial.value().网络模块默认超时秒数, 3);
    EXPECT_EQ(partial.value().MaxReplyBytes, 1024);
    EXPECT_EQ(partial.value().正式服服务器域名, "verumo.example");
    EXPECT_EQ(QovFWSettings{}.MaxReplyBytes, 4 * 1024 * 1024);

    for (const char* text : {R"([1,2])", R"("text")"}) {
        const auto s = QovFWSettings::FromJson(Json::parse(text));
        EXPECT_FALSE(s.ok()) << text;
        EXPECT_NE(s.error().find("QovFWSettings"), std::string::npos);
    }
}

// One bad field takes its default alone, with one problem naming it; the salt, the offset and
// every other field of the same asset still count.
TEST(QovFWSettings, ABadFieldTakesItsDefaultAlone) {
    struct Case {
        const char* field;
        const char* value;  // JSON text
    };
    const Case cases[] = {
        {"网络模块默认超时秒数", R"("8")"},
        {"网络模块默认超时秒数", "0"},  // libcurl would read 0 as no limit at all
        {"网络模块默认超时秒数", "-5"},
        {"网络模块默认超时秒数", "121"},
        {"网络模块默认超时秒数", "4294967297"},  // would otherwise wrap around to another value
        {"网络模块默认超时秒数", "-2147483649"},
        {"MaxReplyBytes", "0"},
        {"MaxReplyBytes", "1.5"},
        {"TimeOffset", "1.5"},
        {"TimeOffset", "18446744073709551615"},
        {"正式服服务器名称", "5"},
        {"SdkUrl", "null"},
    };
    const QovFWSettings defaults;
    for (const auto& c : cases) {
        Json json = Json::parse(R"({"Key":"K-0123456789abcdefghij","TimeOffset":4217,"网络模块默认超时秒数":9,
                                    "正式服服务器名称":"beta","MaxReplyBytes":2048,"SdkUrl":"http://s/"})");
        json[c.field] = Json::parse(c.value);
        std::vector<std::string> problems;
        const auto s = QovFWSettings::FromJson(json, &problems);
        ASSERT_TRUE(s.ok()) << c.field << " " << c.value;
        const QovFWSettings& v = s.value();
        const std::string field = c.field;
        ASSERT_EQ(problems.size(), 1u) << c.field << " " << c.value;
        EXPECT_NE(problems[0].find(field), std::string::npos) << problems[0];
        EXPECT_EQ(v.Key, "K-0123456789abcdefghij");
        EXPECT_EQ(v.网络模块默认超时秒数, field == "网络模块默认超时秒数" ? defaults.网络模块默认超时秒数 : 9);
        EXPECT_EQ(v.MaxReplyBytes, field == "MaxReplyBytes" ? defaults.MaxReplyBytes : 2048);
        EXPECT_EQ(v.TimeOffset, field == "TimeOffset" ? defaults.TimeOffset : 4217);
        EXPECT_EQ(v.正式服服务器名称, field == "正式服服务器名称" ? defaults.正式服服务器名称 : "beta");
        EXPECT_EQ(v.SdkUrl, field == "SdkUrl" ? defaults.SdkUrl : "http://s/");
    }
    // The edges of the time-out's range are fine.
    for (int seconds : {1, 120}) {
        std::vector<std::string> problems;
        const auto s = QovFWSettings::FromJson(Json{{"网络模块默认超时秒数", seconds}}, &problems);
        EXPECT_TRUE(problems.empty()) << seconds;
        EXPECT_EQ(s.value().网络模块默认超时秒数, seconds);
    }
}

TEST(QovFWSettings, UnreadableFilesAreErrors) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("qovfw-settings-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "broken.json") << "{\"Key\": ";
    EXPECT_FALSE(QovFWSettings::LoadFile((dir / "broken.json").string()).ok());
    EXPECT_FALSE(QovFWSettings::LoadFile((dir / "missing.json").string()).ok());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace VerumoFW
