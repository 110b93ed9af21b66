// The five SDK server endpoints of VerumoApp against the stand-in's SDK server.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>

#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "net/protocol/Protocol.h"
#include "sdk/ErrorCode.h"
#include "sdk/Http.h"
#include "sdk/VerumoApp.h"
#include "tests/sdk/support/SdkServerFixture.h"

namespace {

using VerumoFW::Json;
using VerumoFW::Protocol;
using VerumoSDK::DataResult;
using VerumoSDK::DateResult;
using VerumoSDK::HttpResult;
using VerumoSDK::PMData;
using VerumoSDK::VerumoApp;

// These strings are also the keys by which the server's recorded requests, prepared replies and
// faults are looked up. Three of them share one script and differ only in the act pair, so that
// pair has to stay in the key.
const std::string kDate = "/api/cfgdate.php";
const std::string kUpload = "/api/cfgpm.php?act=uploadpm3";
const std::string kBoard = "/api/cfgpm.php?act=getpm2";
const std::string kHistory = "/api/cfgpm.php?act=getpmhist2";
const std::string kFeedback = "/api/cfgfeedback.php?act=feedback";

// What a call reported: how often, and the last result's status, code and message.
struct Seen {
    // Counts reports rather than noting that one came, so that a callback run twice shows up in
    // Text.
    int calls = 0;
    HttpResult status = HttpResult::Success;
    int code = 0;
    std::string msg;
    std::optional<PMData> board;
    std::optional<DateResult> date;
    // Gives one string to compare, such as "Success -1 too late" or "Fail -3". An empty message
    // adds nothing, and a second report adds "(reported 2 times)", so every comparison of this
    // text also checks that the call reported once.
    std::string Text() const {
        if (calls == 0) {
            return "no report";
        }
        return std::string(status == HttpResult::Success ? "Success" : "Fail") + " " + std::to_string(code) +
               (msg.empty() ? "" : " " + msg) + (calls > 1 ? " (reported " + std::to_string(calls) + " times)" : "");
    }
};

// Builds the callback for an endpoint call. It holds a reference to seen, so seen must live until
// the call has reported; the tests run Finish before the variable goes out of scope.
template <class Result>
std::function<void(const Result&)> Record(Seen& seen) {
    return [&seen](const Result& r) {
        ++seen.calls;
        seen.status = r.status;
        seen.code = r.code;
        seen.msg = r.msg;
        // The choice is made at compile time because a DataResult could not be assigned to either
        // of the two optionals.
        if constexpr (std::is_same_v<Result, PMData>) {
            seen.board = r;
        } else if constexpr (std::is_same_v<Result, DateResult>) {
            seen.date = r;
        }
    };
}

class ServerEndpointsTest : public sdktest::SdkServerFixture {
protected:
    static void SetUpTestSuite() { StartWithoutTimeWindow(); }  // the clock is set to 2023
    // Uploads need both a uid and a nickname and boards need a uid; without them the calls would
    // be refused before anything is sent.
    void SetUp() override {
        SdkServerFixture::SetUp();
        VerumoApp::userdata.uid = "u1";
        VerumoApp::userdata.nickname = "Ann";
    }
    // Runs until the call reported (game time moves quickly: the waits after failures are long).
    void Finish(const Seen& seen) {
        RunUntil([&] { return seen.calls > 0; }, 0.5);
        // A few more frames after the first report give a wrong second report the chance to be
        // counted.
        RunFrames(5, 0.5);
    }
    // The query pairs of the one request sent to `target`, in order.
    std::vector<std::pair<std::string, std::string>> SentQuery(const std::string& target) {
        // (A busy machine may time an exchange out and send it again: the first counts.)
        const Json sent = server_->Requests(target);
        // EXPECT does not leave the function, so the empty case is handled separately below,
        // before sent[0] is read.
        EXPECT_GE(sent.size(), 1u) << target;
        std::vector<std::pair<std::string, std::string>> pairs;
        if (sent.empty()) {
            return pairs;
        }
        std::string url = sent[0]["url"];
        std::string query = url.substr(url.find('?') + 1);
        // Cuts one pair off the front per turn: "a=1&b=2" gives "a=1" and leaves "b=2", which then
        // leaves nothing. Keys and values stay URL-encoded.
        while (!query.empty()) {
            const std::string pair = query.substr(0, query.find('&'));
            query = query.find('&') == std::string::npos ? "" : query.substr(query.find('&') + 1);
            if (pair.empty()) {
                continue;  // the query follows an address that ends in "?"
            }
            const auto eq = pair.find('=');
            // A pair without an equals sign becomes a key with an empty value.
            pairs.emplace_back(pair.substr(0, eq), eq == std::string::npos ? "" : pair.substr(eq + 1));
        }
        return pairs;
    }
};

// Rebuilds the signature from the query that was really sent, so key order, decoding and salt are
// checked together and not only the server's verdict.
TEST_F(ServerEndpointsTest, EachEndpointSendsItsSignedQueryInKeyOrder) {
    struct Case {
        const char* name;
        std::string target;
        std::function<void(Seen&, ServerEndpointsTest&)> call;
        std::vector<std::string> keys;  // sorted, "sign" last
    };
    // These values differ from one another, so a swapped field would change what is sent.
    VerumoApp::userdata.country = "DE";
    VerumoApp::userdata.continent = "EU";
    VerumoApp::userdata.icon = 3;
    VerumoApp::userdata.iconk = 4;
    const Case cases[] = {
        {"GetServerTime", kDate, [](Seen& s, auto&) { VerumoApp::GetServerTime(Record<DateResult>(s)); },
         {"pkg", "time", "uid", "sign"}},
        {"UploadPM", kUpload,
         [](Seen& s, auto&) { VerumoApp::UploadPM(1, 100, Record<DataResult>(s), 2000000000, "a b", "é"); },
         {"ceng", "continent", "country", "end", "ext1", "ext2", "icon", "iconk", "nickname", "pkg", "pmlimit",
          "pmtype", "scode", "sid", "time", "sign"}},
        {"GetPM", kBoard, [](Seen& s, auto&) { VerumoApp::GetPM(1, Record<PMData>(s), "DE", "", true); },
         {"continent", "count", "country", "group", "needsum", "nickname", "pkg", "pmtype", "scode", "sid", "start",
          "time", "sign"}},
        {"GetPMHist", kHistory, [](Seen& s, auto&) { VerumoApp::GetPMHist(1, 123, Record<PMData>(s)); },
         {"continent", "count", "country", "end", "group", "needsum", "nickname", "pkg", "pmtype", "scode", "sid",
          "start", "time", "sign"}},
        {"Feedback", kFeedback,
         [](Seen& s, auto&) { VerumoApp::Feedback("ad", "hello", "m@x", "d1", "d2", Record<DataResult>(s)); },
         {"adid", "continent", "country", "mail", "msg", "nickname", "pkg", "scode", "sid", "time", "ver", "sign"}},
    };
    for (const auto& c : cases) {
        server_->Reset();
        Seen seen;
        // Read before the call, so it is a lower bound for the time in the query.
        const std::int64_t before = VerumoSDK::Http::RequestTime();
        c.call(seen, *this);
        Finish(seen);
        const auto query = SentQuery(c.target);
        std::vector<std::string> keys;
        std::string values;
        for (const auto& [k, v] : query) {
            keys.push_back(k);
            // The sign cannot cover itself, and the act pair belongs to the address and is not
            // signed.
            if (k != "sign" && k != "act") {
                // The signature covers the decoded text: "a b" and "é" from the upload count as
                // typed, not in their percent-encoded form.
                values += Protocol::UrlDecode(v);
            }
        }
        // Act comes from the address, so it is not part of the sorted keys.
        std::erase(keys, "act");
        EXPECT_EQ(keys, c.keys) << c.name;
        // Must stop the test here, since back() on an empty vector is undefined.
        ASSERT_FALSE(query.empty());
        // The values are joined in the order sent, without keys or separators, and the salt
        // follows at the end.
        EXPECT_EQ(query.back().second, Protocol::Md5(values + kSdkSalt)) << c.name;
        EXPECT_EQ(server_->Requests(c.target)[0]["signOk"], true) << c.name;
        const std::int64_t time = std::stoll(server_->Requests(c.target)[0]["query"]["time"].get<std::string>());
        EXPECT_GE(time, before) << c.name;
        // Allows five seconds for the call to be made and sent.
        EXPECT_LE(time, before + 5) << c.name;
    }
}

TEST_F(ServerEndpointsTest, FeedbackCarriesData1AndData2OnlyInTheBody) {
    // The two signatures are comparable only when both requests carry the same time: a second
    // boundary between them sends the pair again.
    std::vector<std::string> signs;
    std::vector<std::string> times;
    // Up to three tries. The empty check comes first so that the first turn does not read
    // times[0]; after it both entries exist, because the inner loop adds two.
    for (int attempt = 0; attempt < 3 && (times.empty() || times[0] != times[1]); ++attempt) {
        signs.clear();
        times.clear();
        for (const char* data : {"first", "second"}) {
            // Clears the earlier requests, so that the size check below concerns this feedback
            // alone.
            server_->Reset();
            Seen seen;
            VerumoApp::Feedback("ad", "hello", "", data, std::string(data) + "2", Record<DataResult>(seen));
            Finish(seen);
            EXPECT_EQ(seen.Text(), "Success 1");
            const Json sent = server_->Requests(kFeedback);
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0]["query"].count("data1"), 0u);
            // For "first" the body is "data1=first&data2=first2".
            EXPECT_EQ(sent[0]["body"], "data1=" + std::string(data) + "&data2=" + data + "2");
            signs.push_back(sent[0]["query"]["sign"]);
            times.push_back(sent[0]["query"]["time"]);
        }
    }
    // With different times the signatures would differ anyway, so the next comparison would say
    // nothing about the data.
    ASSERT_EQ(times[0], times[1]);
    // The data differs between the two requests, so equal signatures show that it is not signed.
    EXPECT_EQ(signs[0], signs[1]);
    // The stand-in keeps every feedback; the newest is last.
    std::ifstream stored(server_->Root() + "/sdk/store/feedback.jsonl");
    std::string line;
    std::string last;
    // The file holds one JSON object per line; the loop ends with the newest in last.
    while (std::getline(stored, line)) {
        last = line;
    }
    EXPECT_EQ(Json::parse(last)["data1"], "second");
    EXPECT_EQ(Json::parse(last)["msg"], "hello");
}

// Runs every reply against every endpoint, 30 pairs, because the endpoints read the same reply
// differently.
TEST_F(ServerEndpointsTest, ResultsOfEveryEndpointByReply) {
    using Call = std::function<void(Seen&, ServerEndpointsTest&)>;
    // Pairs each endpoint name with its address and a minimal call. The name is also the key into
    // a reply's expected results.
    const std::pair<const char*, std::pair<std::string, Call>> calls[] = {
        {"UploadPM", {kUpload, [](Seen& s, auto&) { VerumoApp::UploadPM(1, 5, Record<DataResult>(s)); }}},
        {"GetPM", {kBoard, [](Seen& s, auto&) { VerumoApp::GetPM(1, Record<PMData>(s)); }}},
        {"GetPMHist", {kHistory, [](Seen& s, auto&) { VerumoApp::GetPMHist(1, 9, Record<PMData>(s)); }}},
        {"Feedback", {kFeedback, [](Seen& s, auto&) { VerumoApp::Feedback("a", "m", Record<DataResult>(s)); }}},
        {"GetServerTime", {kDate, [](Seen& s, auto&) { VerumoApp::GetServerTime(Record<DateResult>(s)); }}},
    };
    struct Reply {
        const char* what;
        std::string json;  // empty: the stand-in's own answer
        std::string fault;
        std::map<std::string, std::string> expected;
    };
    // With code -1 the upload passes on the server's message, the boards use their own text,
    // feedback gives none and the time call fails. Any other code, or none, is "Fail -3" for
    // uploads and boards but "Success -1" for feedback. The time call accepts a missing code if
    // its times are there. A bad signature and a transport failure give the same results.
    const Reply replies[] = {
        {"code 1", R"({"code":1,"systime":5,"dend":6,"wend":7})", "",
         {{"UploadPM", "Success 1"}, {"GetPM", "Success 1"}, {"GetPMHist", "Success 1"}, {"Feedback", "Success 1"},
          {"GetServerTime", "Success 1"}}},
        {"code -1", R"({"code":-1,"msg":"too late"})", "",
         {{"UploadPM", "Success -1 too late"}, {"GetPM", "Success -1 排行榜没有数据"},
          {"GetPMHist", "Success -1 排行榜没有数据"}, {"Feedback", "Success -1"}, {"GetServerTime", "Fail -1 网络错误"}}},
        {"another code", R"({"code":7,"msg":"x"})", "",
         {{"UploadPM", "Fail -3"}, {"GetPM", "Fail -3"}, {"GetPMHist", "Fail -3"}, {"Feedback", "Success -1"},
          {"GetServerTime", "Fail -1 网络错误"}}},
        {"no code", R"({"systime":5,"dend":6,"wend":7})", "",
         {{"UploadPM", "Fail -3"}, {"GetPM", "Fail -3"}, {"GetPMHist", "Fail -3"}, {"Feedback", "Success -1"},
          {"GetServerTime", "Success 1"}}},
        {"bad signature", R"({"code":1,"systime":5,"dend":6,"wend":7})", "badsign",
         {{"UploadPM", "Fail -1 网络错误"}, {"GetPM", "Fail -1 网络错误"}, {"GetPMHist", "Fail -1 网络错误"},
          {"Feedback", "Fail -1"}, {"GetServerTime", "Fail -1 网络错误"}}},
        {"transport failure", R"({"code":1})", "status500",
         {{"UploadPM", "Fail -1 网络错误"}, {"GetPM", "Fail -1 网络错误"}, {"GetPMHist", "Fail -1 网络错误"},
          {"Feedback", "Fail -1"}, {"GetServerTime", "Fail -1 网络错误"}}},
    };
    for (const auto& r : replies) {
        for (const auto& [name, call] : calls) {
            // Drops what the previous pair set, so a fault or reply does not carry over.
            server_->Reset();
            server_->Reply(call.first, r.json);
            if (!r.fault.empty()) {
                server_->Fault(call.first, r.fault, -1);
            }
            // A successful time call moves this clock, so each pair starts from 0 again.
            VerumoApp::cursertime = 0;
            Seen seen;
            call.second(seen, *this);
            Finish(seen);
            // at() throws for a missing name, so a new endpoint without an expected result cannot
            // pass unnoticed.
            EXPECT_EQ(seen.Text(), r.expected.at(name)) << name << ", " << r.what;
        }
    }
}

// The code and the rows are read independently: the result carries the no-data message and still
// has the list, the caller's own row and the sum.
TEST_F(ServerEndpointsTest, ABoardReplyWithCodeMinusOneStillReportsItsRows) {
    // The "data" object repeats the caller's row, u1 at rank 2, and is what myRank is filled from.
    const std::string reply =
        R"({"code":-1,"list":[{"pm_sid":"a","pm_ceng":70,"pm_paiming":1},{"pm_sid":"u1","pm_ceng":60,"pm_paiming":2}],)"
        R"("data":{"pm_sid":"u1","pm_ceng":60,"pm_paiming":2},"sum":2})";
    using Call = std::function<void(Seen&)>;
    const std::pair<std::string, Call> calls[] = {
        {kBoard, [](Seen& s) { VerumoApp::GetPM(1, Record<PMData>(s)); }},
        {kHistory, [](Seen& s) { VerumoApp::GetPMHist(1, 9, Record<PMData>(s)); }},
    };
    for (const auto& [target, call] : calls) {
        server_->Reply(target, reply);
        Seen seen;
        call(seen);
        Finish(seen);
        EXPECT_EQ(seen.Text(), "Success -1 排行榜没有数据") << target;
        // Both optionals must hold a value before the loop dereferences them.
        ASSERT_TRUE(seen.board && seen.board->list) << target;
        std::vector<std::string> rows;
        for (const auto& row : *seen.board->list) {
            // Joins pm_sid, pm_ceng and pm_paiming of a row, so the first one reads "a:70#1".
            rows.push_back(row->sid + ":" + std::to_string(row->ceng) + "#" + std::to_string(row->pm));
        }
        EXPECT_EQ(rows, (std::vector<std::string>{"a:70#1", "u1:60#2"})) << target;
        ASSERT_NE(seen.board->myRank, nullptr) << target;
        EXPECT_EQ(seen.board->myRank->pm, 2) << target;
        EXPECT_EQ(seen.board->sum, 2) << target;
    }
}

// What the stand-in's SDK server refuses, told through the endpoints.
TEST_F(ServerEndpointsTest, TheStandinAppliesItsLimitsToUploadsFeedbackAndGroups) {
    // A kind of its own: the suite's server keeps its boards from test to test.
    constexpr int kKind = 40001;
    // Returns a call with its score and limit stored by value, because it runs later from the
    // table. The arguments in between are given their neutral values just to reach pmlimit.
    const auto upload = [](std::int64_t ceng, std::int32_t pmlimit) {
        return [ceng, pmlimit](Seen& s) {
            VerumoApp::UploadPM(kKind, ceng, Record<DataResult>(s), VerumoApp::kNoEndTime, "", "", pmlimit);
        };
    };
    const auto board = [](std::int32_t group) {
        return [group](Seen& s) { VerumoApp::GetPM(kKind, Record<PMData>(s), "", "", false, 100, 0, group); };
    };
    // The order of the rows matters. The accepted uploads come before the board queries, so "every
    // group" finds rows, and "group 3" is empty because of the group and not because the board is
    // empty. A limit of 50 refuses 80 and accepts 50; a limit of 0 accepts 80.
    const std::pair<const char*, std::pair<std::function<void(Seen&)>, std::string>> cases[] = {
        {"a score above pmlimit", {upload(80, 50), "Success -1 ceng above pmlimit"}},
        {"a score at pmlimit", {upload(50, 50), "Success 1"}},
        {"no pmlimit", {upload(80, 0), "Success 1"}},
        {"empty feedback", {[](Seen& s) { VerumoApp::Feedback("a", "", Record<DataResult>(s)); }, "Success -1"}},
        {"feedback", {[](Seen& s) { VerumoApp::Feedback("a", "m", Record<DataResult>(s)); }, "Success 1"}},
        // Uploads carry no group: a board of any one group holds none of them.
        {"group 3", {board(3), "Success -1 排行榜没有数据"}},
        {"every group", {board(0), "Success 1"}},
    };
    for (const auto& [what, c] : cases) {
        Seen seen;
        c.first(seen);
        Finish(seen);
        EXPECT_EQ(seen.Text(), c.second) << what;
    }
}

TEST_F(ServerEndpointsTest, FailedPreconditionsSendNothingAndReportEmptyInTheNextFrame) {
    struct Case {
        const char* what;
        std::string uid, nickname;
        std::int64_t clock;
        std::function<void(Seen&, ServerEndpointsTest&)> call;
        bool refused;
    };
    // The end time is compared with the clock: at 1000 an end of 999 is refused and an end of 1000
    // is still sent. The default end passes even with the clock one below the largest value. A
    // board needs the uid but not the nickname.
    const Case cases[] = {
        {"upload without uid", "", "Ann", 0, [](Seen& s, auto&) { VerumoApp::UploadPM(1, 5, Record<DataResult>(s)); }, true},
        {"upload without nickname", "u1", "", 0, [](Seen& s, auto&) { VerumoApp::UploadPM(1, 5, Record<DataResult>(s)); }, true},
        {"upload ending a second before the clock", "u1", "Ann", 1000,
         [](Seen& s, auto&) { VerumoApp::UploadPM(1, 5, Record<DataResult>(s), 999); }, true},
        {"upload ending at the clock", "u1", "Ann", 1000,
         [](Seen& s, auto&) { VerumoApp::UploadPM(1, 5, Record<DataResult>(s), 1000); }, false},
        {"upload with the default end", "u1", "Ann", INT64_MAX - 1,
         [](Seen& s, auto&) { VerumoApp::UploadPM(1, 5, Record<DataResult>(s)); }, false},
        {"board without uid", "", "Ann", 0, [](Seen& s, auto&) { VerumoApp::GetPM(1, Record<PMData>(s)); }, true},
        {"board without nickname", "u1", "", 0, [](Seen& s, auto&) { VerumoApp::GetPM(1, Record<PMData>(s)); }, false},
        {"history without uid", "", "Ann", 0, [](Seen& s, auto&) { VerumoApp::GetPMHist(1, 5, Record<PMData>(s)); }, true},
    };
    for (const auto& c : cases) {
        // The request counts below must not include those of the previous case.
        server_->Reset();
        VerumoApp::userdata.uid = c.uid;
        VerumoApp::userdata.nickname = c.nickname;
        VerumoApp::cursertime = c.clock;
        Seen seen;
        c.call(seen, *this);
        // Checked before any frame runs: even a refused call reports later, so a caller can finish
        // its own work before the callback comes.
        EXPECT_EQ(seen.calls, 0) << c.what << ": never inside the call";
        Finish(seen);
        if (c.refused) {
            // The text has no message part, so the refused result carries an empty message along
            // with the code -4.
            EXPECT_EQ(seen.Text(), "Fail -4") << c.what;
            EXPECT_EQ(server_->Requests().size(), 0u) << c.what;
        } else {
            // At least one rather than exactly one, because an exchange that timed out may be sent
            // again.
            EXPECT_GE(server_->Requests().size(), 1u) << c.what;
        }
    }
}

TEST_F(ServerEndpointsTest, ServerTimeMovesTheClockAndItsEndsOnlyWhenTheyChange) {
    // A fixed moment makes the ends below computable: from 22:13:20 it is 6400 seconds to
    // midnight, which gives 1'700'006'400.
    server_->SetClock(1'700'000'000);  // Tuesday 2023-11-14 22:13:20 UTC
    Seen first;
    VerumoApp::GetServerTime(Record<DateResult>(first));
    Finish(first);
    ASSERT_EQ(first.Text(), "Success 1");
    // (The host's timer moves VerumoApp's clock on while the test runs frames.)
    EXPECT_EQ(first.date->cursertime, 1'700'000'000);
    EXPECT_EQ(VerumoApp::day_end, 1'700'006'400);        // next midnight
    // The previous ends are not sent by the server; they are the new ends minus one day or one
    // week.
    EXPECT_EQ(VerumoApp::day_end_last, 1'700'006'400 - 86400);
    EXPECT_EQ(VerumoApp::week_end, 1'700'438'400);       // Monday 2023-11-20
    EXPECT_EQ(VerumoApp::week_end_last, 1'700'438'400 - 604800);
    EXPECT_EQ(VerumoApp::month_end, 1'701'388'800);      // 2023-12-01
    EXPECT_EQ(first.date->week_end, VerumoApp::week_end);

    // Same ends again: the previous ends keep the values they hold, only the clock moves.
    VerumoApp::day_end_last = 11;
    VerumoApp::week_end_last = 22;
    // A hundred seconds later is still the same day, week and month, so the server sends the same
    // ends.
    server_->SetClock(1'700'000'100);
    Seen second;
    VerumoApp::GetServerTime(Record<DateResult>(second));
    Finish(second);
    EXPECT_EQ(second.date->cursertime, 1'700'000'100);
    EXPECT_EQ(VerumoApp::day_end_last, 11);
    EXPECT_EQ(VerumoApp::week_end_last, 22);

    // A reply without mend leaves month_end; one without wend is a failed exchange.
    server_->Reply(kDate, R"({"code":1,"systime":50,"dend":60,"wend":1700438400})");
    Seen third;
    VerumoApp::GetServerTime(Record<DateResult>(third));
    Finish(third);
    EXPECT_EQ(third.date->cursertime, 50);
    EXPECT_EQ(VerumoApp::day_end, 60);
    EXPECT_EQ(VerumoApp::month_end, 1'701'388'800);
    // Without wend the whole reply is rejected, so the clock must not jump to 70 and day_end must
    // stay at 60 instead of becoming 80.
    server_->Reply(kDate, R"({"code":1,"systime":70,"dend":80})");
    Seen fourth;
    VerumoApp::GetServerTime(Record<DateResult>(fourth));
    Finish(fourth);
    EXPECT_EQ(fourth.Text(), "Fail -1 网络错误");
    EXPECT_EQ(fourth.date->cursertime, 0);
    // Compared with less-than because the host's timer may have moved the clock on from 50.
    EXPECT_LT(VerumoApp::cursertime, 70);
    EXPECT_EQ(VerumoApp::day_end, 60);
}

// A time the game cannot show (outside the years 1 to 9999) fails like a missing one and leaves
// the clock as it was: the previous ends, a day and a week before, never overflow.
TEST_F(ServerEndpointsTest, ServerTimesOutsideTheCalendarFail) {
    const std::string max = std::to_string(INT64_MAX);
    const std::string min = std::to_string(INT64_MIN);
    // Each reply has one value out of range and valid ones elsewhere, so each field is tested
    // alone. The field mend may be left out, but a bad value in it still fails the reply.
    const std::string replies[] = {
        R"({"code":1,"systime":)" + max + R"(,"dend":6,"wend":7})",
        R"({"code":1,"systime":5,"dend":)" + min + R"(,"wend":7})",
        R"({"code":1,"systime":5,"dend":6,"wend":)" + min + "}",
        R"({"code":1,"systime":5,"dend":6,"wend":)" + max + "}",
        R"({"code":1,"systime":5,"dend":6,"wend":7,"mend":)" + max + "}",
        R"({"code":1,"systime":253402300800,"dend":6,"wend":7})",  // 10000-01-01
    };
    for (const std::string& reply : replies) {
        VerumoApp::cursertime = 0;
        server_->Reply(kDate, reply);
        Seen seen;
        VerumoApp::GetServerTime(Record<DateResult>(seen));
        Finish(seen);
        EXPECT_EQ(seen.Text(), "Fail -1 网络错误") << reply;
        // A systime of 5 is valid in four of these replies, and it must not be taken over when
        // another field is bad.
        EXPECT_LT(VerumoApp::cursertime, 5) << reply;
        // The previous ends would show a partly applied reply, since a dend of 6 would give 6 -
        // 86400.
        EXPECT_EQ(VerumoApp::day_end_last, 0) << reply;
        EXPECT_EQ(VerumoApp::week_end_last, 0) << reply;
        EXPECT_EQ(VerumoApp::month_end, 0) << reply;
    }
    // The calendar's own ends pass.
    server_->Reply(kDate, R"({"code":1,"systime":5,"dend":-62135596800,"wend":253402300799})");
    Seen edges;
    VerumoApp::GetServerTime(Record<DateResult>(edges));
    Finish(edges);
    EXPECT_EQ(edges.Text(), "Success 1");
    // The previous end lies a day before year 1. The range check applies to the received times,
    // not to the ones derived from them.
    EXPECT_EQ(VerumoApp::day_end_last, -62135596800 - 86400);
    EXPECT_EQ(VerumoApp::week_end_last, 253402300799 - 604800);
}

TEST_F(ServerEndpointsTest, BoardsRankByScoreAndSurviveARestart) {
    struct Player {
        const char* uid;
        const char* country;
        std::int64_t ceng;
    };
    // A kind of its own: the suite's server keeps its boards from test to test.
    constexpr int kKind = 30001;
    // Player a uploads twice, first 50 and then 10, to show that a lower score does not replace a
    // better one.
    for (const Player& p : {Player{"a", "DE", 50}, Player{"b", "FR", 70}, Player{"u1", "DE", 60}, Player{"a", "DE", 10}}) {
        VerumoApp::userdata.uid = p.uid;
        VerumoApp::userdata.country = p.country;
        Seen seen;
        VerumoApp::UploadPM(kKind, p.ceng, Record<DataResult>(seen));
        // Waits for the upload to finish before the next turn changes the uid and country in the
        // shared user data.
        Finish(seen);
        ASSERT_EQ(seen.Text(), "Success 1");
    }
    // The last upload was made as a; the rank query below has to ask as u1.
    VerumoApp::userdata.uid = "u1";
    // After a restart the rows can only come from what the server had stored.
    ASSERT_TRUE(server_->Restart());
    // The client is pointed at the port the restarted server now reports.
    engine::HttpClient::SetConnectTo({"::127.0.0.1:" + std::to_string(server_->Port())});

    Seen all;
    // The last argument asks for the sum, which is checked against the three players.
    VerumoApp::GetPM(kKind, Record<PMData>(all), "", "", true);
    Finish(all);
    ASSERT_EQ(all.Text(), "Success 1");
    ASSERT_TRUE(all.board->list.has_value());
    std::vector<std::string> order;
    for (const auto& row : *all.board->list) {
        order.push_back(std::string(row->sid) + ":" + std::to_string(row->ceng) + "#" + std::to_string(row->pm));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"b:70#1", "u1:60#2", "a:50#3"}));  // a keeps its best
    ASSERT_NE(all.board->myRank, nullptr);
    EXPECT_EQ(all.board->myRank->pm, 2);
    EXPECT_EQ(all.board->sum, 3);

    Seen german;
    // Filtering by DE leaves u1 and a, so two of the three rows remain.
    VerumoApp::GetPM(kKind, Record<PMData>(german), "DE");
    Finish(german);
    ASSERT_EQ(german.board->list->size(), 2u);
    EXPECT_EQ(german.board->sum, 0);  // not asked for

    Seen otherKind;
    // The neighbouring kind has no uploads, which shows that scores are kept apart by kind.
    VerumoApp::GetPM(kKind + 1, Record<PMData>(otherKind));
    Finish(otherKind);
    EXPECT_EQ(otherKind.Text(), "Success -1 排行榜没有数据");

    Seen history;
    // The uploads above gave no end time, and their rows are found in the history under
    // kNoEndTime.
    VerumoApp::GetPMHist(kKind, VerumoApp::kNoEndTime, Record<PMData>(history));
    Finish(history);
    EXPECT_EQ(history.board->list->size(), 3u);
}

}  // namespace
