#include <gtest/gtest.h>

#include "engine/base/Application.h"
#include "engine/java/InProcessJava.h"
#include "engine/java/JavaPlayer.h"
#include "net/Network.h"
#include "net/protocol/Protocol.h"
#include "tests/net/support/NetworkFixture.h"

namespace VerumoFW {
namespace {

const std::string kTarget = "/api/gameinit.php?act=init";

// Puts the update hints back to their defaults before each case.
void ResetAnswerFields(Network& net) {
    net.needUpdate = false;
    net.storeid.clear();
    net.updatelevel = 0;
    net.gameInitState.reset();
    net.gameInitCallback = nullptr;
}

// GCC 12 at -O3 reports the strings of this fully initialised case table as maybe used
// uninitialised: a false positive of its inlined std::string code, gone in GCC 13.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
TEST(GameInitAnswer, ReadsTheAnswerTable) {
    struct Case {
        const char* name;
        bool ok;
        std::optional<Json> reply;
        bool stateSet;
        Network::GameInitState state;
        bool needUpdate;
        std::string storeid;
        int updatelevel;
    };
    const Case cases[] = {
        {"update",
         true,
         Json::parse(R"({"code":1,"update":1,"storeid":"abc","level":30})"),
         true,
         {false, true, "abc", 30},
         true,
         "abc",
         30},
        {"option flag only",
         true,
         Json::parse(R"({"code":1,"update":0,"otpion1":1})"),
         true,
         {true, false, "", 0},
         false,
         "old",
         7},
        {"update without storeid",
         true,
         Json::parse(R"({"code":1,"update":1})"),
         true,
         {false, true, "", 0},
         true,
         "old",
         7},
        {"update with a malformed level",
         true,
         Json::parse(R"({"code":1,"update":1,"storeid":5,"level":"x"})"),
         true,
         {false, true, "5", 0},
         true,
         "5",
         7},
        {"option1 is not the key",
         true,
         Json::parse(R"({"code":1,"option1":1})"),
         true,
         {false, false, "", 0},
         false,
         "old",
         7},
        {"malformed option flag",
         true,
         Json::parse(R"({"code":1,"otpion1":"yes"})"),
         true,
         {false, false, "", 0},
         false,
         "old",
         7},
        {"code 0", true, Json::parse(R"({"code":0,"update":1,"storeid":"abc"})"), false, {}, false, "old", 7},
        {"no verified reply", true, std::nullopt, false, {}, false, "old", 7},
        {"failed call", false, Protocol::ErrorObject(-1), false, {}, false, "old", 7},
    };
    Network& net = Network::instance();
    for (const auto& c : cases) {
        ResetAnswerFields(net);
        net.storeid = "old";
        net.updatelevel = 7;
        int called = 0;
        net.gameInitCallback = [&](const Network::GameInitState&) { ++called; };
        net.OnGameInitAnswer(c.ok, c.reply);
        EXPECT_EQ(net.gameInitState.has_value(), c.stateSet) << c.name;
        EXPECT_EQ(called, c.stateSet ? 1 : 0) << c.name;
        if (net.gameInitState) {
            EXPECT_EQ(net.gameInitState->options1, c.state.options1) << c.name;
            EXPECT_EQ(net.gameInitState->needUpdate, c.state.needUpdate) << c.name;
            EXPECT_EQ(net.gameInitState->storeid, c.state.storeid) << c.name;
            EXPECT_EQ(net.gameInitState->updatelevel, c.state.updatelevel) << c.name;
        }
        EXPECT_EQ(net.needUpdate, c.needUpdate) << c.name;
        EXPECT_EQ(net.storeid, c.storeid) << c.name;
        EXPECT_EQ(net.updatelevel, c.updatelevel) << c.name;
    }
    ResetAnswerFields(net);
}

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic pop
#endif

class GameInitTest : public nettest::NetworkFixture {};

TEST_F(GameInitTest, ReportCarriesTheDeviceAndIsSigned) {
    engine::Application::SetVersion("2.3.4");
    engine::Application::SetIdentifier("com.example.pipes");
    engine::Application::SetOperatingSystem("TestOS 1");
    engine::Application::SetDeviceModel("Model X");
    server_->Reply(kTarget, R"({"code":1,"update":1,"storeid":"s9","level":12})");
    Network& net = Network::instance();
    ResetAnswerFields(net);
    int called = 0;
    net.gameInitCallback = [&](const Network::GameInitState& s) {
        ++called;
        EXPECT_EQ(s.storeid, "s9");
    };
    const std::int64_t before = Network::GetCurTime() + 1234;  // the fixture's time offset
    net.GameInit();
    ASSERT_TRUE(RunUntil([&] { return called > 0; }));
    const std::int64_t after = Network::GetCurTime() + 1234;
    const auto sent = server_->Requests(kTarget);
    ASSERT_EQ(sent.size(), 1u);
    const auto& q = sent[0]["query"];
    EXPECT_EQ(sent[0]["signOk"], true);
    EXPECT_EQ(q["pid"], "11");
    EXPECT_EQ(q["sdk"], "2");
    EXPECT_EQ(q["ver"], "2.3.4");
    EXPECT_EQ(q["pkg"], "com.example.pipes");
    EXPECT_EQ(q["os"], "TestOS 1");
    EXPECT_EQ(q["device"], "Model X");
    EXPECT_EQ(q["apkdir"], "");
    EXPECT_EQ(q["locale"], "");
    const std::int64_t time = std::stoll(q["time"].get<std::string>());
    EXPECT_GE(time, before);
    EXPECT_LE(time, after);
    EXPECT_TRUE(net.needUpdate);
    EXPECT_EQ(net.updatelevel, 12);
    ResetAnswerFields(net);
}

TEST_F(GameInitTest, TransportFailuresAreRetriedFiveTimesThenDropped) {
    server_->Fault(kTarget, "status500", -1);
    Network& net = Network::instance();
    ResetAnswerFields(net);
    int called = 0;
    net.gameInitCallback = [&](const Network::GameInitState&) { ++called; };
    net.GameInit();
    ASSERT_TRUE(RunUntil([&] { return server_->Requests(kTarget).size() == 6; }, 0.2));
    RunFrames(40, 0.2);
    EXPECT_EQ(server_->Requests(kTarget).size(), 6u);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(net.gameInitState.has_value());
    ResetAnswerFields(net);
}

// The members are declared with their real types: a JNI lookup finds them only by those.
TEST(GameInitJava, PackagePathAndCountryComeFromTheActivity) {
    auto java = std::make_shared<engine::InProcessJava>();
    auto activity = std::make_shared<engine::InProcessObject>("android.app.Activity");
    auto info = std::make_shared<engine::InProcessObject>("android.content.pm.ApplicationInfo");
    auto resources = std::make_shared<engine::InProcessObject>("android.content.res.Resources");
    auto configuration = std::make_shared<engine::InProcessObject>("android.content.res.Configuration");
    auto locale = std::make_shared<engine::InProcessObject>("java.util.Locale");
    info->members().DefineField("sourceDir", "Ljava/lang/String;",
                                [] { return engine::JavaValue::String("/data/app/base.apk"); });
    activity->members().DefineMethod(
        "getApplicationInfo", "()Landroid/content/pm/ApplicationInfo;",
        [info](auto) { return engine::JavaValue::Object(info, "android.content.pm.ApplicationInfo"); });
    activity->members().DefineMethod("getResources", "()Landroid/content/res/Resources;", [resources](auto) {
        return engine::JavaValue::Object(resources, "android.content.res.Resources");
    });
    resources->members().DefineMethod(
        "getConfiguration", "()Landroid/content/res/Configuration;", [configuration](auto) {
            return engine::JavaValue::Object(configuration, "android.content.res.Configuration");
        });
    configuration->members().DefineField("locale", "Ljava/util/Locale;", [locale] {
        return engine::JavaValue::Object(locale, "java.util.Locale");
    });
    locale->members().DefineMethod("getCountry", "()Ljava/lang/String;",
                                   [](auto) { return engine::JavaValue::String("DE"); });
    java->DefineClass(engine::kJavaPlayerClass)
        .DefineField("currentActivity", "Landroid/app/Activity;",
                     [activity] { return engine::JavaValue::Object(activity, "android.app.Activity"); });

    engine::JavaEnvironment::SetCurrent(java);
    EXPECT_EQ(Network::GetApkInfo(), "/data/app/base.apk");
    EXPECT_EQ(Network::GetLocale(), "DE");
    // A Java side without the activity gives empty texts.
    java->RemoveClass(engine::kJavaPlayerClass);
    EXPECT_EQ(Network::GetApkInfo(), "");
    EXPECT_EQ(Network::GetLocale(), "");
    engine::JavaEnvironment::SetCurrent(nullptr);
    EXPECT_EQ(Network::GetApkInfo(), "");
}

}  // namespace
}  // namespace VerumoFW
