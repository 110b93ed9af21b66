#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "engine/base/Application.h"
#include "engine/core/Scene.h"
#include "net/Config.h"
#include "net/Network.h"
#include "net/QovFW.h"
#include "net/protocol/Protocol.h"
#include "tests/net/support/NetworkFixture.h"

namespace VerumoFW {
namespace {

const std::string kLog = "/api/vade.php?act=log";
using engine::LogType;

class QovFWTest : public nettest::NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        engine::Application::SetDeviceName("Dev");
        engine::Application::SetDeviceModel("Model");
        engine::Application::SetOperatingSystem("OS 9");
        engine::Application::SetGraphicsDeviceName("GPU");
        host_ = Network::GetQovFW();
    }
    // The texts of the error-log uploads the server got, after the chain had time to send them.
    std::vector<std::string> Uploads() {
        RunFrames(10);
        std::vector<std::string> out;
        for (const auto& r : server_->Requests(kLog)) {
            out.push_back(r["query"]["log"].get<std::string>());
        }
        return out;
    }

    QovFW* host_ = nullptr;
};

TEST_F(QovFWTest, HostIsMadeOnceAndKeptAcrossSceneLoads) {
    ASSERT_NE(host_, nullptr);
    EXPECT_EQ(host_->gameObject()->name(), "QovFW");
    EXPECT_EQ(Network::GetQovFW(), host_);
    EXPECT_EQ(Network::FW(), host_);
    engine::Scene::Load("Next", [] {});
    RunFrames(2);
    EXPECT_EQ(Network::GetQovFW(), host_);
    // An inactive host is still the host: no second one is made.
    host_->gameObject()->SetActive(false);
    EXPECT_EQ(Network::GetQovFW(), host_);
    host_->gameObject()->SetActive(true);
    engine::Object::Destroy(host_->gameObject());
    RunFrames(1);
    QovFW* again = Network::GetQovFW();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->gameObject()->isPersistent());
}

TEST_F(QovFWTest, UploadTextFormats) {
    struct Case {
        LogType type;
        bool showStack;
        std::string upload;
    };
    const std::string header =
        "deviceName: Dev\ndeviceModel: Model\noperatingSystem:OS 9\ngraphicsDeviceName: GPU\n";
    const Case cases[] = {
        {LogType::Error, true, header + "\nError: boom\nstack trace: at f()"},
        {LogType::Exception, true, header + "\nException: boom\nstack trace: at f()"},
        {LogType::Error, false, header + "\nError: boom\nstack trace: "},
        {LogType::Assert, true, "Assert: boom\nstack trace: at f()"},
        {LogType::Assert, false, "Assert: boom\nstack trace: "},
        {LogType::Warning, true, ""},
        {LogType::Log, true, ""},
    };
    for (const auto& c : cases) {
        host_->bIsShowStackTrace = c.showStack;
        EXPECT_EQ(host_->UploadText("boom", "at f()", c.type), c.upload);
    }
}

TEST_F(QovFWTest, RepeatFilterAndKinds) {
    struct Step {
        LogType type;
        std::string text;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::size_t uploads;
    };
    const Case cases[] = {
        {"same error twice", {{LogType::Error, "e1"}, {LogType::Error, "e1"}}, 1},
        {"error, plain line, error",
         {{LogType::Error, "e2"}, {LogType::Log, "x"}, {LogType::Error, "e2"}},
         2},
        {"error, warning, error",
         {{LogType::Error, "e3"}, {LogType::Warning, "w"}, {LogType::Error, "e3"}},
         2},
        {"warnings and lines only", {{LogType::Warning, "w1"}, {LogType::Log, "l1"}}, 0},
        {"same text, other kind",
         {{LogType::Error, "e4"}, {LogType::Exception, "e4"}, {LogType::Assert, "e4"}},
         3},
        {"empty message", {{LogType::Error, ""}}, 0},
    };
    for (const auto& c : cases) {
        server_->Reset();
        for (const auto& s : c.steps) {
            engine::Log::Write(s.type, s.text);
        }
        EXPECT_EQ(Uploads().size(), c.uploads) << c.name;
    }
}

TEST_F(QovFWTest, UploadCarriesTheSessionAndIsSigned) {
    engine::Application::SetVersion("1.2.3");
    engine::Application::SetIdentifier("com.example.pipes");
    engine::Log::Error("before login");
    RunFrames(10);
    auto sent = server_->Requests(kLog);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["signOk"], true);
    auto q = sent[0]["query"];
    EXPECT_EQ(q["scode"], "");
    EXPECT_EQ(q["sid"], "");
    EXPECT_EQ(q["adid"], "");
    EXPECT_EQ(q["pid"], "11");
    EXPECT_EQ(q["sdk"], "2");
    EXPECT_EQ(q["ver"], "1.2.3");
    EXPECT_EQ(q["pkgver"], "1.2.3");
    EXPECT_EQ(q["pname"], "com.example.pipes");
    EXPECT_NE(q["log"].get<std::string>().find("\nError: before login\n"), std::string::npos);

    Network& net = Network::instance();
    net.userdata.scode = "s3";
    net.userdata.uid = "s3u9";
    net.userdata.username = "player";
    engine::Log::Error("after login");
    RunFrames(10);
    sent = server_->Requests(kLog);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["query"]["scode"], "s3");
    EXPECT_EQ(sent[1]["query"]["sid"], "s3u9");
    EXPECT_EQ(sent[1]["query"]["adid"], "player");
    net.userdata = {};
}

TEST_F(QovFWTest, FailedUploadIsNotUploadedAgain) {
    // Every answer of the log endpoint fails its check, which logs an error about the upload.
    server_->Fault(kLog, "badsign", -1);
    engine::Log::Error("first failure");
    RunFrames(40);
    EXPECT_EQ(server_->Requests(kLog).size(), 1u);
    bool sawOwnFailure = false;
    for (const auto& e : Errors()) {
        sawOwnFailure = sawOwnFailure || e.rfind("请求结果异常: " + Protocol::MaskUrl(Config::log()), 0) == 0;
    }
    EXPECT_TRUE(sawOwnFailure);

    // A bad reply of any other endpoint is still reported.
    server_->Reply("/servers.html?act=gameexcel", R"({"code":1})");
    server_->Fault("/servers.html?act=gameexcel", "badsign");
    const std::int64_t time = Network::RequestTime();
    Params params{{"time", std::to_string(time)}};
    bool done = false;
    Network::instance().Post(Config::gameexcelurl() + Network::Form_to_Http(params), time, 0, std::nullopt,
                             [&](bool, const Network::Reply&) { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    RunFrames(20);
    EXPECT_EQ(server_->Requests(kLog).size(), 2u);
}

TEST_F(QovFWTest, ClockAddsAtMostOneSecondPerFrame) {
    Network& net = Network::instance();
    net.cursertime = 100;
    host_->lastdelta = 0.0f;
    loop_->Step(2.5);
    EXPECT_EQ(net.cursertime, 101);
    loop_->Step(0.01);
    EXPECT_EQ(net.cursertime, 102);
    loop_->Step(0.01);
    EXPECT_EQ(net.cursertime, 102);
    for (int i = 0; i < 60; ++i) {
        loop_->Step(0.01);
    }
    EXPECT_EQ(net.cursertime, 103);  // the half second left over and 0.5 s more
    // At the end of the range the clock stands still rather than wrapping round.
    net.cursertime = INT64_MAX;
    loop_->Step(1.0);
    EXPECT_EQ(net.cursertime, INT64_MAX);
    net.cursertime = 0;
}

TEST_F(QovFWTest, TheFrameLoopAloneDrivesTransfers) {
    // No test-side polling here: only the frame loop's per-frame poll moves the exchange on.
    bool done = false;
    bool ok = false;
    Network::instance().Post(server_->Base() + "/_standin/echo", std::nullopt,
                             Network::RawCallback([&](bool success, const std::string&) {
                                 done = true;
                                 ok = success;
                             }));
    for (int i = 0; i < 2000 && !done; ++i) {
        loop_->Step(0.01);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(done);
    EXPECT_TRUE(ok);
}

TEST_F(QovFWTest, StartUpHookSendsTheAppStartReport) {
    Network::onAfterSceneLoad();
    EXPECT_EQ(Network::GetQovFW(), host_);
    ASSERT_TRUE(RunUntil([&] { return server_->Requests("/api/gameinit.php?act=init").size() == 1; }));
    EXPECT_EQ(server_->Requests("/api/gameinit.php?act=init")[0]["signOk"], true);
}

}  // namespace
}  // namespace VerumoFW
