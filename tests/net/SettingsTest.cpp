#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
    EXPECT_GE(v.TimeOffset, 1000);
    EXPECT_LE(v.TimeOffset, 9999);
    EXPECT_EQ(v.网络模块默认超时秒数, 8);
    EXPECT_EQ(v.SdkUrl.back(), '/');
}

TEST(QovFWSettings, ReadsFieldsAndRejectsWrongTypes) {
    const auto partial = QovFWSettings::FromJson(
        Json::parse(R"({"正式服服务器名称":"beta","网络模块默认超时秒数":3,"TimeOffset":-4217})"));
    ASSERT_TRUE(partial.ok());
    EXPECT_EQ(partial.value().TimeOffset, -4217);
    EXPECT_EQ(partial.value().正式服服务器名称, "beta");
    EXPECT_EQ(partial.value().网络模块默认超时秒数, 3);
    EXPECT_EQ(partial.value().正式服服务器域名, "verumo.example");

    const char* bad[] = {R"({"网络模块默认超时秒数":"8"})", R"({"Key":5})", R"({"TimeOffset":1.5})",
                         R"([1,2])", R"("text")",
                         // Out of range for the field: would otherwise wrap around to another value.
                         R"({"网络模块默认超时秒数":4294967297})", R"({"TimeOffset":18446744073709551615})",
                         R"({"网络模块默认超时秒数":-2147483649})"};
    for (const char* text : bad) {
        const auto s = QovFWSettings::FromJson(Json::parse(text));
        EXPECT_FALSE(s.ok()) << text;
        EXPECT_NE(s.error().find("QovFWSettings"), std::string::npos);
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
