// The home screen's login routine and the shell's game-server login chain, against the server
// stand-in on loopback and the SDK stand-in.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/base/Files.h"
#include "engine/base/Preferences.h"
#include "engine/core/Time.h"
#include "engine/http/HttpClient.h"
#include "game/board/GameContent.h"
#include "net/Network.h"
#include "net/ServerConfig.h"
#include "net/protocol/Protocol.h"
#include "net/protocol/QovFWSettings.h"
#include "shell/EventName.h"
#include "shell/UIName.h"
#include "tests/game/screens/ScreensTestSupport.h"
#include "tests/net/support/StandinProcess.h"

namespace {

using VerumoFW::Network;

class LoginChainTest : public screenstest::ScreensTest {
protected:
    static void SetUpTestSuite() {
        // Any request time: the server-time test sets the stand-in's clock to a fixed date.
        server_ = new nettest::StandinProcess(std::string(TEST_ASSETS_DIR) + "/Settings/QovFWSettings.json",
                                              std::vector<std::string>{"--time-window", "0"});
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(server_->Running());
        server_->Reset();
        engine::HttpClient::SetConnectTo({"::127.0.0.1:" + std::to_string(server_->Port())});
        ResetSession();
        uid_ = NewName();
        ScreensTest::SetUp();
    }
    void TearDown() override {
        ScreensTest::TearDown();
        engine::HttpClient::SetConnectTo({});
        ResetSession();
    }
    void Configure(standin::StandinSettings& s) override { s.loginUid = uid_; }

    static void ResetSession() {
        Network& n = Network::instance();
        n.userdata = {};
        n.token.clear();
        n.server_list = nullptr;
        n.day_end = n.week_end = n.month_end = 0;
        VerumoFW::ServerConfig::cur_serverurl.clear();
    }
    static std::string NewName() {
        static int counter = 0;
        return "guest-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    }

    // Frames of `dt` game seconds with real time for the network between them, until `done`
    // or 20 s. Long steps let the request chain's game-time waits after failures pass quickly.
    bool RunUntil(const std::function<bool()>& done, double dt = 0.25) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            host->RunFrame(dt);
            engine::HttpClient::Wait(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Runs the shell's chain for the record as it stands; the completion's answers.
    std::vector<bool> Chain() {
        std::vector<bool> answers;
        Manager().Login([&answers](bool ok) { answers.push_back(ok); });
        EXPECT_TRUE(RunUntil([&] { return !answers.empty(); }));
        Frames(20);
        return answers;
    }
    // Puts a cloud save of `record` on the stand-in for the account `name` (a login of its own).
    void PutCloudSave(const std::string& name, PlayerData record) {
        record.UserName = record.Password = name;
        const PlayerData local = Record();
        Record() = record;
        ASSERT_EQ(Chain(), std::vector<bool>{true});
        // The chain uploaded the record as its first save; start the test's session afresh.
        Record() = local;
        ResetSession();
        standin->ClearCalls();
    }
    // Replaces the account's cloud save on the stand-in with bytes that are no save file.
    void DamageCloudSave(const std::string& name) {
        const std::string path = server_->Root() + "/store/player-" + VerumoFW::Protocol::Md5(name) + ".json";
        auto text = engine::Files::ReadAll(path);
        ASSERT_TRUE(text.ok()) << path;
        nlohmann::json player = nlohmann::json::parse(text.value());
        ASSERT_TRUE(player["servers"]["s2"].contains("gamedata_data"));
        player["servers"]["s2"]["gamedata_data"] = "bm90IGEgc2F2ZSBmaWxl";  // "not a save file"
        std::ofstream(path, std::ios::trunc) << player.dump();
    }
    int Uploads() { return static_cast<int>(server_->Requests("/data.html?act=save4").size()); }
    bool Sent(const std::string& event) {
        const auto calls = SdkCalls("Event");
        return std::any_of(calls.begin(), calls.end(),
                           [&](const std::string& c) { return c.find("\"" + event + "\"") != std::string::npos; });
    }
    void UseAccount(const std::string& name) { Record().UserName = Record().Password = name; }

    static inline nettest::StandinProcess* server_ = nullptr;
    std::string uid_;
};

TEST_F(LoginChainTest, NewAccountRegistersAndUploadsItsFirstSave) {
    StartGame();
    UseAccount(uid_);
    ASSERT_TRUE(Record().isFirstLogin);
    EXPECT_EQ(Chain(), std::vector<bool>{true});
    EXPECT_TRUE(Sent("LoginTime"));
    EXPECT_TRUE(Sent("Newbie-1-OpenGame"));
    EXPECT_FALSE(Record().isFirstLogin);
    EXPECT_FALSE(Manager().isCanShowFirstCharge);
    EXPECT_NE(Record().setUpTime, 0);
    EXPECT_EQ(Uploads(), 1);
    EXPECT_EQ(server_->Requests("/user.html?act=reg").size(), 1u);
    // The first login's changes are on disk.
    EXPECT_EQ(Saved().setUpTime, Record().setUpTime);
    EXPECT_FALSE(Saved().isFirstLogin);
}

TEST_F(LoginChainTest, ASecondFirstLoginOfTheDeviceSendsNoNewbieEvent) {
    StartGame();
    UseAccount(uid_);
    Record().isFirstLogin = false;
    EXPECT_EQ(Chain(), std::vector<bool>{true});
    EXPECT_TRUE(Sent("LoginTime"));
    EXPECT_FALSE(Sent("Newbie-1-OpenGame"));
    EXPECT_EQ(Uploads(), 1);
}

TEST_F(LoginChainTest, CloudSaveReplacesAnUntouchedRecordOnly) {
    struct Case {
        const char* what;
        double localPassed;
        bool taken;
    };
    for (const Case c : {Case{"untouched record", 0, true}, Case{"record with progress", 3, false}}) {
        SCOPED_TRACE(c.what);
        StartGame();
        const std::string name = NewName();
        PlayerData cloud;
        cloud.PassHighestLevel = 40;
        cloud.UnlockHightestLevel = 41;
        cloud.CoinsNum = 900;
        cloud.adid = "cloud-ad";
        PutCloudSave(name, cloud);
        const int uploads = Uploads();
        Record() = PlayerData{};
        UseAccount(name);
        Record().adid = "this-install";
        Record().isOrganic = false;
        Record().PassHighestLevel = c.localPassed;
        int changes = 0;
        EventManager::AddEvent(EventName::OnPlayerDataChange, [&changes] { ++changes; });
        EXPECT_EQ(Chain(), std::vector<bool>{true});
        EXPECT_EQ(Record().CoinsNum, c.taken ? 900 : 0);
        EXPECT_EQ(Record().PassHighestLevel, c.taken ? 40 : c.localPassed);
        EXPECT_EQ(Record().adid, "this-install");
        EXPECT_FALSE(Record().isOrganic);
        EXPECT_EQ(changes, c.taken ? 1 : 0);
        if (c.taken) {
            EXPECT_EQ(Saved().CoinsNum, 900);
        }
        // Nothing is uploaded over an existing cloud save.
        EXPECT_EQ(Uploads(), uploads);
        EXPECT_FALSE(Sent("LoginTime"));
        TearDown();
        SetUp();
    }
}

// A take-over never drops what was bought, earned or set on this device.
TEST_F(LoginChainTest, TakeOverKeepsThePurchaseTheLargerCoinsAndTheDevicesSettings) {
    struct Case {
        const char* what;
        bool localVip, cloudVip;
        std::int32_t localCoins, cloudCoins;
        std::int32_t coins;  // after the take-over
    };
    const Case cases[] = {
        {"bought and earned on the device", true, false, 500, 0, 500},
        {"bought in the cloud, more coins there", false, true, 500, 900, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartGame();
        const std::string name = NewName();
        PlayerData cloud;
        cloud.PassHighestLevel = 40;
        cloud.UnlockHightestLevel = 41;
        cloud.isVip = c.cloudVip;
        cloud.CoinsNum = c.cloudCoins;
        cloud.curLanguage = 12;
        PutCloudSave(name, cloud);
        Record() = PlayerData{};
        UseAccount(name);
        Record().isVip = c.localVip;
        Record().CoinsNum = c.localCoins;
        Record().musicVolum = 0;
        Record().soundVolum = 0.5f;
        Record().isVibrate = false;
        EXPECT_EQ(Chain(), std::vector<bool>{true});
        for (const PlayerData& record : {Record(), Saved()}) {
            EXPECT_EQ(record.PassHighestLevel, 40);
            EXPECT_EQ(record.UnlockHightestLevel, 41);
            EXPECT_EQ(record.curLanguage, 12);
            EXPECT_TRUE(record.isVip);
            EXPECT_EQ(record.CoinsNum, c.coins);
            EXPECT_EQ(record.musicVolum, 0);
            EXPECT_EQ(record.soundVolum, 0.5f);
            EXPECT_FALSE(record.isVibrate);
        }
        TearDown();
        SetUp();
    }
}

// The screens show the taken-over record's language at once, and only a change of it redraws them.
TEST_F(LoginChainTest, TakeOverAnnouncesALanguageChangeOnlyWhenTheLanguageChanges) {
    for (const std::int32_t cloudLanguage : {12, 1}) {
        SCOPED_TRACE(cloudLanguage);
        StartGame();
        const std::string name = NewName();
        PlayerData cloud;
        cloud.PassHighestLevel = 40;
        cloud.UnlockHightestLevel = 41;
        cloud.curLanguage = cloudLanguage;
        PutCloudSave(name, cloud);
        Record() = PlayerData{};
        UseAccount(name);
        Record().curLanguage = 1;
        int changes = 0;
        const auto listener = EventManager::AddEvent(EventName::OnLanguageChange, [&] { ++changes; });
        EXPECT_EQ(Chain(), std::vector<bool>{true});
        EventManager::RemoveEvent(EventName::OnLanguageChange, listener);
        EXPECT_EQ(Record().curLanguage, cloudLanguage);
        EXPECT_EQ(changes, cloudLanguage != 1 ? 1 : 0);
        TearDown();
        SetUp();
    }
}

// Whatever a cloud save holds, what is taken is within the limits and the game stays playable.
TEST_F(LoginChainTest, ACloudSaveOutOfRangeIsTakenWithinTheLimits) {
    StartGame();
    const std::string name = NewName();
    PlayerData cloud;
    cloud.UnlockHightestLevel = -5;
    cloud.PassHighestLevel = std::nan("");
    cloud.curLanguage = 999;
    cloud.CoinsNum = std::numeric_limits<std::int32_t>::min();
    PutCloudSave(name, cloud);
    Record() = PlayerData{};
    UseAccount(name);
    std::vector<std::string> errors;
    const int hook = engine::Log::AddHook([&errors](const std::string& text, const std::string&, engine::LogType type) {
        if (type == engine::LogType::Error) {
            errors.push_back(text);
        }
    });
    EXPECT_EQ(Chain(), std::vector<bool>{true});
    EXPECT_NE(Record().setUpTime, 0);  // the cloud's record was taken
    for (const PlayerData& record : {Record(), Saved()}) {
        EXPECT_EQ(record.UnlockHightestLevel, 1);
        EXPECT_EQ(record.PassHighestLevel, 0);
        EXPECT_EQ(record.curLanguage, 1);
        EXPECT_EQ(record.CoinsNum, 0);
    }
    Tap(engine::Scene::FindObjectOfType<UIHome>(), "Bg/PlayBox");
    const auto* board = engine::Scene::FindObjectOfType<GameContent>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->level(), 1);
    EXPECT_TRUE(board->isBuilt());
    engine::Log::RemoveHook(hook);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_EQ(errors[0].rfind("PlayerData from the cloud save: ", 0), 0u) << errors[0];
}

// A cloud save that cannot be read does not block the account: the chain goes on as for an
// account without one, the local record stays, and its first save replaces the damaged one.
TEST_F(LoginChainTest, ADamagedCloudSaveIsReplacedByTheLocalRecord) {
    StartGame();
    const std::string name = NewName();
    PlayerData cloud;
    cloud.PassHighestLevel = 40;
    cloud.UnlockHightestLevel = 41;
    PutCloudSave(name, cloud);
    DamageCloudSave(name);
    const int uploads = Uploads();
    Record() = PlayerData{};
    UseAccount(name);
    Record().CoinsNum = 500;
    std::vector<std::string> errors;
    const int hook = engine::Log::AddHook([&errors](const std::string& text, const std::string&, engine::LogType type) {
        if (type == engine::LogType::Error) {
            errors.push_back(text);
        }
    });
    EXPECT_EQ(Chain(), std::vector<bool>{true});
    engine::Log::RemoveHook(hook);
    EXPECT_EQ(Record().CoinsNum, 500);
    EXPECT_EQ(Record().PassHighestLevel, 0);
    EXPECT_TRUE(Sent("LoginTime"));
    EXPECT_EQ(Uploads(), uploads + 1);
    EXPECT_EQ(errors, std::vector<std::string>{
                          "cloud load: the save on the server is damaged; the next save replaces it"});
    // The next device's login finds this record in the cloud and takes it over.
    ResetSession();
    Record() = PlayerData{};
    UseAccount(name);
    EXPECT_EQ(Chain(), std::vector<bool>{true});
    EXPECT_EQ(Record().CoinsNum, 500);
    EXPECT_EQ(Uploads(), uploads + 1);
}

TEST_F(LoginChainTest, FailuresEndTheChainWithFalse) {
    struct Case {
        const char* what;
        std::function<void(const std::string& name)> arrange;
        bool ok;
        int uploads;
    };
    const Case cases[] = {
        {"a dropped connection is sent again",
         [](const std::string&) { server_->Fault("/user.html?act=login", "drop"); }, true, 1},
        {"busy server",
         [](const std::string& name) { server_->Control("account", "mname=" + name + "&state=busy"); }, false, 0},
        {"banned account",
         [](const std::string& name) { server_->Control("account", "mname=" + name + "&state=ban&server=s2"); },
         false, 0},
        {"server login code -5",
         [](const std::string&) { server_->Reply("/server.html?act=login", R"({"code":-5})"); }, false, 0},
        {"refused first save",
         [](const std::string&) { server_->Reply("/data.html?act=save4", R"({"code":-2,"ver":"3"})", "gamedata_data"); },
         false, 1},
        {"empty server list",
         [](const std::string&) { server_->Reply("/servers.html?act=serlist2", "[]"); }, false, 0},
        {"account login code 0",
         [](const std::string&) { server_->Reply("/user.html?act=login", R"({"code":0})"); }, false, 0},
        {"a server time past the calendar",
         [](const std::string&) {
             server_->Reply("/api/date.php", R"({"systime":9223372036854775807,"dend":1,"wend":2})");
         },
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartGame();
        const std::string name = NewName();
        UseAccount(name);
        c.arrange(name);
        EXPECT_EQ(Chain(), std::vector<bool>{c.ok});
        EXPECT_EQ(Uploads(), c.uploads);
        TearDown();
        SetUp();
    }
}

TEST_F(LoginChainTest, ServerTimeQueriesAnswerOnce) {
    StartGame();
    server_->Control("clock", "systime=1772625600");
    std::vector<std::int64_t> now, week;
    Manager().GetSeverTimeNow([&](std::int64_t t) { now.push_back(t); });
    Manager().GetWeekEnd([&](std::int64_t t) { week.push_back(t); });
    ASSERT_TRUE(RunUntil([&] { return now.size() + week.size() == 2; }));
    EXPECT_EQ(now, std::vector<std::int64_t>{1772625600});
    EXPECT_EQ(week, std::vector<std::int64_t>{1773014400 - 1772625600});
    // Failing queries: 0 and -1, once each, after the retries.
    server_->Fault("/api/date.php", "status500", -1);
    now.clear();
    week.clear();
    Manager().GetSeverTimeNow([&](std::int64_t t) { now.push_back(t); });
    Manager().GetWeekEnd([&](std::int64_t t) { week.push_back(t); });
    ASSERT_TRUE(RunUntil([&] { return now.size() + week.size() == 2; }));
    Frames(20);
    EXPECT_EQ(now, std::vector<std::int64_t>{0});
    EXPECT_EQ(week, std::vector<std::int64_t>{-1});
}

TEST_F(LoginChainTest, GetSeverTimeUploadsTheRecordOnceTheTimeIsKnown) {
    StartGame();
    UseAccount(NewName());
    ASSERT_EQ(Chain(), std::vector<bool>{true});  // logged in to a server, with the first save
    ASSERT_EQ(Uploads(), 1);
    Manager().GetSeverTime();
    EXPECT_TRUE(RunUntil([&] { return Uploads() == 2; }));
    // A server time that never comes uploads nothing, after all its retries.
    server_->Fault("/api/date.php", "status500", -1);
    const std::size_t asked = server_->Requests("/api/date.php").size();
    Manager().GetSeverTime();
    ASSERT_TRUE(RunUntil([&] { return server_->Requests("/api/date.php").size() == asked + 16; }));
    const double told = engine::Time::time() + 10;  // past the wait after the last failure
    RunUntil([&] { return engine::Time::time() > told; });
    EXPECT_EQ(Uploads(), 2);
}

TEST_F(LoginChainTest, HomeScreenLogsInAsTheGuestAndEnablesPlay) {
    StartGame();
    UIHome* home = Screen<UIHome>(UIName::UIHome);
    ASSERT_NE(home, nullptr);
    home->btnStart->SetInteractable(false);
    home->SdkLogin();
    ASSERT_TRUE(RunUntil([&] { return home->btnStart->interactable(); }));
    EXPECT_EQ(Record().UserName, uid_);
    EXPECT_EQ(CountCalls("GuestLogin"), 1);
    EXPECT_EQ(CountCalls("Login"), 0);
    // A second SDK login in the same run changes nothing.
    home->SdkLogin();
    SettleSdk();
    Frames(30);
    EXPECT_EQ(server_->Requests("/user.html?act=login").size(), 1u);
}

TEST_F(LoginChainTest, AccountPreferenceTakesTheSdkAccountLogin) {
    engine::Preferences::SetInt("guest", 0);
    StartGame();
    UIHome* home = Screen<UIHome>(UIName::UIHome);
    ASSERT_NE(home, nullptr);
    home->SdkLogin();
    SettleSdk();
    ASSERT_TRUE(RunUntil([&] { return !server_->Requests("/user.html?act=login").empty(); }));
    EXPECT_EQ(CountCalls("Login"), 1);
    EXPECT_EQ(CountCalls("GuestLogin"), 0);
    engine::Preferences::DeleteKey("guest");
}

TEST_F(LoginChainTest, LoginWithoutANameSendsNothing) {
    StartGame();
    Record().UserName.clear();
    Screen<UIHome>(UIName::UIHome)->Login();
    Frames(30);
    EXPECT_TRUE(server_->Requests().empty());
}

// Nothing secret reaches the log: not the account's password (the SDK uid), the session secret,
// the save password, the signing salt, the blob, nor any request's signature.
TEST_F(LoginChainTest, LogHoldsNoSecret) {
    std::vector<std::string> lines;
    const int hook = engine::Log::AddHook(
        [&lines](const std::string& text, const std::string& stack, engine::LogType) {
            lines.push_back(text + "\n" + stack);
        });
    StartGame();
    UIHome* home = Screen<UIHome>(UIName::UIHome);
    ASSERT_NE(home, nullptr);
    home->SdkLogin();
    ASSERT_TRUE(RunUntil([&] { return !Record().isFirstLogin; }));
    ASSERT_TRUE(RunUntil([&] { return Uploads() == 1; }));
    // A failing request and a refused save log their own lines.
    server_->Fault("/data.html?act=save4", "badsign");
    Manager().SaveData();
    for (int i = 0; i < 120; ++i) {
        host->RunFrame(0.25);  // past the failed save's retries
        engine::HttpClient::Wait(std::chrono::milliseconds(2));
    }
    engine::Log::RemoveHook(hook);

    const Network& n = Network::instance();
    std::vector<std::string> secrets = {uid_, n.userdata.secret, n.userdata.savepwd, n.token,
                                        VerumoFW::QovFWSettings::Instance().Key};
    for (const auto& request : server_->Requests()) {
        if (request["query"].contains("sign")) {
            secrets.push_back("sign=" + request["query"]["sign"].get<std::string>());
        }
        if (request["query"].contains("pass")) {
            secrets.push_back(request["query"]["pass"].get<std::string>());
        }
        const std::string body = request["body"].get<std::string>();
        if (body.rfind("gamedata_data=", 0) == 0) {
            // A piece of the blob past its constant gzip header.
            secrets.push_back(VerumoFW::Protocol::UrlDecode(body.substr(14)).substr(16, 24));
        }
    }
    ASSERT_GT(secrets.size(), 10u);
    for (const std::string& secret : secrets) {
        ASSERT_FALSE(secret.empty());
        for (const std::string& line : lines) {
            EXPECT_EQ(line.find(secret), std::string::npos) << "\"" << secret << "\" in: " << line;
        }
    }
}

// The reachability probes, with the probe sites of the fixture settings on the stand-in.
class ProbesTest : public LoginChainTest {
protected:
    void SetUp() override {
        LoginChainTest::SetUp();
        server_->PutFile("site.html", "one");
        server_->PutFile("site2.html", "two");
        StartGame();
        engine::Resources::SetRoot(SCREENS_TEST_FIXTURES);
    }
    void TearDown() override {
        engine::Resources::SetRoot(TEST_ASSETS_DIR);
        LoginChainTest::TearDown();
    }
    // Runs until every callback answered, then 10 s of game time more, in which none may answer
    // again.
    void AwaitAll(const std::vector<std::vector<bool>*>& answers) {
        ASSERT_TRUE(RunUntil([&] {
            return std::all_of(answers.begin(), answers.end(), [](const auto* a) { return !a->empty(); });
        }));
        for (int i = 0; i < 40; ++i) {
            host->RunFrame(0.25);
            engine::HttpClient::Wait(std::chrono::milliseconds(2));
        }
    }
    static std::function<void(bool)> Into(std::vector<bool>& out) {
        return [&out](bool ok) { out.push_back(ok); };
    }
};

TEST_F(ProbesTest, SingleSiteProbesAnswerTheirOwnCallbackOnce) {
    struct Case {
        const char* what;
        std::string fault;  // on the first site
        bool first;
    };
    const Case cases[] = {
        {"200", "", true},
        {"500", "status500", false},
        {"time-out", "delay", false},
        {"dropped", "drop", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_->Reset();
        if (!c.fault.empty()) {
            server_->Fault("/site.html", c.fault, 2, 1500);
        }
        // Two overlapping probes of the same site: each answers its own callback.
        std::vector<bool> a, b, second;
        Manager().CheckInternetConnection(Into(a));
        Manager().CheckInternetConnection(Into(b));
        Manager().CheckInternetConnectionBD(Into(second));
        AwaitAll({&a, &b, &second});
        EXPECT_EQ(a, std::vector<bool>{c.first});
        EXPECT_EQ(b, std::vector<bool>{c.first});
        EXPECT_EQ(second, std::vector<bool>{true});
    }
}

TEST_F(ProbesTest, TwoSiteProbesAnswerOnce) {
    struct Case {
        const char* what;
        bool firstFails, secondFails;
        int secondDelayMs;  // the second site answers this late
        bool state, dual;   // the answers of the one-after-the-other and the both-at-once probe
    };
    const Case cases[] = {
        {"both reached", false, false, 0, true, true},
        {"first fails", true, false, 0, true, true},
        {"second fails", false, true, 0, true, true},
        {"both fail", true, true, 0, false, false},
        // A failure is told only after the chain's wait; a success later still wins the race,
        // while the single-site probe's own 1 s time-out has given up on it.
        {"first fails, second answers late", true, false, 1500, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_->Reset();
        if (c.firstFails) {
            server_->Fault("/site.html", "status500", -1);
        }
        if (c.secondFails) {
            server_->Fault("/site2.html", "drop", -1);
        }
        if (c.secondDelayMs > 0) {
            server_->Fault("/site2.html", "delay", -1, c.secondDelayMs);
        }
        std::vector<bool> state, dual;
        Manager().CheckInternetConnectState(Into(state));
        Manager().CheckInternetConnectionState(Into(dual));
        AwaitAll({&state, &dual});
        EXPECT_EQ(state, std::vector<bool>{c.state});
        EXPECT_EQ(dual, std::vector<bool>{c.dual});
    }
}

}  // namespace
