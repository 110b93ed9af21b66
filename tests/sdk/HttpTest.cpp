// The SDK server client against the game-server client: the same chain, told apart by the
// points of its profile.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/base/Files.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "net/Config.h"
#include "net/Network.h"
#include "net/QovFW.h"
#include "net/protocol/Protocol.h"
#include "sdk/Config.h"
#include "sdk/ErrorCode.h"
#include "sdk/Http.h"
#include "net/protocol/QovFWSettings.h"
#include "sdk/VerumoApp.h"
#include "sdk/VerumoSettings.h"
#include "tests/engine/base/TempDir.h"
#include "tests/sdk/support/SdkServerFixture.h"

namespace {

using VerumoFW::Json;
using VerumoFW::Network;
using VerumoFW::Params;
using VerumoFW::Protocol;
using VerumoSDK::Http;

// One client seen through the operations both share.
struct Client {
    // Rows also use it to pick a client where no operation here covers the call. They compare it
    // as std::string, since comparing the pointers would not compare the text.
    const char* name;
    // Has to equal the salt in the settings this client reads, because the first row signs with it
    // and expects the client to agree.
    std::string salt;
    // Returns the tail of the query, from the leading "&" to the sign, ready to be appended to an
    // address that already has its "?".
    std::function<std::string(Params&)> sign;
    // Gives an empty reply when the signature does not fit. The time has to be the one the reply
    // was signed with.
    std::function<Network::Reply(std::string_view text, std::int64_t time)> check;
    // An address on the client's own server that the stand-in answers from a scripted reply.
    std::string address;
    // Without a cacheKey the call is an uncached one. With a key, the time must be 0.
    std::function<void(const std::string& url, std::int64_t time, std::optional<std::string> cacheKey,
                       Network::Callback callback)>
        post;
    std::function<Network::Reply(const std::string& key)> cache;
    std::function<void(const std::string& url, const std::string& path, Network::ProgressCallback)> download;
    std::function<std::int64_t()> requestTime;
    std::function<int()> timeout;
    // Points at the client's own switch, so a write acts on the live client. A row that sets it
    // has to clear it again, or the client stays paused for the next one.
    bool* pause;
    bool* pauseRequest;  // none for the game-server client
    std::function<engine::Component*()> host;
    std::function<void(const std::string& key)> clearCache;  // none for the game-server client
};

// Built on the first call and kept, so the address is read from Config once and later changes to
// the settings do not reach it. The values are matched to the fields of Client by position, so
// their order must follow the struct.
const Client& GameClient() {
    static const Client client{
        "Network",
        "TestSalt-0123456789ab",
        [](Params& p) { return Network::Form_to_Http(p); },
        [](std::string_view text, std::int64_t time) { return Network::Http_to_JsonObject(text, time, false); },
        VerumoFW::Config::gameexcelurl(),
        [](const std::string& url, std::int64_t time, std::optional<std::string> key, Network::Callback cb) {
            // The 0 asks for no repeat after a failure, so a request is sent once. With 2 in this
            // place, as in the transport test below, three requests go out.
            Network::instance().Post(url, time, 0, std::nullopt, std::move(key), std::move(cb));
        },
        [](const std::string& key) { return Network::GetCacheData(key); },
        [](const std::string& url, const std::string& path, Network::ProgressCallback cb) {
            Network::instance().DownloadFile(url, path, std::move(cb));
        },
        [] { return Network::RequestTime(); },
        [] { return Network::Timeout(); },
        &Network::instance().Pause,
        nullptr,
        []() -> engine::Component* { return Network::GetQovFW(); },
        nullptr,
    };
    return client;
}

// The counterpart of GameClient with the same field order. It fills the two fields that are null
// there, the request pause and ClearCache, which is what rows test to tell whether a client has
// them.
const Client& SdkClient() {
    static const Client client{
        "Http",
        "TestSdkSalt-012345678",
        [](Params& p) { return Http::instance().Form_to_Http(p); },
        [](std::string_view text, std::int64_t time) { return Http::Http_to_JsonObject(text, time, false); },
        // The level-data path: one of the two where the stand-in takes the cached requests' time 0.
        "http://sdkserver.verumo.example/api/level.php?act=getpass",
        [](const std::string& url, std::int64_t time, std::optional<std::string> key, Network::Callback cb) {
            Http::instance().Post(url, time, 0, std::nullopt, std::move(key), std::move(cb));
        },
        [](const std::string& key) { return Http::GetCacheData(key); },
        [](const std::string& url, const std::string& path, Network::ProgressCallback cb) {
            Http::instance().DownloadFile(url, path, std::move(cb));
        },
        [] { return Http::RequestTime(); },
        [] { return Http::Timeout(); },
        &Http::instance().Pause,
        &Http::instance().IsPauseRequest,
        []() -> engine::Component* { return Http::GetQovSDK(); },
        [](const std::string& key) { Http::ClearCache(key); },
    };
    return client;
}

class HttpAgainstNetworkTest : public sdktest::SdkServerFixture {
protected:
    // Collects what a callback reported. Calls is a count and not a flag, so that a second report
    // would show; ok and reply mean nothing while it is 0. The reply can be empty even when ok is
    // true.
    struct Outcome {
        int calls = 0;
        bool ok = false;
        Network::Reply reply;
    };
    static std::string Target(const Client& c) {
        const std::string& a = c.address;
        return a.substr(a.find('/', std::string("http://").size()));
    }
    // A signed request to the client's scripted address, sent once; runs until it reports.
    Outcome Send(const Client& c, std::optional<std::string> cacheKey = std::nullopt, double dt = 0.05) {
        // Cached requests are signed and checked with the time 0.
        const std::int64_t time = cacheKey ? 0 : c.requestTime();
        Params params{{"time", std::to_string(time)}, {"k", "v"}};
        const std::string url = c.address + c.sign(params);
        Outcome out;
        // The callback writes into the local out, so frames have to run until it has reported
        // before out is returned.
        c.post(url, time, std::move(cacheKey), [&out](bool ok, const Network::Reply& reply) {
            ++out.calls;
            out.ok = ok;
            out.reply = reply;
        });
        EXPECT_TRUE(RunUntil([&] { return out.calls > 0; }, dt));
        return out;
    }
    // Looks for either of two messages, one for a bad live reply and one for a bad cache file. It
    // sees whatever was logged since log_ was last cleared, so a row relies on the clearing in the
    // loop at the end of the test.
    bool LoggedBadReply() const {
        for (const auto& e : Errors()) {
            if (e.find("请求结果异常") != std::string::npos || e.find("获取本地缓存结果异常") != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    using Case = std::function<std::string(const Client&)>;
};

// Runs each row once per client and compares the text it returns with the text expected for that
// client. Where both texts are equal, the row pins down behaviour the two share.
TEST_F(HttpAgainstNetworkTest, TheTwelveDifferences) {
    // The run function describes what it saw as text, so that a mismatch prints both behaviours in
    // full.
    struct Row {
        const char* point;
        Case run;
        std::string network;
        std::string http;
    };
    const Row rows[] = {
        {"salt of signatures, reply checks and caches",
         [](const Client& c) {
             Params p{{"time", "905"}, {"pid", "11"}};
             const std::string query = c.sign(p);
             // The signature covers the values in key order, not in the order given: pid 11, then
             // time 905, joined to "11905" and followed by the salt.
             const bool signs = query == "&pid=11&time=905&sign=" + Protocol::Md5("11905" + c.salt);
             const std::string other = c.salt == kSdkSalt ? kGameSalt : kSdkSalt;
             // The same text and time are checked twice, once signed with the client's own salt
             // and once with the other's. Without the second check, a client that accepts any
             // signature would pass.
             const bool checks = c.check(Protocol::SignReply("{}", 7, c.salt), 7).has_value() &&
                                 !c.check(Protocol::SignReply("{}", 7, other), 7).has_value();
             return std::string(signs && checks ? "own salt" : "wrong salt");
         },
         "own salt", "own salt"},
        {"base address",
         [](const Client& c) {
             return std::string(c.name) == "Http" ? VerumoSDK::Config::getdate() : VerumoFW::Config::getdate();
         },
         "http://api.qov.verumo.example/api/date.php?", "http://sdkserver.verumo.example/api/cfgdate.php?"},
        {"no server parameter in SDK addresses",
         [](const Client& c) {
             const std::string url = std::string(c.name) == "Http" ? VerumoSDK::Config::getpm() : VerumoFW::Config::getlevel();
             return url.substr(url.find("?"));
         },
         "?act=getlevel", "?act=getpm2"},
        {"request time: the device clock plus the offset",
         [](const Client& c) { return std::to_string(c.requestTime() - VerumoSDK::VerumoApp::GetCurTime()); },
         "1234", "1234"},
        {"time-out read per exchange: the wait after a failure",
         [this](const Client& c) {
             // Only the SDK's settings change, so the game-server client keeps its 1 second while
             // the SDK client must pick up 3 without a restart.
             VerumoSDK::VerumoSettings::Instance().网络模块默认超时秒数 = 3;  // changed after start-up
             this->server_->Reply(Target(c), R"({"code":1})");
             this->server_->Fault(Target(c), "status500");
             const double before = engine::Time::time();
             this->Send(c, std::nullopt, 0.05);
             // The exchange itself takes a few frames more.
             return std::to_string(c.timeout()) + " s, reported after " +
                    std::to_string(static_cast<int>(engine::Time::time() - before)) + " s";
         },
         "1 s, reported after 1 s", "3 s, reported after 3 s"},
        {"IsPauseRequest holds requests back",
         [this](const Client& c) {
             this->server_->Reply(Target(c), R"({"code":1})");
             bool dummy = false;
             // The game-server client has no such switch. Its row sets a dummy instead, which
             // holds nothing back, so its request goes out during the 40 frames.
             bool& pause = c.pauseRequest ? *c.pauseRequest : dummy;
             pause = true;
             Outcome out;
             const std::int64_t time = c.requestTime();
             Params p{{"time", std::to_string(time)}};
             c.post(c.address + c.sign(p), time, std::nullopt, [&](bool ok, const Network::Reply&) {
                 ++out.calls;
                 out.ok = ok;
             });
             // A request that is held back gives no event to wait for, so a fixed number of frames
             // has to pass before the requests are counted.
             this->RunFrames(40);
             const std::size_t whilePaused = this->server_->Requests(Target(c)).size();
             pause = false;
             // The held request must go out by itself once the switch is off. Waiting for it also
             // keeps out and time in scope until the callback has run.
             EXPECT_TRUE(this->RunUntil([&] { return out.calls > 0; }));
             return "sent while paused: " + std::to_string(whilePaused) + ", then ok " + std::to_string(out.ok);
         },
         "sent while paused: 1, then ok 1", "sent while paused: 0, then ok 1"},
        {"a reply that fails its check",
         [this](const Client& c) {
             this->server_->Reply(Target(c), R"({"code":1})");
             // The exchange itself succeeds and only the check fails, so ok is true while the
             // reply is empty. Callers therefore have to look at the reply too, not at ok alone.
             this->server_->Fault(Target(c), "badsign");
             const Outcome out = this->Send(c);
             return std::string(out.ok && !out.reply ? "(true, nothing)" : "other") +
                    (this->LoggedBadReply() ? ", logged" : ", silent");
         },
         "(true, nothing), logged", "(true, nothing), silent"},
        {"cached call, code other than 1, no cache yet",
         [this](const Client& c) {
             this->server_->Reply(Target(c), R"({"code":-2,"live":1})");
             // With no cache file to fall back on, the clients part: the SDK client hands over the
             // live reply with code -2, the game-server client hands over nothing.
             const Outcome out = this->Send(c, std::string("cfg.cache"));
             return out.reply ? out.reply->dump() : std::string("nothing");
         },
         "nothing", R"({"code":-2,"live":1})"},
        {"a cache file that fails its check",
         [this](const Client& c) {
             // The text is signed with time 0, as cached data is, and the extra "x" then spoils
             // it. The stream is a temporary that closes at the end of the statement, so the file
             // is complete before it is read.
             std::ofstream(this->DataFile("bad.cache")) << Protocol::SignReply("{\"a\":1}", 0, c.salt) << "x";
             const bool nothing = !c.cache("bad.cache").has_value();
             return std::string(nothing ? "nothing" : "read") + (this->LoggedBadReply() ? ", logged" : ", silent");
         },
         "nothing, logged", "nothing, silent"},
        {"ClearCache",
         [this](const Client& c) {
             std::ofstream(this->DataFile("old.cache")) << "x";
             // The game-server client has nothing to call here, so its file stays and the row
             // reports "kept".
             if (c.clearCache) {
                 c.clearCache("old.cache");
                 c.clearCache("never.cache");  // no file: nothing happens
                 c.clearCache("../escape");    // outside the folder: refused quietly
             }
             return std::string(engine::Files::Exists(this->DataFile("old.cache")) ? "kept" : "removed");
         },
         "kept", "removed"},
        {"download stops on its own client's Pause only",
         [this](const Client& c) {
             this->server_->PutFile("big.bin", nettest::PatternBytes(64 * 1024));
             // Slows the transfer down so that it is still under way when the pauses below are
             // set.
             this->server_->Fault("/big.bin", "slow", -1, 20);
             const Client& other = std::string(c.name) == "Http" ? GameClient() : SdkClient();
             int reports = 0;
             c.download("http://files.verumo.example/big.bin", this->DataFile("big.bin"),
                        [&](std::int64_t, std::int64_t) { ++reports; });
             // Waits for the first report, so that the pauses meet a running download and not one
             // that has yet to start.
             EXPECT_TRUE(this->RunUntil([&] { return reports > 0; }));
             *other.pause = true;
             this->RunFrames(3);
             const int withOthersPause = reports;
             *other.pause = false;
             *c.pause = true;
             this->RunFrames(3);
             // Taken three frames after the pause, so that a report already on its way is not held
             // against it. The 20 frames that follow must add none.
             const int stoppedAt = reports;
             this->RunFrames(20);
             *c.pause = false;
             // One report came before the other client's pause, so only a count above 1 shows that
             // the download went on under it.
             return std::string(withOthersPause > 1 ? "ran on, " : "stopped early, ") +
                    (reports == stoppedAt ? "stopped by its own" : "ran on");
         },
         "ran on, stopped by its own", "ran on, stopped by its own"},
        {"host object",
         [](const Client& c) { return c.host()->gameObject()->name(); },
         "QovFW", "QovSDK"},
    };
    for (const Row& row : rows) {
        for (const Client* c : {&GameClient(), &SdkClient()}) {
            // Server script, log and SDK settings start afresh for each run. Otherwise a fault, an
            // error line or the 3 second time-out of an earlier row would decide a later one.
            server_->Reset();
            log_.clear();
            VerumoSDK::VerumoSettings::ResetInstance();
            const std::string seen = row.run(*c);
            EXPECT_EQ(seen, c == &GameClient() ? row.network : row.http) << row.point << " (" << c->name << ")";
        }
    }
}

// Covers the case the table leaves out: a good cache file exists when the live reply has a code
// other than 1. The file wins, and only a reply with code 1 may overwrite it.
TEST_F(HttpAgainstNetworkTest, ACachedCallPrefersAValidCacheFileToALiveReplyWithAnotherCode) {
    ASSERT_TRUE(Http::SaveCache("cfg.cache", Json{{"code", 1}, {"cached", true}}));
    server_->Reply(Target(SdkClient()), R"({"code":-2,"live":1})");
    const Outcome other = Send(SdkClient(), std::string("cfg.cache"));
    ASSERT_TRUE(other.reply.has_value());
    EXPECT_EQ((*other.reply)["cached"], true);
    // A reply with code 1 replaces the file, as received.
    server_->Reply(Target(SdkClient()), R"({"code":1,"fresh":1})");
    const Outcome good = Send(SdkClient(), std::string("cfg.cache"));
    EXPECT_EQ((*good.reply)["fresh"], 1);
    // Reads the file back, as the reply handed to the callback does not prove that it was also
    // saved.
    EXPECT_EQ((*Http::GetCacheData("cfg.cache"))["fresh"], 1);
}

TEST_F(HttpAgainstNetworkTest, TransportFailuresEndInTheNoNetworkErrorObject) {
    server_->Reply(Target(SdkClient()), R"({"code":1})");
    server_->Fault(Target(SdkClient()), "status500", -1);
    const std::int64_t time = Http::RequestTime();
    Params params{{"time", std::to_string(time)}};
    const std::string url = SdkClient().address + Http::instance().Form_to_Http(params);
    Outcome out;
    // The 2 allows two repeats after the first try, which makes the three requests counted at the
    // end. All of them end in one report.
    Http::instance().Post(url, time, 2, std::nullopt, [&](bool ok, const Http::Reply& reply) {
        ++out.calls;
        out.ok = ok;
        out.reply = reply;
    });
    // Larger steps of 0.5 get through the waits between the tries in fewer frames.
    ASSERT_TRUE(RunUntil([&] { return out.calls > 0; }, 0.5));
    // Keeps running after the report, so that a late second one would raise calls above 1.
    RunFrames(10, 0.5);
    EXPECT_EQ(out.calls, 1);
    EXPECT_FALSE(out.ok);
    // The expected object is built with an arbitrary text and still equals the reply, so for
    // NoNetwork the text passed in plays no part.
    EXPECT_EQ(*out.reply, Http::error_msg(VerumoSDK::ErrorCode::NoNetwork, "ignored"));
    EXPECT_EQ(server_->Requests(Target(SdkClient())).size(), 3u);
}

TEST_F(HttpAgainstNetworkTest, AnEmptySaltSignsTheValuesAloneWithOneErrorThatNeverShowsTheSalt) {
    Params first{{"time", "1"}};
    Http::instance().Form_to_Http(first);  // signed with the fixture's salt
    // Emptied after a first signature was made, which shows that the salt is read for each
    // signature and not kept from the first.
    VerumoSDK::VerumoSettings::Instance().andAdjustToken = "";
    Params params{{"time", "905"}, {"pid", "11"}, {"sdk", "2"}};
    // The values in key order are 11, 2 and 905, so the text that is hashed is "112905" with
    // nothing after it.
    EXPECT_EQ(Http::instance().Form_to_Http(params), "&pid=11&sdk=2&time=905&sign=" + Protocol::Md5("112905"));
    Params again{{"time", "1"}};
    // A second signature with the salt still empty must not log the error again.
    Http::instance().Form_to_Http(again);
    RunFrames(1);
    int errors = 0;
    for (const auto& e : Errors()) {
        errors += e.find("salt") != std::string::npos;
    }
    EXPECT_EQ(errors, 1);
    // Goes through the whole log and not just the errors, as the salt must not appear at any
    // level.
    for (const auto& line : log_) {
        EXPECT_EQ(line.text.find(kSdkSalt), std::string::npos);
    }
}

TEST_F(HttpAgainstNetworkTest, ATimeOutOutsideOneTo120SecondsGivesWayToTheDefaultWithOneError) {
    struct Case {
        int seconds;
        int used;
        int errors;  // while the value stays, however often it is read
    };
    // The cases run in this order and build on each other. Going from 0 to -5 logs again because
    // the value changed; the closing 0 logs again because valid values came in between. Both ends,
    // 1 and 120, are valid.
    const Case cases[] = {{0, 15, 1},   {-5, 15, 1}, {121, 15, 1}, {INT32_MIN, 15, 1},
                          {INT32_MAX, 15, 1}, {1, 1, 0}, {120, 120, 0}, {0, 15, 1}};
    for (const Case& c : cases) {
        log_.clear();
        VerumoSDK::VerumoSettings::Instance().网络模块默认超时秒数 = c.seconds;
        EXPECT_EQ(Http::Timeout(), c.used) << c.seconds;
        // The second read must give the same value without adding a second error.
        EXPECT_EQ(Http::Timeout(), c.used) << c.seconds;
        int errors = 0;
        for (const auto& e : Errors()) {
            errors += e.find("网络模块默认超时秒数") != std::string::npos;
        }
        EXPECT_EQ(errors, c.errors) << c.seconds;
    }
    // The chain takes the held value too: a failure is reported after the default's wait.
    VerumoSDK::VerumoSettings::Instance().网络模块默认超时秒数 = 0;
    server_->Reply(Target(SdkClient()), R"({"code":1})");
    server_->Fault(Target(SdkClient()), "status500");
    const double before = engine::Time::time();
    const Outcome out = Send(SdkClient(), std::nullopt, 0.05);
    EXPECT_FALSE(out.ok);
    // (The exchange itself takes a few frames more.)
    EXPECT_GE(engine::Time::time() - before, 15.0);
    // The upper bound leaves 2 seconds for the frames of the exchange, yet would catch a wait that
    // ran twice.
    EXPECT_LT(engine::Time::time() - before, 17.0);
}

// Each client's settings asset, damaged inside its salt: the error names the file and the place,
// and neither the log nor the error-log upload that carries it to the server holds the salt.
TEST_F(HttpAgainstNetworkTest, ADamagedSettingsAssetNamesItsPlaceButNeverItsSalt) {
    const std::string salt = "Kn0wnSalt-5Hq2Vw9XeMb";
    struct Case {
        const char* file;
        std::string text;
        const char* place;
        std::function<bool()> loads;
    };
    // The places point just behind the salt. In the first text, 21 characters precede the salt and
    // it has 21 itself, so the raw line break is column 43. In the second, 26 and 21 put the end
    // of the text at column 48. The ten Chinese characters count as one column each; counted in
    // UTF-8 bytes, the place would be 68.
    const Case cases[] = {
        {"VerumoSettings.json", "{\n  \"andAdjustToken\": \"" + salt + "\n\"}", "line 2, column 43",
         [] { return VerumoSDK::VerumoSettings::NullableInstance() != nullptr; }},
        {"QovFWSettings.json", "{\"网络模块默认超时秒数\": 1, \"Key\": \"" + salt, "line 1, column 48",
         [] { return VerumoFW::QovFWSettings::NullableInstance().has_value(); }},
    };
    VerumoFW::QovFWSettings::Instance();  // the uploads go out with the fixture's settings
    Network::GetQovFW();                  // whose host uploads every error
    TempDir root;
    std::filesystem::create_directories(root.File("Settings"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        server_->Reset();
        log_.clear();
        std::ofstream(root.File(std::string("Settings/") + c.file)) << c.text;
        // The cache has to be cleared after each change of root. Otherwise the first load could
        // return the intact asset read earlier, and later code could keep the result of the
        // damaged one.
        engine::Resources::SetRoot(root.path());
        engine::Resources::ClearCache();
        EXPECT_FALSE(c.loads());
        engine::Resources::SetRoot(NET_TEST_FIXTURES);
        engine::Resources::ClearCache();
        const auto errors = Errors();
        // Stops the test here if the list is empty, as the next lines read its first entry.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(std::string("Settings/") + c.file), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.place), std::string::npos) << errors[0];
        ASSERT_TRUE(RunUntil([&] { return !server_->Requests("/api/vade.php?act=log").empty(); }));
        const Json upload = server_->Requests("/api/vade.php?act=log")[0];
        // Shows that the upload really carries the error, so the missing salt below is not due to
        // an empty message.
        EXPECT_NE(upload["query"]["log"].get<std::string>().find(c.file), std::string::npos);
        for (const auto& line : log_) {
            // Searches for the first 8 characters only, so a message that quotes just the
            // beginning of the salt is caught as well.
            EXPECT_EQ(line.text.find(salt.substr(0, 8)), std::string::npos) << line.text;
        }
        for (const Json& request : server_->Requests()) {
            EXPECT_EQ(request.dump().find(salt.substr(0, 8)), std::string::npos) << request.dump();
        }
    }
}

TEST_F(HttpAgainstNetworkTest, TheHostIsMadeOnceAndAnExistingOneIsKeptEvenWhenDisabled) {
    VerumoSDK::QovSDK* host = Http::GetQovSDK();
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->gameObject()->isPersistent());
    // A lookup that considered only enabled components would miss this host and make a second one.
    host->SetEnabled(false);
    EXPECT_EQ(Http::GetQovSDK(), host);
    Http::onAfterSceneLoad();
    // The argument true includes disabled components. Without it the disabled host would not be
    // counted.
    EXPECT_EQ(engine::Scene::FindObjectsOfType<VerumoSDK::QovSDK>(true).size(), 1u);
    host->SetEnabled(true);
}

}  // namespace
