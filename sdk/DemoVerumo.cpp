/*
 * Walks through the SDK calls in two stages. Awake asks for the start state and sends the level
 * and custom events at once; the start answer then leads to Result, which makes the purchase,
 * login, clock and leaderboard calls. The answers are only logged or ignored.
 */
#include "sdk/DemoVerumo.h"

#include "engine/base/Log.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "sdk/VerumoApp.h"

using VerumoSDK::VerumoApp;

void DemoVerumo::Awake() {
    // The answer may come after this component is gone; the Ref then yields null and the answer is
    // dropped, where a captured `this` would dangle.
    engine::Ref<DemoVerumo> self(this);
    VerumoApp::GetInitState(VerumoSDK::SDKCallbackListener::Create(
        [self](const std::string& adid, bool is_organic, const std::string& network, const std::string& adgroup) {
            if (DemoVerumo* demo = self.get()) {
                demo->Result(adid, is_organic, network, adgroup);
            }
        }));
    // These events do not wait for the start answer.
    VerumoApp::LevelEnter("1", true);
    VerumoApp::LevelPass("1");
    VerumoApp::CustomEvent("key", "value");
}

void DemoVerumo::Result(const std::string& adid, bool, const std::string& network, const std::string& adgroup) {
    engine::Log::Info("Result: " + adid);
    engine::Log::Info("network: " + network);
    engine::Log::Info("adgroup: " + adgroup);

    const VerumoSDK::Order order{
        .productId = "id1",
        .devOrderCode = VerumoApp::GenerateOrderNo(),
        .serverName = "s1",
        .user = "user123",
        .devParams = "111222",
    };
    VerumoApp::Pay(order, VerumoSDK::OnPayListener::Create([](const std::string&, const std::string&) {},
                                                           [](std::int32_t, const std::string&) {}));
    // Makes a new listener at each use, so the two logins below do not share one.
    const auto ignoreLogin = [] {
        return VerumoSDK::OnLoginListener::Create([](std::int32_t, const std::string&) {},
                                                  [](std::int32_t, const std::string&) {});
    };
    VerumoApp::Login(true, ignoreLogin());
    VerumoApp::GuestLogin(ignoreLogin(), "");
    VerumoApp::Logout();

    // Built before the user id below is set, so it goes out without one.
    VerumoApp::GetServerTime(
        [](const VerumoSDK::DateResult& date) { engine::Log::Info(std::to_string(date.cursertime)); });

    // `userdata` is static state of VerumoApp, so these values stay set after the sample has run.
    VerumoApp::userdata.nickname = "昵称ABC";
    VerumoApp::userdata.uid = "adidabc123124";

    VerumoApp::UploadPM(
        static_cast<std::int32_t>(VerumoSDK::PMType::Pass), 100,
        [](const VerumoSDK::DataResult& result) {
            if (result.status == VerumoSDK::HttpResult::Success) {
                engine::Log::Info("上传排名 " + std::to_string(result.code) + " " + result.msg);
            }
        },
        VerumoApp::kNoEndTime, "", "", 0);
    // Builds the callback for both leaderboard calls. It captures only the pointer to `emptyText`,
    // so the text must outlive the answer, as the string literals below do.
    const auto board = [](const char* emptyText) {
        return [emptyText](const VerumoSDK::PMData& data) {
            if (data.status != VerumoSDK::HttpResult::Success) {
                return;
            }
            if (data.code == 1) {
                // With status Success, code 1 logs the rows and -1 logs the empty text; another
                // code, such as 0, logs nothing.
                engine::Log::Info(data.ToString());
            } else if (data.code == -1) {
                engine::Log::Info(emptyText);
            }
        };
    };
    const auto pass = static_cast<std::int32_t>(VerumoSDK::PMType::Pass);
    VerumoApp::GetPM(pass, board("排行榜没有数据"), "", "", false, 100, 0, 0);
    // The flag comes last here but before the 100 in GetPM. Bool and integers convert silently, so
    // a swapped order could still compile.
    VerumoApp::GetPMHist(pass, 123, board("历史排行榜没有数据"), "", "", 100, 0, 0, false);
}

void RegisterSdkComponents() {
    engine::ComponentRegistry::Register<DemoVerumo>("DemoVerumo");
}
