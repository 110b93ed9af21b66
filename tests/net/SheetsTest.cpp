// Configuration sheets, level windows and their merge, level-data sets with their throttle, saved
// levels and the version list, against the stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "engine/base/Application.h"
#include "net/Network.h"
#include "net/protocol/ErrorCode.h"
#include "tests/net/support/SessionFixture.h"

namespace VerumoFW {
namespace {

using nettest::Answer;

const std::string kExcel = "/servers.html?act=gameexcel";
const std::string kLevelData = "/api/level.php?act=getpass";
const std::string kGetLevel = "/api/level.php?act=getlevel";
const std::string kLevelConfig = "/api/vade.php?act=levelconfig";
const std::string kSaveLevel = "/api/level.php?act=savelevel";
const std::string kLoadLevel = "/api/level.php?act=loadlevel";
const std::string kVersions = "/api/vade.php?act=verlist";

// Network is a singleton, so its stores and throttle times outlive a test. The fixture clears them
// before and after each test, and tables that run several cases clear them again where one case
// could feed the next.
class SheetsTest : public nettest::SessionFixture {
protected:
    Network& n = Network::instance();

    // The base fixture is set up before ResetStores touches the data folder inherited from it;
    // TearDown runs the other way round and clears the stores before the base goes down.
    void SetUp() override {
        SessionFixture::SetUp();
        engine::Application::SetIdentifier("com.pipepuzzle.game");
        ResetStores();
    }
    void TearDown() override {
        ResetStores();
        SessionFixture::TearDown();
    }
    // Forgets the level stores, the throttle and every cache file.
    void ResetStores() {
        std::filesystem::remove_all(data_);
        // The folder is made again at once because tests save cache files into it directly.
        std::filesystem::create_directories(data_);
        n.dicLevelData.clear();
        n.verlist = Json::array();
        n.lastGetLevelTime = 0;
        n.lastGetLevelCacheTime = 0;
        // Drops a clock that a test installed. The clock of the throttle test refers to a local
        // variable of that test, so keeping it in the singleton would leave a dangling reference
        // for the next caller.
        n.levelDataClock = nullptr;
    }

    // The query of the only request recorded for `target`.
    Json OnlyQuery(const std::string& target) {
        const Json requests = server_->Requests(target);
        // A non-void function cannot use ASSERT_EQ, so a wrong count is recorded here and the
        // function goes on: no request gives an empty object, several give the query of the last
        // one.
        EXPECT_EQ(requests.size(), 1u) << target;
        return requests.empty() ? Json::object() : requests.back()["query"];
    }
    // Levels of a store's list, in order.
    static std::vector<int> LevelNums(const Json& store) {
        // The store must have a "list" whose records each hold an integer "levelnum"; get<int>
        // throws on another type, so a malformed store fails the test instead of being skipped.
        std::vector<int> out;
        for (const Json& record : store["list"]) {
            out.push_back(record["levelnum"].get<int>());
        }
        return out;
    }
    // Store({{8, 80}}) gives {"list":[{"levelnum":8,"updtime":80,"v":"old"}]}. The "v" mark lets
    // the merge test tell a replaced record from one that was kept.
    static Json Store(std::initializer_list<std::pair<int, int>> levelsAndTimes) {
        Json list = Json::array();
        for (const auto& [num, updtime] : levelsAndTimes) {
            list.push_back({{"levelnum", num}, {"updtime", updtime}, {"v", "old"}});
        }
        return Json{{"list", list}};
    }
};

TEST_F(SheetsTest, EveryEndpointGoesToItsHostAndPathWithItsKeys) {
    struct Case {
        std::string what;
        std::function<void(Network&, Answer&)> call;
        std::string host;
        std::string target;
        std::set<std::string> keys;
        std::string body;
    };
    // CheckVersion reports a bool and an int instead of a reply, so this adapter fills the same
    // Answer from it and drops the int. It refers to the Answer, which therefore has to live until
    // the callback has run.
    auto ignoreInt = [](Answer& out) { return [&out](bool ok, int) { ++out.calls, out.ok = ok; }; };
    const Case cases[] = {
        {"sheet", [](Network& n, Answer& out) { n.GetExcel("sheet1", Into(out)); }, "member.qov.verumo.example",
         kExcel, {"time", "macode", "apkname", "code", "ver", "pid", "pkgver", "updtime"}, ""},
        {"level data", [](Network& n, Answer& out) { n.GetLevelData("set1", 300, Into(out)); }, "sdk.verumo.example",
         kLevelData, {"time", "macode", "app", "code", "ver", "pid", "pkgver", "updtime"}, ""},
        {"window", [](Network& n, Answer& out) { n.GetLevelConfig("m", 1, 10, Into(out)); }, "api.qov.verumo.example",
         kGetLevel,
         {"time", "scode", "userid", "pkg", "mode", "start", "limit", "lastend", "laststart", "updtime", "pkgver",
          "pid"},
         ""},
        {"level config", [](Network& n, Answer& out) { n.GetLevelConfig(Into(out)); }, "api.qov.verumo.example",
         kLevelConfig, {"time"}, ""},
        {"save level",
         [](Network& n, Answer& out) { n.SaveLevel("L1", "a b&c", Network::Fields{{"extra", "x"}}, Into(out)); },
         "api.qov.verumo.example", kSaveLevel, {"time", "id", "pkg", "pkgver", "pid", "extra"}, "ldata=a+b%26c"},
        {"load level", [](Network& n, Answer& out) { n.LoadLevel("L1", Into(out)); }, "api.qov.verumo.example",
         kLoadLevel, {"time", "id", "pkg", "pkgver", "pid"}, ""},
        {"versions", [&](Network& n, Answer& out) { n.CheckVersion(3, ignoreInt(out)); }, "api.qov.verumo.example",
         kVersions, {"time", "pid", "sdk", "ver", "pname", "pkgver", "level"}, ""},
    };
    for (const Case& c : cases) {
        // Clears the records of the case before, so that the count below belongs to this call
        // alone.
        server_->Reset();
        Answer out;
        c.call(n, out);
        Await(out);
        const Json requests = server_->Requests(c.target);
        ASSERT_EQ(requests.size(), 1u) << c.what;
        const Json& request = requests[0];
        // Compared as a prefix, so a port after the host name does not matter. A host shorter than
        // expected still fails, because substr then returns the whole shorter text.
        EXPECT_EQ(request["host"].get<std::string>().substr(0, c.host.size()), c.host) << c.what;
        EXPECT_TRUE(request["signOk"].get<bool>()) << c.what;
        std::set<std::string> keys;
        for (const auto& [key, value] : request["query"].items()) {
            if (key != "act" && key != "sign") {
                keys.insert(key);
            }
        }
        // Comparing whole sets catches a key that is missing as well as one that was added.
        EXPECT_EQ(keys, c.keys) << c.what;
        EXPECT_EQ(request["body"].get<std::string>(), c.body) << c.what;
    }
}

// The cache file is written first and no request made it. Its updtime goes out as the version
// held, so the server can answer code 0 without sending the sheet again.
TEST_F(SheetsTest, CachedRequestsSendTimeZeroAndTheHeldVersion) {
    ASSERT_TRUE(n.SaveCache("sheet1", Json{{"code", 1}, {"updtime", 4242}}));
    server_->Reply(kExcel, R"({"code":0})");
    Answer out;
    n.GetExcel("sheet1", Into(out));
    Await(out);
    const Json query = OnlyQuery(kExcel);
    EXPECT_EQ(query["time"], "0");
    EXPECT_EQ(query["updtime"], "4242");
    EXPECT_EQ(query["code"], "sheet1");
    // Code 0: the cached sheet answers.
    ASSERT_TRUE(out.ok);
    // The scripted reply has no updtime, so 4242 can have come only from the cache file.
    EXPECT_EQ(out.reply->value("updtime", 0), 4242);
}

TEST_F(SheetsTest, RetriesPerEndpointThenNoNetwork) {
    struct Case {
        std::string target;
        std::function<void(Network&, Answer&)> call;
        // Counts the requests the server records in all, the first one included, so 6 means one
        // request and five repeats.
        std::size_t attempts;
    };
    const Case cases[] = {
        {kExcel, [](Network& n, Answer& out) { n.GetExcel("s", Into(out)); }, 100},
        {kLevelConfig, [](Network& n, Answer& out) { n.GetLevelConfig(Into(out)); }, 14},
        {kLoadLevel, [](Network& n, Answer& out) { n.LoadLevel("L", Into(out)); }, 6},
        {kLevelData, [](Network& n, Answer& out) { n.GetLevelData("d", 9, Into(out)); }, 100},
        {kGetLevel, [](Network& n, Answer& out) { n.GetLevelConfig("m", 1, 2, Into(out)); }, 6},
        {kSaveLevel, [](Network& n, Answer& out) { n.SaveLevel("L", "d", std::nullopt, Into(out)); }, 6},
    };
    for (const Case& c : cases) {
        server_->Reset();
        // The count of -1 keeps the fault in place for the whole case; a counted fault could be
        // used up before the client gives up, and a later attempt would then succeed.
        server_->Fault(c.target, "status500", -1);
        Answer out;
        c.call(n, out);
        // Each failed exchange waits the time-out (1 s of game time) before the next.
        ASSERT_TRUE(RunUntil([&] { return out.calls > 0; }, 2.0)) << c.target;
        EXPECT_FALSE(out.ok) << c.target;
        // The error is the one for a missing network, although the server did answer each time
        // with status 500.
        EXPECT_EQ(out.ErrorCode(), ErrorCode::NoNetwork) << c.target;
        // The number is exact: fewer requests would mean the client gave up early, more that it
        // went on past its limit.
        EXPECT_EQ(server_->Requests(c.target).size(), c.attempts) << c.target;
    }
}

TEST_F(SheetsTest, ReplyCodesReachTheCallback) {
    // The endpoints do not treat codes alike. Saving and loading a level pass any verified code
    // shown here on as success, even -1 and 7, while the level configuration and the level window
    // turn a code they do not list into Unknown. A sheet or a level-data set with code -1 fails
    // only because no cache file stands in for it.
    struct Case {
        std::string what;
        std::string target;
        std::string reply;  // "" : an unverified reply
        std::function<void(Network&, Answer&)> call;
        bool ok;
        int errorcode;
        std::string key;  // a key the answer carries, with its text
        std::string text;
    };
    const Case cases[] = {
        {"sheet 1", kExcel, R"({"code":1,"data":[1]})", [](Network& n, Answer& o) { n.GetExcel("s", Into(o)); }, true,
         0, "", ""},
        {"sheet without cache", kExcel, R"({"code":-1})", [](Network& n, Answer& o) { n.GetExcel("s", Into(o)); },
         false, ErrorCode::Fail, "", ""},
        {"sheet unverified", kExcel, "", [](Network& n, Answer& o) { n.GetExcel("s", Into(o)); }, false,
         ErrorCode::Fail, "", ""},
        {"level data 1", kLevelData, R"({"code":1})", [](Network& n, Answer& o) { n.GetLevelData("d", 9, Into(o)); },
         true, 0, "", ""},
        {"level data without cache", kLevelData, R"({"code":-1})",
         [](Network& n, Answer& o) { n.GetLevelData("d", 9, Into(o)); }, false, ErrorCode::Fail, "", ""},
        {"config 1", kLevelConfig, R"({"code":1})", [](Network& n, Answer& o) { n.GetLevelConfig(Into(o)); }, true, 0,
         "", ""},
        {"config unlisted", kLevelConfig, R"({"code":3})", [](Network& n, Answer& o) { n.GetLevelConfig(Into(o)); },
         false, ErrorCode::Unknown, "", ""},
        {"window unlisted", kGetLevel, R"({"code":0})",
         [](Network& n, Answer& o) { n.GetLevelConfig("m", 1, 5, Into(o)); }, false, ErrorCode::Unknown, "", ""},
        {"window unverified", kGetLevel, "", [](Network& n, Answer& o) { n.GetLevelConfig("m", 1, 5, Into(o)); },
         false, ErrorCode::Fail, "", ""},
        {"save -1", kSaveLevel, R"({"code":-1})",
         [](Network& n, Answer& o) { n.SaveLevel("L", "d", std::nullopt, Into(o)); }, true, 0, "msg", "更新失败"},
        {"save 7", kSaveLevel, R"({"code":7})",
         [](Network& n, Answer& o) { n.SaveLevel("L", "d", std::nullopt, Into(o)); }, true, 0, "", ""},
        {"load -1", kLoadLevel, R"({"code":-1})", [](Network& n, Answer& o) { n.LoadLevel("L", Into(o)); }, true, 0,
         "", ""},
        {"load unverified", kLoadLevel, "", [](Network& n, Answer& o) { n.LoadLevel("L", Into(o)); }, false,
         ErrorCode::Fail, "", ""},
    };
    for (const Case& c : cases) {
        server_->Reset();
        // Needed between cases because the sheet rows share the key "s". A code 1 reply is written
        // to the cache, and that file would let the next row, which expects no cache, succeed.
        ResetStores();
        // An unverified case gets a code 1 reply whose signature is then spoiled. Code 1 would
        // succeed by itself, so the failure expected here can only come from the signature check.
        server_->Reply(c.target, c.reply.empty() ? R"({"code":1})" : c.reply);
        if (c.reply.empty()) {
            server_->Fault(c.target, "badsign");
        }
        Answer out;
        c.call(n, out);
        Await(out);
        EXPECT_EQ(out.ok, c.ok) << c.what;
        EXPECT_EQ(out.ErrorCode(), c.errorcode) << c.what;
        if (!c.key.empty()) {
            ASSERT_TRUE(out.reply) << c.what;
            // A missing key reads as the empty text and so fails the comparison. For the "save -1"
            // row the scripted reply has no "msg", which means the client itself must have added
            // it.
            EXPECT_EQ(out.reply->value(c.key, ""), c.text) << c.what;
        }
    }
}

// "time" is one of the keys SaveLevel sends by itself, so the extra field would put it into the
// request twice.
TEST_F(SheetsTest, SaveLevelRefusesAnExtraFieldThatRepeatsAKey) {
    Answer out;
    n.SaveLevel("L", "d", Network::Fields{{"time", "1"}}, Into(out));
    // The refusal is not delivered inside the call. A caller can finish its own set-up after
    // SaveLevel returns and before the callback runs, also when the arguments are refused.
    EXPECT_EQ(out.calls, 0);
    Await(out);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.ErrorCode(), ErrorCode::Fail);
    // The refusal is made on the client's side, so nothing may have reached the server.
    EXPECT_TRUE(server_->Requests(kSaveLevel).empty());
}

TEST_F(SheetsTest, WindowPrunesTheStoreAndSendsWhatItHolds) {
    // For the window starting at 10 with limit 5, records 5 and 20 go while 8 and 12 stay, though
    // 8 lies below the start. The request then names the lowest and highest level held and the
    // later of the times 80 and 120. If no record fits, one is still kept in the store, but the
    // request sends 9999999 and -1, a start above its end, so the server sees an empty range.
    struct Case {
        std::string what;
        Json store;
        std::vector<int> kept;
        std::string laststart, lastend, updtime;
    };
    const Case cases[] = {
        {"window 10..14", Store({{5, 50}, {8, 80}, {12, 120}, {20, 200}}), {8, 12}, "8", "12", "120"},
        {"one record outside", Store({{40, 7}}), {40}, "9999999", "-1", "-1"},
        {"all outside keep the first", Store({{1, 1}, {2, 2}, {30, 3}}), {1}, "9999999", "-1", "-1"},
    };
    for (const Case& c : cases) {
        server_->Reset();
        server_->Reply(kGetLevel, R"({"code":-1})");
        // The assignment replaces the whole store of the mode, so the records of the case before
        // cannot mix in.
        n.dicLevelData["m"] = c.store;
        Answer out;
        n.GetLevelConfig("m", 10, 5, Into(out));
        // Pruned before the reply comes.
        EXPECT_EQ(LevelNums(n.dicLevelData["m"]), c.kept) << c.what;
        Await(out);
        const Json query = OnlyQuery(kGetLevel);
        EXPECT_EQ(query["laststart"], c.laststart) << c.what;
        EXPECT_EQ(query["lastend"], c.lastend) << c.what;
        EXPECT_EQ(query["updtime"], c.updtime) << c.what;
        EXPECT_EQ(query["start"], "10") << c.what;
        EXPECT_EQ(query["limit"], "5") << c.what;
        // Code -1 with a store: the store comes back.
        ASSERT_TRUE(out.ok) << c.what;
        // Code -1 brings no records, so the answer is exactly the pruned store.
        EXPECT_EQ(LevelNums(*out.reply), c.kept) << c.what;
    }
}

TEST_F(SheetsTest, MergeReplacesByLevelNumAppendsNewOnesAndWritesTheCache) {
    // Both records survive the pruning for the window 10 with limit 5, as the window test shows,
    // so each later difference comes from the merge.
    n.dicLevelData["m"] = Store({{8, 80}, {12, 120}});
    // Level 13 is listed before level 12 on purpose. The expected order 8, 12, 13 shows that 12
    // keeps its place and 13 goes behind it, whatever order the reply has.
    server_->Reply(kGetLevel, R"({"code":1,"list":[{"levelnum":13,"updtime":130},{"levelnum":12,"updtime":121,"v":"new"}]})");
    Answer out;
    n.GetLevelConfig("m", 10, 5, Into(out));
    Await(out);
    ASSERT_TRUE(out.ok);
    EXPECT_EQ(LevelNums(*out.reply), (std::vector<int>{8, 12, 13}));
    // The record is replaced as a whole: "v" changes from "old" to "new" along with the time.
    EXPECT_EQ((*out.reply)["list"][1]["v"], "new");
    EXPECT_EQ(*out.reply, n.dicLevelData["m"]);
    // The cache key is the mode followed by "levelDataV1", here "m" and the suffix, so each mode
    // has a file of its own.
    const auto cached = n.GetCacheData("mlevelDataV1");
    ASSERT_TRUE(cached);
    EXPECT_EQ(*cached, n.dicLevelData["m"]);
    ASSERT_TRUE(n.GetLevelByNum("m", 12));
    EXPECT_EQ(n.GetLevelByNum("m", 12)->value("updtime", 0), 121);
    // A level that is not in the store and a mode that has no store both give nothing; neither is
    // an error.
    EXPECT_FALSE(n.GetLevelByNum("m", 5));
    EXPECT_FALSE(n.GetLevelByNum("other", 12));
}

TEST_F(SheetsTest, WithoutAStoreTheReplyBecomesIt) {
    struct Case {
        std::string what;
        // No value means the mode has no entry at all, while the second case has an entry with an
        // empty list. Both must act as holding nothing.
        std::optional<Json> store;
        std::string reply;
        std::string info;
    };
    const Case cases[] = {
        {"no store, -1", std::nullopt, R"({"code":-1})", "无数据"},
        {"empty list, 1", Json{{"list", Json::array()}}, R"({"code":1,"list":[{"levelnum":3}]})", ""},
        {"no store, 1", std::nullopt, R"({"code":1,"list":[{"levelnum":3}]})", ""},
    };
    for (const Case& c : cases) {
        server_->Reset();
        // A case with code 1 leaves its store in the cache file as well as in memory, and the
        // first window of a mode reads that file. Without this the next case would start with
        // level 3.
        ResetStores();
        if (c.store) {
            n.dicLevelData["m"] = *c.store;
        }
        server_->Reply(kGetLevel, c.reply);
        Answer out;
        n.GetLevelConfig("m", 1, 5, Into(out));
        Await(out);
        EXPECT_EQ(OnlyQuery(kGetLevel)["laststart"], "9999999") << c.what;
        ASSERT_TRUE(out.ok) << c.what;
        if (!c.info.empty()) {
            // The scripted reply has no "info"; the client adds the text, which says "no data".
            // Such an answer has no list either, so the list checks below are skipped.
            EXPECT_EQ(out.reply->value("info", ""), c.info) << c.what;
            continue;
        }
        EXPECT_EQ(LevelNums(*out.reply), std::vector<int>{3}) << c.what;
        // The reply's list is the answer and also becomes the store in memory, so later windows
        // start from it.
        EXPECT_EQ(LevelNums(n.dicLevelData["m"]), std::vector<int>{3}) << c.what;
    }
}

TEST_F(SheetsTest, TheFirstWindowOfAModeReadsItsCacheFile) {
    // Memory was cleared in SetUp, so level 11 can reach the request only through this file. It is
    // signed by SaveCache, as the client's own files are.
    ASSERT_TRUE(n.SaveCache("mlevelDataV1", Store({{11, 110}})));
    server_->Reply(kGetLevel, R"({"code":-1})");
    Answer out;
    n.GetLevelConfig("m", 10, 5, Into(out));
    Await(out);
    EXPECT_EQ(OnlyQuery(kGetLevel)["laststart"], "11");
    // Code -1 added nothing, so the records read from the file must have been put into the store
    // in memory.
    ASSERT_TRUE(n.GetLevelByNum("m", 11));
}

TEST_F(SheetsTest, LevelDataThrottleOnTheDeviceClock) {
    std::int64_t now = 5000;
    // The clock reads the variable by reference, so each assignment to now below moves the device
    // time for the next call.
    n.levelDataClock = [&now] { return now; };
    server_->Control("publish", "kind=leveldata&code=lv&json=" + std::string(R"({"updtime":1000,"data":[1,2]})"));
    // Returns how many requests the server has recorded since the test began, not for this call:
    // an unchanged number means the cache answered. The answer must succeed with code 1 on either
    // way.
    const auto call = [&] {
        Answer out;
        n.GetLevelData("lv", 300, Into(out));
        Await(out);
        EXPECT_TRUE(out.ok);
        EXPECT_EQ(out.Code(), 1);
        return server_->Requests(kLevelData).size();
    };
    EXPECT_EQ(call(), 1u);
    // One time is the set's own updtime, the other the device clock at the request. The throttle
    // compares the distance between these two with the distance from the updtime to the present.
    EXPECT_EQ(n.lastGetLevelCacheTime, 1000);
    EXPECT_EQ(n.lastGetLevelTime, 5000);
    now = 5299;  // | |1000 - 5000| - |1000 - 5299| | = 299: the cache answers
    EXPECT_EQ(call(), 1u);
    now = 5300;  // 300: asks again (the server's "unchanged" brings the cached set)
    EXPECT_EQ(call(), 2u);
    // Within the time again, but the cache file is gone: asks.
    now = 5310;
    std::filesystem::remove(DataFile("lv"));
    EXPECT_EQ(call(), 3u);
}

// Every operation may be called without a callback: the request goes, what the answer stores is
// stored, and the answer is dropped, whether it comes in a later frame or inside the call (a
// level-data set within its cache time).
TEST_F(SheetsTest, WithoutACallbackEveryOperationStillWorks) {
    // The clock stands still, so a second call for the same set always falls within the 300 it
    // allows.
    n.levelDataClock = [] { return std::int64_t{5000}; };
    server_->Control("publish", "kind=leveldata&code=lv&json=" + std::string(R"({"updtime":1000,"data":[1]})"));
    struct Case {
        const char* what;
        std::string target;
        std::string reply;  // "" : a reply that fails its check
        std::function<void()> call;
    };
    const Case cases[] = {
        {"sheet", kExcel, R"({"code":1,"data":[]})", [&] { n.GetExcel("s1", {}); }},
        {"sheet, unverified", kExcel, "", [&] { n.GetExcel("s2", {}); }},
        {"level data", kLevelData, "", [&] { n.GetLevelData("lv2", 300, {}); }},
        {"window", kGetLevel, R"({"code":1,"list":[{"levelnum":1,"updtime":1}]})",
         [&] { n.GetLevelConfig("m", 1, 10, {}); }},
        {"level config", kLevelConfig, R"({"code":1})", [&] { n.GetLevelConfig({}); }},
        {"save level", kSaveLevel, R"({"code":-1})", [&] { n.SaveLevel("L1", "d", std::nullopt, {}); }},
        {"load level", kLoadLevel, R"({"code":1})", [&] { n.LoadLevel("L1", {}); }},
        {"versions", kVersions, R"({"list":[7]})", [&] { n.CheckVersion(1, {}); }},
        {"update check", kExcel, R"({"code":1,"data":[{"ver":1,"abname":"a.ab"}]})", [&] { n.CheckUpdate("u1", {}); }},
    };
    // A callback that is missing could also be called in a later frame, where EXPECT_NO_THROW
    // around the operation no longer sees the exception; the log is searched for that. The count
    // is never cleared, so after one failure the later cases fail too and the first one named is
    // the cause.
    const auto exceptions = [this] {
        return std::count_if(log_.begin(), log_.end(),
                             [](const nettest::LoggedLine& l) { return l.type == engine::LogType::Exception; });
    };
    for (const Case& c : cases) {
        server_->Reset();
        if (c.reply.empty()) {
            server_->Reply(c.target, R"({"code":1})");
            server_->Fault(c.target, "badsign");
        } else {
            server_->Reply(c.target, c.reply);
        }
        EXPECT_NO_THROW(c.call()) << c.what;
        // Without a callback there is nothing to await. The request reaching the server is the
        // sign to go on, and the frames after it give the reply time to be handled.
        EXPECT_TRUE(RunUntil([&] { return !server_->Requests(c.target).empty(); })) << c.what;
        RunFrames(5);
        EXPECT_EQ(exceptions(), 0) << c.what;
    }
    // What the operations store must be there although nobody received the answers: the sheet's
    // file, the window's records and the version list.
    EXPECT_TRUE(std::filesystem::exists(DataFile("s1")));
    EXPECT_EQ(LevelNums(n.dicLevelData["m"]), (std::vector<int>{1}));
    EXPECT_EQ(n.verlist, Json::parse("[7]"));

    server_->Reset();
    Answer first;
    // Fetches the set once with a callback, which leaves the cache file and the throttle times
    // that the next call needs to answer without a request.
    n.GetLevelData("lv", 300, Into(first));
    Await(first);
    ASSERT_EQ(first.Code(), 1);
    EXPECT_NO_THROW(n.GetLevelData("lv", 300, {}));  // answered from the cache file
    RunFrames(5);
    // Still one request, so the second call was answered on the client and took the path that ends
    // inside the call.
    EXPECT_EQ(server_->Requests(kLevelData).size(), 1u);
    EXPECT_EQ(exceptions(), 0);
}

TEST_F(SheetsTest, CheckVersionAnswers) {
    // A list in the reply replaces the held one, even when it is empty. A reply without a list, or
    // one that fails its check, leaves the held list as it was; the first of these reports 0
    // found, the second -1.
    struct Case {
        std::string reply;  // "" : unverified
        bool ok;
        int found;
        Json verlist;
    };
    const Case cases[] = {
        {R"({"code":1,"list":[{"ver":"1.0"}]})", true, 1, Json::parse(R"([{"ver":"1.0"}])")},
        {R"({"code":0,"list":[]})", true, 0, Json::array()},
        {R"({"code":1})", true, 0, Json::parse(R"(["untouched"])")},
        {"", false, -1, Json::parse(R"(["untouched"])")},
    };
    for (const Case& c : cases) {
        server_->Reset();
        // The mark shows whether the call wrote to the list. An empty start value could not tell
        // an untouched list from one replaced by an empty one.
        n.verlist = Json::parse(R"(["untouched"])");
        server_->Reply(kVersions, c.reply.empty() ? R"({"code":1,"list":[1]})" : c.reply);
        if (c.reply.empty()) {
            server_->Fault(kVersions, "badsign");
        }
        int calls = 0;
        bool ok = false;
        // No case expects 99, so a callback that passes nothing useful cannot match by chance.
        int found = 99;
        n.CheckVersion(4, [&](bool o, int f) { ++calls, ok = o, found = f; });
        ASSERT_TRUE(RunUntil([&] { return calls > 0; }, 0.1));
        EXPECT_EQ(ok, c.ok) << c.reply;
        EXPECT_EQ(found, c.found) << c.reply;
        EXPECT_EQ(n.verlist, c.verlist) << c.reply;
    }
}

}  // namespace
}  // namespace VerumoFW
