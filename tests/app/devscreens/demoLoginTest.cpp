// The SDK login demo end to end: the SDK stand-in's guest login, then the game-server login,
// registration, server list and server login on the server stand-in; every failed step waits
// and is tried again a bounded number of times.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/java/InProcessJava.h"
#include "engine/java/JavaEnvironment.h"
#include "app/devscreens/demoLogin.h"
#include "sdk/QovSDK.h"
#include "sdk/standin/VerumoSdkStandin.h"
#include "tests/net/support/SessionFixture.h"

namespace VerumoFW {
namespace {

const std::string kLogin = "/user.html?act=login";
const std::string kRegister = "/user.html?act=reg";
const std::string kServerList = "/servers.html?act=serlist2";
const std::string kServerLogin = "/server.html?act=login";

class demoLoginTest : public nettest::SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        uid_ = NewName("demo");
        settings_ = {};
        settings_.answerDelayMs = 0;
        settings_.answerThreads = 1;
        settings_.loginUid = uid_;
    }
    void TearDown() override {
        if (sdk_) {
            sdk_->WaitIdle();
        }
        engine::JavaEnvironment::SetCurrent(nullptr);
        VerumoSDK::QovSDK::ClearCallBacks();
        SessionFixture::TearDown();
    }

    // Starts the SDK stand-in and the demo in a scene with the host that runs the SDK's answers.
    void StartDemo() {
        sdk_ = standin::VerumoSdkStandin::Create(settings_, java_);
        engine::JavaEnvironment::SetCurrent(java_);
        engine::GameObject::Create("QovSDK")->AddComponent<VerumoSDK::QovSDK>();
        demo_ = engine::GameObject::Create("demoLogin")->AddComponent<demoLogin>();
        start_ = engine::Time::time();
    }
    // Runs frames of a quarter second until the demo's last step starts with `prefix`.
    bool RunUntilStep(const std::string& prefix) {
        return RunUntil([&] { return demo_->LastStep().rfind(prefix, 0) == 0; }, 0.25);
    }
    int Requests(const std::string& target) { return static_cast<int>(server_->Requests(target).size()); }
    int GuestLogins() const {
        int n = 0;
        for (const standin::CallRecord& call : sdk_->calls()) {
            n += call.method == "GuestLogin";
        }
        return n;
    }
    // Runs on for `seconds` of game time, in which nothing more may be sent.
    void ExpectQuietFor(double seconds) {
        const int sent = Requests("");
        const int logins = GuestLogins();
        RunFrames(static_cast<int>(seconds / 0.25), 0.25);
        EXPECT_EQ(Requests(""), sent);
        EXPECT_EQ(GuestLogins(), logins);
    }
    double Elapsed() const { return engine::Time::time() - start_; }

    std::string uid_;
    standin::StandinSettings settings_;
    std::shared_ptr<engine::InProcessJava> java_ = std::make_shared<engine::InProcessJava>();
    std::shared_ptr<standin::VerumoSdkStandin> sdk_;
    demoLogin* demo_ = nullptr;
    double start_ = 0;
};

TEST_F(demoLoginTest, ANewGuestIsRegisteredAndLoggedInOnServerS4) {
    StartDemo();
    ASSERT_TRUE(RunUntilStep("demoLogin: logged in on s4")) << demo_->LastStep();
    EXPECT_EQ(GuestLogins(), 1);
    EXPECT_EQ(Requests(kLogin), 2);  // -1, then 1 after the registration
    EXPECT_EQ(Requests(kRegister), 1);
    EXPECT_EQ(Requests(kServerList), 1);
    EXPECT_EQ(Requests(kServerLogin), 1);
    EXPECT_EQ(Network::instance().userdata.scode, "s4");
    EXPECT_EQ(Network::instance().userdata.nickname.rfind("Player", 0), 0u);
}

// A login that keeps finding no account although the registration says it exists went round
// at once without end; now the first registration follows at once and every later one waits.
TEST_F(demoLoginTest, LoginAndRegistrationDisagreeingEndAfterTheRetries) {
    server_->Reply(kLogin, R"({"code":-1})");
    server_->Reply(kRegister, R"({"code":-2})");
    StartDemo();
    ASSERT_TRUE(RunUntilStep("demoLogin: Register failed 6 times; giving up")) << demo_->LastStep();
    EXPECT_EQ(Requests(kRegister), demoLogin::kMaxRetries + 1);
    EXPECT_EQ(Requests(kLogin), demoLogin::kMaxRetries + 2);
    EXPECT_GE(Elapsed(), demoLogin::kMaxRetries * demoLogin::kRetryDelay);
    EXPECT_EQ(Requests(kServerList), 0);
    ExpectQuietFor(10);
}

TEST_F(demoLoginTest, EachFailingStepIsTriedAgainAfterTheDelayAtMostFiveTimes) {
    struct Case {
        const char* step;
        std::function<void(standin::StandinSettings&)> arrange;
        std::string target;  // the requests of the step; "" for the SDK's guest login
    };
    const Case cases[] = {
        {"SdkLogin",
         [](standin::StandinSettings& s) { s.loginOutcome = standin::StandinSettings::LoginOutcome::Fail; }, ""},
        // A login reply without its keys is no login.
        {"LoginServer", [](standin::StandinSettings&) { server_->Reply(kLogin, R"({"code":1})"); }, kLogin},
        {"Register", [](standin::StandinSettings&) { server_->Reply(kRegister, R"({"code":0})"); }, kRegister},
        {"GetServer", [](standin::StandinSettings&) { server_->Reply(kServerList, R"({"code":1})"); }, kServerList},
        {"SetServer", [](standin::StandinSettings&) { server_->Reply(kServerLogin, R"({"code":-5})"); },
         kServerLogin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        c.arrange(settings_);
        StartDemo();
        ASSERT_TRUE(RunUntilStep(std::string("demoLogin: ") + c.step + " failed 6 times; giving up"))
            << demo_->LastStep();
        const int attempts = c.target.empty() ? GuestLogins() : Requests(c.target);
        EXPECT_EQ(attempts, demoLogin::kMaxRetries + 1);
        EXPECT_GE(Elapsed(), demoLogin::kMaxRetries * demoLogin::kRetryDelay);
        ExpectQuietFor(10);
        TearDown();
        SetUp();
    }
}

}  // namespace
}  // namespace VerumoFW
