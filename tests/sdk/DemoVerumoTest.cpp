// The SDK sample end to end: the stand-in SDK answers on its own thread, the stand-in server
// answers the SDK server calls.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/java/InProcessJava.h"
#include "engine/java/JavaEnvironment.h"
#include "sdk/DemoVerumo.h"
#include "sdk/QovSDKInfo.h"
#include "sdk/standin/VerumoSdkStandin.h"
#include "tests/sdk/support/SdkServerFixture.h"

namespace {

using VerumoSDK::VerumoApp;

class DemoVerumoTest : public sdktest::SdkServerFixture {
protected:
    void SetUp() override {
        SdkServerFixture::SetUp();
        // The SDK info is static, so it is cleared before and after the test to keep values from
        // passing between tests.
        QovSDKInfo::Reset();
        standin::StandinSettings settings;
        settings.answerDelayMs = 0;
        // With a single answer thread the answers cannot overtake one another.
        settings.answerThreads = 1;
        standin_ = standin::VerumoSdkStandin::Create(settings, java_);
        engine::JavaEnvironment::SetCurrent(java_);
    }
    void TearDown() override {
        // Waits for the answer thread before the Java environment is taken away, so no answer is
        // still under way.
        standin_->WaitIdle();
        engine::JavaEnvironment::SetCurrent(nullptr);
        QovSDKInfo::Reset();
        SdkServerFixture::TearDown();
    }
    int Lines(const std::string& part, engine::LogType type) const {
        int n = 0;
        for (const auto& line : log_) {
            // Adds the comparison as 0 or 1; `part` may stand anywhere in the line.
            n += line.type == type && line.text.find(part) != std::string::npos;
        }
        return n;
    }
    // Compares the whole text, whatever the line's type.
    int Exactly(const std::string& text) const {
        int n = 0;
        for (const auto& line : log_) {
            n += line.text == text;
        }
        return n;
    }
    // The stand-in SDK's lines naming a bridge method, in order.
    std::vector<std::string> SdkCalls() const {
        const std::string prefix = "SDK stand-in: com.verumo.sdk.VerumoBridge.";
        std::vector<std::string> calls;
        for (const auto& line : log_) {
            if (line.text.rfind(prefix, 0) == 0) {
                // `Event("LEVEL", ...)` is cut at the comma to `Event("LEVEL"`, and `Pay(...)` at
                // the bracket to `Pay`.
                const std::string rest = line.text.substr(prefix.size());
                // Events by their kind, the first argument.
                calls.push_back(rest.rfind("Event", 0) == 0 ? rest.substr(0, rest.find(',')) : rest.substr(0, rest.find('(')));
            }
        }
        return calls;
    }

    // Declared before standin_, so it is built first and this reference is released last.
    std::shared_ptr<engine::InProcessJava> java_ = std::make_shared<engine::InProcessJava>();
    std::shared_ptr<standin::VerumoSdkStandin> standin_;
};

TEST_F(DemoVerumoTest, MakesItsSdkCallsInOrderAndItsFourServerRequests) {
    RegisterSdkComponents();
    VerumoSDK::Http::onAfterSceneLoad();  // the host that runs the SDK's answers
    engine::GameObject::Create("Demo")->AddComponent<DemoVerumo>();
    const auto answered = [&] {
        return Lines("SDK server answer: ", engine::LogType::Log) == 4;
    };
    ASSERT_TRUE(RunUntil(answered, 0.05));
    ASSERT_TRUE(standin_->WaitIdle());
    // Twenty more frames let answers already handed over run on the game side, and give an
    // unexpected extra request time to show up before the lists are read.
    RunFrames(20);

    EXPECT_EQ(SdkCalls(), (std::vector<std::string>{"GetInitState", "Event(\"LEVEL\"", "Event(\"LEVEL\"",
                                                   "Event(\"CUSTOM\"", "Pay", "Login", "GuestLogin", "Logout"}));
    const auto sent = server_->Requests();
    std::map<std::string, VerumoFW::Json> byTarget;
    for (const auto& r : sent) {
        // Keyed by target, so the size checked below counts distinct targets.
        byTarget[r["target"]] = r;
    }
    ASSERT_EQ(byTarget.size(), 4u) << sent.dump();
    // The time request was built before the user id was set.
    EXPECT_EQ(byTarget["/api/cfgdate.php"]["query"]["uid"], "");
    const auto& upload = byTarget["/api/cfgpm.php?act=uploadpm3"]["query"];
    EXPECT_EQ(upload["sid"], "adidabc123124");
    EXPECT_EQ(upload["nickname"], "昵称ABC");
    EXPECT_EQ(upload["ceng"], "100");
    // The largest signed 64-bit value, compared as text: a detour through a double would have made
    // it end in 808.
    EXPECT_EQ(upload["end"], "9223372036854775807");
    EXPECT_EQ(byTarget["/api/cfgpm.php?act=getpmhist2"]["query"]["end"], "123");
    // Goes through `sent` and not the map, so a repeated request is checked too.
    for (const auto& r : sent) {
        EXPECT_EQ(r["signOk"], true) << r.dump();
    }

    EXPECT_EQ(Exactly("Result: " + QovSDKInfo::adid), 1);
    EXPECT_EQ(Exactly("network: organic"), 1);
    // An exact match is needed here, since a search for the part would also accept a line with a
    // value after the colon.
    EXPECT_EQ(Exactly("adgroup: "), 1);
    EXPECT_EQ(Lines("上传排名 1 ", engine::LogType::Log), 1);
    // The sample's successes are plain log lines, not errors for the error-log upload.
    EXPECT_EQ(Lines("上传排名", engine::LogType::Error), 0);
    EXPECT_EQ(Lines("排行榜没有数据", engine::LogType::Error), 0);
    // The same id the upload carried as `sid`.
    EXPECT_EQ(VerumoApp::userdata.uid, "adidabc123124");
}

}  // namespace
