/*
 * Checks how Config builds its request addresses from the settings: with plain defaults, with the
 * fixture's asset, and with no asset to be found. QovFWSettings::Instance is settled once per
 * process, while NullableInstance follows the current resource root. The tests therefore choose
 * the root before they ask, and the check without an asset runs in a child process.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/base/Application.h"
#include "engine/core/Resources.h"
#include "net/Config.h"
#include "net/Network.h"
#include "net/ServerConfig.h"
#include "net/protocol/QovFWSettings.h"

namespace VerumoFW {
namespace {

// The defaults are passed in, so this test does not settle the shared instance for those after it.
TEST(Config, DefaultAddresses) {
    const QovFWSettings defaults;
    EXPECT_EQ(Config::onlineUrl(defaults), "http://api.qov.verumo.example/");
    EXPECT_EQ(Config::mainUrl(defaults), "http://member.qov.verumo.example/");
    EXPECT_EQ(Config::serverUrl(defaults), "http://s1.qov.verumo.example/");
    EXPECT_EQ(Config::orderUrl(defaults), "http://qov.verumo.example/");
    // The application identifier becomes the last folder of the static address, so it is set
    // before that is asked for.
    engine::Application::SetIdentifier("com.example.pipes");
    EXPECT_EQ(Config::staticUrl(defaults), "http://qov.verumo.example/uploadfiles/com.example.pipes/");
}

TEST(Config, AddressesFollowTheSettingsAsset) {
    // Must come before the first call of Instance, whose choice then stays.
    engine::Resources::SetRoot(NET_TEST_FIXTURES);
    const QovFWSettings& s = QovFWSettings::Instance();
    EXPECT_EQ(&s, &QovFWSettings::Instance());
    EXPECT_EQ(s.网络模块默认超时秒数, 1);
    EXPECT_EQ(Config::Key(), "TestSalt-0123456789ab");
    // Paths are appended to these bases as they are, "user.html?act=login" for one, so a base
    // without its final slash would run into the path.
    for (const auto& base : {Config::onlineUrl(), Config::mainUrl(), Config::serverUrl(), Config::orderUrl(),
                             Config::staticUrl(), Config::sdkBaseUrl()}) {
        EXPECT_EQ(base.back(), '/') << base;
    }
    EXPECT_EQ(Config::loginurl(), Config::mainUrl() + "user.html?act=login");
    EXPECT_EQ(Config::log(), "http://api.qov.verumo.example/api/vade.php?act=log");
    EXPECT_EQ(Config::getdate(), "http://api.qov.verumo.example/api/date.php?");
    EXPECT_EQ(Config::sdkUrl(), "http://sdk.verumo.example/api/gameinit.php?act=init");
    EXPECT_EQ(Config::gamelevelurl(), "http://sdk.verumo.example/api/level.php?act=getpass");
    EXPECT_EQ(Config::addorder(), "http://qov.verumo.example/order.html?act=add");
}

TEST(Config, NullableInstanceIsEmptyWithoutTheAsset) {
    // The process ID keeps test runs at the same time from sharing the folder.
    const auto empty = std::filesystem::temp_directory_path() / ("no-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(empty);
    engine::Resources::SetRoot(empty);
    // Cleared at both changes of root; an asset cached under the old root could otherwise still be
    // found.
    engine::Resources::ClearCache();
    EXPECT_FALSE(QovFWSettings::NullableInstance().has_value());
    engine::Resources::SetRoot(NET_TEST_FIXTURES);
    engine::Resources::ClearCache();
    ASSERT_TRUE(QovFWSettings::NullableInstance().has_value());
    EXPECT_EQ(QovFWSettings::NullableInstance()->TimeOffset, 1234);
    std::filesystem::remove_all(empty);
}

// Reads the settings in use with no asset to be found and exits with 0 when every value is
// the default; run in a process of its own, since the settings are chosen once per process.
[[noreturn]] void CheckDefaultsWithoutAsset() {
    // The folder is never created here, so the lookup finds nothing and the defaults apply.
    engine::Resources::SetRoot(std::filesystem::temp_directory_path() / "net-tests-no-such-assets");
    engine::Resources::ClearCache();
    const struct {
        const char* what;
        bool ok;
    } checks[] = {
        {"time-out", Network::Timeout() == 8},
        {"onlineUrl", Config::onlineUrl() == "http://api.qov.verumo.example/"},
        {"loginurl", Config::loginurl() == "http://member.qov.verumo.example/user.html?act=login"},
        {"salt", Config::Key().empty()},
    };
    int failed = 0;
    for (const auto& c : checks) {
        if (!c.ok) {
            std::fprintf(stderr, "wrong without the asset: %s\n", c.what);
            ++failed;
        }
    }
    // The parent sees just the exit code; the lines on stderr say which value was wrong.
    std::exit(failed == 0 ? 0 : 1);
}

TEST(ConfigWithoutAsset, DefaultNamesAndTimeOut) {
    // In this style the child starts the test program afresh instead of going on from a fork, so
    // it does not inherit settings an earlier test has already chosen.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CheckDefaultsWithoutAsset(), ::testing::ExitedWithCode(0), "");
}

TEST(ServerConfig, GameServerAddressIsEmptyBeforeServerLogin) {
    // Static state: this holds as long as no test before it in the process logs in to a server.
    EXPECT_TRUE(ServerConfig::cur_serverurl.empty());
    EXPECT_EQ(ServerConfig::savedataurl, "data.html?act=save4");
}

}  // namespace
}  // namespace VerumoFW
