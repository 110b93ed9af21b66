#include <gtest/gtest.h>

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "net/protocol/Protocol.h"
#include "net/protocol/QovFWSettings.h"
#include "tests/net/support/SignedRequest.h"
#include "tests/net/support/StandinProcess.h"
#include "tests/net/support/StandinSuite.h"
#include "tools/standin-server/StandinServer.h"

namespace VerumoFW {
namespace {

using nettest::StandinProcess;

constexpr char kSalt[] = "TestSalt-0123456789ab";  // the fixture settings' salt
constexpr int kTimeRefused = -100;                 // the code of a refused request time (README)

// The request time a client with the fixture settings sends now.
std::int64_t Now() {
    // The settings file is read on the first call only, and value() throws if it cannot be loaded.
    // The offset must be the one the server uses, because the server compares request times with
    // its own clock plus that offset.
    static const std::int64_t offset = QovFWSettings::LoadFile(StandinProcess::FixtureSettings()).value().TimeOffset;
    return Protocol::CurTime() + offset;
}

// Gives a new client on each call, so tests and threads do not share a connection. The time-out of
// 5 s is too short for some tests, which raise it on their own client.
httplib::Client ClientOf(const StandinProcess& server) {
    httplib::Client c("127.0.0.1", server.Port());
    c.set_read_timeout(5);
    c.set_url_encode(false);  // targets are sent exactly as signed
    return c;
}

// The log text holds a space and an ampersand, so every signed request also tries the escaping.
// Passing another salt gives a target that is well formed but has a wrong signature.
std::string SignedLogTarget(std::int64_t time, const std::string& salt = kSalt) {
    Params params{{"time", std::to_string(time)}, {"pid", "11"}, {"log", "boom & bust"}};
    return "/api/vade.php?act=log" + Protocol::SignedQuery(params, nullptr, salt);
}

class StandinServerTest : public nettest::StandinSuite<StandinServerTest> {
protected:
    // POSTs `path` with the signed query of `params` plus `time` to `host`: the reply checked for
    // that time, or nothing.
    static std::optional<Json> SendSigned(httplib::Client& client, const std::string& host, const std::string& path,
                                          Params params, std::int64_t time, const std::string& body = "") {
        return nettest::SendSigned(client, host, path, std::move(params), time, kSalt, body);
    }
    httplib::Client Client() { return ClientOf(*server_); }
    // The lines of the request log so far.
    static std::size_t LogLines() {
        std::ifstream log(server_->Root() + "/requests.jsonl");
        std::size_t lines = 0;
        for (std::string line; std::getline(log, line);) {
            ++lines;
        }
        return lines;
    }
    httplib::Result Post(const std::string& target, const std::string& body = "") {
        return Client().Post(target.c_str(), body, "application/x-www-form-urlencoded");
    }
};

TEST_F(StandinServerTest, AnswersSignedRequestsWithRepliesSignedForTheirTime) {
    const std::int64_t now = Now();
    auto res = Post(SignedLogTarget(now));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // The reply is checked for the same time that was sent. With a second call of Now() the check
    // would fail whenever a second had passed in between.
    const auto reply = Protocol::CheckReply(res->body, now, false, kSalt);
    ASSERT_TRUE(reply.has_value()) << res->body;
    EXPECT_EQ((*reply)["code"], 1);
    const auto requests = server_->Requests("/api/vade.php?act=log");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["signOk"], true);
    // The record shows the decoded value, not the escaped text of the target.
    EXPECT_EQ(requests[0]["query"]["log"], "boom & bust");
}

TEST_F(StandinServerTest, RefusesRequestsWithoutAValidSignature) {
    const std::int64_t now = Now();
    // The signature is wrong, absent, or made before a parameter was added. The last case shows
    // that it covers all parameters and not only those it was made from.
    const std::string targets[] = {SignedLogTarget(now, "wrong salt"),
                                   "/api/vade.php?act=log&time=" + std::to_string(now),
                                   SignedLogTarget(now) + "&extra=1"};
    for (const auto& target : targets) {
        auto res = Post(target);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 403) << target;
    }
    // Refused requests are recorded too, marked as not signed correctly, so a test can find out
    // why its request failed.
    for (const auto& r : server_->Requests()) {
        EXPECT_EQ(r["signOk"], false);
    }
}

TEST_F(StandinServerTest, ScriptedRepliesAndSignedBodyFields) {
    // The third argument names a body field that the server has to include when it checks the
    // signature.
    server_->Reply("/data.html?act=save4", R"({"code":1,"saved":true})", "gamedata_data");
    const std::int64_t now = Now();
    Params params{{"time", std::to_string(now)}, {"gamedata_data", "blob+1"}};
    // The filter keeps the field out of the query while its value still counts for the signature;
    // the value itself travels in the body.
    const std::vector<std::string> filter{"gamedata_data"};
    const std::string target = "/data.html?act=save4" + Protocol::SignedQuery(params, &filter, kSalt);
    // The signature was made over the raw "blob+1". The body must carry the plus as %2B, because a
    // bare plus in a form means a space and the values would differ.
    auto res = Post(target, "gamedata_data=blob%2B1");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    const auto reply = Protocol::CheckReply(res->body, now, false, kSalt);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ((*reply)["saved"], true);
    // Without the body field the signature does not hold.
    auto bare = Post(target);
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->status, 403);
}

TEST_F(StandinServerTest, UnknownEndpointsAndEscapingPathsAreNotFound) {
    // The second target hides its slashes as %2F and the third climbs out with plain dots. The
    // client does not encode targets again, so the server gets both as written here.
    for (const char* target : {"/nothing.php?act=x", "/..%2F..%2Fetc%2Fpasswd", "/files/../../x"}) {
        auto res = Client().Get(target);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404) << target;
    }
}

TEST_F(StandinServerTest, ServesByteRanges) {
    const std::string file = nettest::PatternBytes(1000);
    server_->PutFile("ranged.bin", file);
    // Range ends are inclusive, so "0-99" is 100 bytes. An end past the file is cut to its last
    // byte: 400-1000 of 1000 bytes gives 400-999, that is 600 bytes. A start at 1000 lies behind
    // the last byte and gets 416 with the size alone.
    struct Case {
        std::string range;
        int status;
        std::string body;
        std::string contentRange;
    };
    const Case cases[] = {
        {"", 200, file, ""},
        {"bytes=400-1000", 206, file.substr(400), "bytes 400-999/1000"},
        {"bytes=0-99", 206, file.substr(0, 100), "bytes 0-99/1000"},
        {"bytes=990-", 206, file.substr(990), "bytes 990-999/1000"},
        {"bytes=1000-1000", 416, "", "bytes */1000"},
    };
    for (const auto& c : cases) {
        httplib::Headers headers;
        if (!c.range.empty()) {
            headers.emplace("Range", c.range);
        }
        auto res = Client().Get("/ranged.bin", headers);
        ASSERT_TRUE(res) << c.range;
        EXPECT_EQ(res->status, c.status) << c.range;
        EXPECT_EQ(res->body, c.body) << c.range;
        EXPECT_EQ(res->get_header_value("Content-Range"), c.contentRange) << c.range;
    }
    // HEAD must announce the size that GET would send, without sending any of it; a client can
    // learn the length this way before it asks for ranges.
    auto head = Client().Head("/ranged.bin");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->get_header_value("Content-Length"), "1000");
    EXPECT_TRUE(head->body.empty());
}

TEST_F(StandinServerTest, AnEmptyFileSaysItsLengthIsZero) {
    server_->PutFile("empty.bin", "");
    auto head = Client().Head("/empty.bin");
    auto get = Client().Get("/empty.bin");
    // Pointers are used because a result owns its response and cannot be copied into the list.
    for (const auto* res : {&head, &get}) {
        ASSERT_TRUE(*res);
        EXPECT_EQ((*res)->status, 200);
        EXPECT_EQ((*res)->get_header_value("Content-Length"), "0");
        // Counted as well, because reading the value alone would not show a header that was sent
        // twice.
        EXPECT_EQ((*res)->get_header_value_count("Content-Length"), 1u);
        EXPECT_TRUE((*res)->body.empty());
    }
}

// Each fault is set right before the request that is to meet it and used up by that request, so
// the order of the pairs matters.
TEST_F(StandinServerTest, ScriptedFaults) {
    const std::string file = nettest::PatternBytes(4000);
    server_->PutFile("f.bin", file);

    // The range is ignored and the whole file comes with status 200. A client that appended this
    // to what it already had would damage its file.
    server_->Fault("/f.bin", "fullrange");
    auto full = Client().Get("/f.bin", {{"Range", "bytes=100-4000"}});
    ASSERT_TRUE(full);
    EXPECT_EQ(full->status, 200);
    EXPECT_EQ(full->body, file);

    // The client asks from byte 100 and gets bytes from 300 on. Header and body agree with each
    // other, so only comparing Content-Range with the request reveals the gap.
    server_->Fault("/f.bin", "shiftrange", 1, 0, 300);
    auto shifted = Client().Get("/f.bin", {{"Range", "bytes=100-4000"}});
    ASSERT_TRUE(shifted);
    EXPECT_EQ(shifted->status, 206);
    EXPECT_EQ(shifted->get_header_value("Content-Range"), "bytes 300-3999/4000");
    EXPECT_EQ(shifted->body, file.substr(300));

    server_->Fault("/f.bin", "nolength");
    auto head = Client().Head("/f.bin");
    ASSERT_TRUE(head);
    EXPECT_FALSE(head->has_header("Content-Length"));

    // A body cut short and a connection dropped both give an empty result without any status,
    // unlike the 500 below, which is a complete answer.
    server_->Fault("/f.bin", "truncate");
    EXPECT_FALSE(Client().Get("/f.bin"));
    server_->Fault("/f.bin", "drop");
    EXPECT_FALSE(Client().Get("/f.bin"));

    const std::int64_t now = Now();
    server_->Fault("/api/vade.php?act=log", "status500");
    auto failed = Post(SignedLogTarget(now));
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 500);

    server_->Fault("/api/vade.php?act=log", "badsign");
    auto badsign = Post(SignedLogTarget(now));
    ASSERT_TRUE(badsign);
    EXPECT_EQ(badsign->status, 200);
    // The status is 200, so a client that looks only at the status would accept this reply.
    EXPECT_FALSE(Protocol::CheckReply(badsign->body, now, false, kSalt).has_value());

    // A correctly signed reply of the scripted size.
    server_->Fault("/api/vade.php?act=log", "huge", 1, 0, 100000);
    auto huge = Post(SignedLogTarget(now));
    ASSERT_TRUE(huge);
    const auto padded = Protocol::CheckReply(huge->body, now, false, kSalt);
    ASSERT_TRUE(padded.has_value());
    EXPECT_EQ((*padded)["code"], 1);
    // The scripted size counts the JSON text alone. The separator and the 32 digits of the MD5
    // signature come on top.
    EXPECT_EQ(huge->body.size(), 100000u + Protocol::kSeparator.size() + 32u);

    // The first piece of a file, then silence, then the connection closes.
    server_->Fault("/f.bin", "stall", 1, 300);
    std::string received;
    // The bytes are collected as they arrive, because the failed result holds no body to look at
    // afterwards.
    auto stalled = Client().Get("/f.bin", [&](const char* data, std::size_t n) {
        received.append(data, n);
        return true;
    });
    EXPECT_FALSE(stalled);
    // Exactly the first 1024 of the 4000 bytes were sent before the silence.
    EXPECT_EQ(received, file.substr(0, 1024));

    // Faults are used up: the next request is answered normally.
    auto normal = Post(SignedLogTarget(now));
    ASSERT_TRUE(normal);
    EXPECT_TRUE(Protocol::CheckReply(normal->body, now, false, kSalt).has_value());
}

TEST_F(StandinServerTest, RequestTimesOutsideTheWindowGetTheSignedRefusal) {
    const std::int64_t now = Now();
    struct Case {
        const char* name;
        std::optional<std::string> time;  // nothing: no time parameter at all
        bool accepted;
    };
    // An hour of difference is accepted and 30 days, 2,592,000 s, are not. The rows that are no
    // number try each way parsing can fail: no digits, a tail, overflow, an empty text. The
    // smallest 64-bit number does parse, and a plain subtraction from the clock would overflow on
    // it.
    const Case cases[] = {
        {"now", std::to_string(now), true},
        {"an hour of zone skew", std::to_string(now - 3600), true},
        {"the time of cacheable requests, on an endpoint that is not one", "0", false},
        {"30 days old", std::to_string(now - 30 * 86400), false},
        {"10^8 s ahead", std::to_string(now + 100000000), false},
        {"not a number", "soon", false},
        {"a number with a tail", std::to_string(now) + "x", false},
        {"too large for any clock", "99999999999999999999", false},
        {"the smallest number", "-9223372036854775808", false},
        {"empty", "", false},
        {"missing", std::nullopt, false},
    };
    for (const auto& c : cases) {
        Params params{{"pid", "11"}};
        // Without a time the parameter is left out altogether, which is a different request from
        // one with an empty time.
        if (c.time) {
            params.Add("time", *c.time);
        }
        auto res = Post("/api/vade.php?act=log" + Protocol::SignedQuery(params, nullptr, kSalt));
        ASSERT_TRUE(res) << c.name;
        // The refusal is an ordinary answer with a code in it, not an HTTP error; the signature of
        // the request was correct.
        EXPECT_EQ(res->status, 200) << c.name;
        // The refusal is signed for the time sent, as any reply; a time that is no number signs as 0.
        std::int64_t signedFor = 0;
        if (c.time) {
            const char* end = c.time->data() + c.time->size();
            // "soon" stops at its first letter and a number with a tail stops before the x, so
            // both are set to 0. On overflow all digits are read, but signedFor keeps its 0, and
            // an empty text leaves it at 0 too.
            if (std::from_chars(c.time->data(), end, signedFor).ptr != end) {
                signedFor = 0;
            }
        }
        const auto reply = Protocol::CheckReply(res->body, signedFor, false, kSalt);
        ASSERT_TRUE(reply.has_value()) << c.name << ": " << res->body;
        EXPECT_EQ((*reply)["code"], c.accepted ? 1 : kTimeRefused) << c.name;
    }
}

// The time 0 passes on the endpoints whose requests send it, and nowhere else: a recorded
// request of another endpoint cannot be replayed for the whole window.
TEST_F(StandinServerTest, TheFixedTimeZeroPassesOnlyOnTheCacheableEndpoints) {
    const struct {
        const char* target;
        bool accepted;
    } cases[] = {
        {"/servers.html?act=gameexcel", true},
        {"/api/level.php?act=getpass", true},
        {"/api/vade.php?act=log", false},
        {"/api/date.php", false},
        {"/user.html?act=login", false},
        {"/api/level.php?act=getlevel", false},
    };
    for (const auto& c : cases) {
        // Each target is scripted to answer code 1, so a refusal code shows that the time is
        // checked before the scripted reply is used.
        server_->Reply(c.target, R"({"code":1})");
        Params params{{"time", "0"}, {"pid", "11"}};
        const std::string path = c.target;
        // A target without a query, such as the date endpoint, needs the question mark before the
        // signed part can follow.
        auto res = Post(path + (path.find('?') == std::string::npos ? "?" : "") +
                        Protocol::SignedQuery(params, nullptr, kSalt));
        ASSERT_TRUE(res) << c.target;
        const auto reply = Protocol::CheckReply(res->body, 0, false, kSalt);
        ASSERT_TRUE(reply.has_value()) << c.target << ": " << res->body;
        EXPECT_EQ((*reply)["code"], c.accepted ? 1 : kTimeRefused) << c.target;
    }
}

// The window is measured from the stand-in's settable clock, not from the machine's.
TEST_F(StandinServerTest, TheTimeWindowFollowsTheStandinsClock) {
    constexpr std::int64_t kYear3000 = 32503680000;
    const std::int64_t offset = Now() - Protocol::CurTime();
    server_->SetClock(kYear3000);
    const struct {
        const char* name;
        std::int64_t time;
        bool accepted;
    } cases[] = {
        {"the machine's time", Now(), false},
        {"the stand-in's time", kYear3000 + offset, true},
        {"an hour before the stand-in's time", kYear3000 + offset - 3600, true},
        {"two days after the stand-in's time", kYear3000 + offset + 2 * 86400, false},
    };
    for (const auto& c : cases) {
        auto res = Post(SignedLogTarget(c.time));
        ASSERT_TRUE(res) << c.name;
        const auto reply = Protocol::CheckReply(res->body, c.time, false, kSalt);
        ASSERT_TRUE(reply.has_value()) << c.name << ": " << res->body;
        EXPECT_EQ((*reply)["code"], c.accepted ? 1 : kTimeRefused) << c.name;
    }
    server_->SetClock(0);
    auto real = Post(SignedLogTarget(Now()));
    ASSERT_TRUE(real);
    EXPECT_EQ((*Protocol::CheckReply(real->body, Now(), false, kSalt))["code"], 1);
}

TEST(StandinServerTimeWindow, ZeroTurnsTheCheckOff) {
    StandinProcess lenient(StandinProcess::FixtureSettings(), std::vector<std::string>{"--time-window", "0"});
    ASSERT_TRUE(lenient.Running());
    // A time of 905 s after the epoch is decades away from any present clock, so it passes only
    // because the check is off.
    auto res = ClientOf(lenient).Post(SignedLogTarget(905).c_str(), "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    const auto reply = Protocol::CheckReply(res->body, 905, false, kSalt);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ((*reply)["code"], 1);
}

TEST_F(StandinServerTest, SignaturesCoverTheExactBytesAndRecordsKeepThemEscaped) {
    // Valid UTF-8 is recorded as it is, and a byte that is not part of any becomes \x with two hex
    // digits. A real backslash is doubled, so it cannot be mistaken for the start of such an
    // escape: the value a, backslash, b, C3 is recorded with two backslashes and \xc3.
    struct Case {
        std::string value;     // the raw value the client signs
        std::string recorded;  // how the record shows it
    };
    const Case cases[] = {
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"\xFF", "\\xff"},
        {"a\\b\xC3", "a\\\\b\\xc3"},
        {"\xED\xA0\x80", "\\xed\\xa0\\x80"},  // a surrogate is no UTF-8 either
    };
    for (const auto& c : cases) {
        server_->Reset();
        Params params{{"time", std::to_string(Now())}, {"log", c.value}};
        auto res = Post("/api/vade.php?act=log" + Protocol::SignedQuery(params, nullptr, kSalt),
                        "note=%FF%FE");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200) << c.recorded;
        const auto requests = server_->Requests("/api/vade.php?act=log");
        ASSERT_EQ(requests.size(), 1u) << c.recorded;
        // The signature is checked on the bytes received. Checking the escaped form of the record
        // would fail for each value that had to be changed.
        EXPECT_EQ(requests[0]["signOk"], true) << c.recorded;
        EXPECT_EQ(requests[0]["query"]["log"], c.recorded);
        // A body is recorded as sent, so its percent escapes are not decoded, unlike the values of
        // the query.
        EXPECT_EQ(requests[0]["body"], "note=%FF%FE");
    }
    // Raw bytes that are not UTF-8, in a body and in the echo.
    const std::string rawBody = "x=\xFF\xFE";
    auto logged = Post(SignedLogTarget(Now()), rawBody);
    ASSERT_TRUE(logged);
    // The signature covers the query only here, so an arbitrary body does not spoil it.
    EXPECT_EQ(logged->status, 200);
    EXPECT_EQ(server_->Requests("/api/vade.php?act=log").back()["body"], "x=\\xff\\xfe");
    auto echo = Post("/_standin/echo", rawBody);
    ASSERT_TRUE(echo);
    ASSERT_EQ(echo->status, 200);
    // The echo answers plain JSON without a signature, so it is parsed directly.
    EXPECT_EQ(Json::parse(echo->body)["body"], "x=\\xff\\xfe");
}

TEST_F(StandinServerTest, EndpointsRefuseMethodsOtherThanPost) {
    // One and the same target is sent with each method. As the POST at the end succeeds, the 405
    // before it can only be due to the method.
    const std::string target = SignedLogTarget(Now());
    auto get = Client().Get(target.c_str());
    auto put = Client().Put(target.c_str(), "", "text/plain");
    auto del = Client().Delete(target.c_str());
    for (const auto* res : {&get, &put, &del}) {
        ASSERT_TRUE(*res);
        EXPECT_EQ((*res)->status, 405);
        EXPECT_EQ((*res)->get_header_value("Allow"), "POST");
    }
    auto post = Post(target);
    ASSERT_TRUE(post);
    EXPECT_EQ(post->status, 200);
    // Files stay readable with GET and HEAD (ServesByteRanges); unknown targets stay 404.
    auto unknown = Client().Put("/nothing.php?act=x", "", "text/plain");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
}

TEST_F(StandinServerTest, ControlAddressesThatChangeSomethingAnswerPostOnly) {
    // Leaves one record behind. If a GET or DELETE of the reset address did take effect, the count
    // at the end would be 0.
    ASSERT_TRUE(Post(SignedLogTarget(Now())));
    for (const char* what : {"reset", "fault", "reply", "clock", "account", "stop"}) {
        const std::string path = std::string("/_standin/") + what;
        auto get = Client().Get(path.c_str());
        auto del = Client().Delete(path.c_str());
        for (const auto* res : {&get, &del}) {
            ASSERT_TRUE(*res) << what;
            EXPECT_EQ((*res)->status, 405) << what;
            EXPECT_EQ((*res)->get_header_value("Allow"), "POST") << what;
        }
    }
    // Nothing was reset or stopped; reading stays open to GET.
    EXPECT_EQ(server_->Requests("/api/vade.php?act=log").size(), 1u);
    // A correct answer here also shows that the stop address did nothing when it was called with
    // the wrong method.
    auto echo = Client().Get("/_standin/echo");
    ASSERT_TRUE(echo);
    EXPECT_EQ(echo->status, 200);
}

// Many clients at once, each on its own kept-alive connection: every request is answered, none
// is refused, and every one is recorded in the request log (memory keeps the latest window).
// (bench/net runs the full 1,000 requests a client.)
TEST_F(StandinServerTest, ManyClientsAtOnceAreAllAnswered) {
    constexpr int kClients = 64;
    constexpr int kRequestsEach = 100;
    // The time and the target are made once and shared by all threads, which only read them.
    const std::int64_t now = Now();
    const std::string target = SignedLogTarget(now);
    // The file already holds the lines of earlier requests, so the number before the start is
    // subtracted at the end.
    const std::size_t logged = LogLines();
    std::atomic<int> good{0};
    std::atomic<int> bad{0};
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&] {
            // Each thread has a client of its own; with kept-alive connections its 100 requests
            // can run over one connection.
            httplib::Client client = Client();
            client.set_keep_alive(true);
            for (int n = 0; n < kRequestsEach; ++n) {
                auto res = client.Post(target.c_str(), "", "application/x-www-form-urlencoded");
                // A request counts as good only if its reply also passes the signature check, so
                // replies mixed up between connections would show.
                if (res && res->status == 200 && Protocol::CheckReply(res->body, now, false, kSalt)) {
                    ++good;
                } else {
                    ++bad;
                }
            }
        });
    }
    for (auto& t : clients) {
        t.join();
    }
    EXPECT_EQ(bad.load(), 0);
    EXPECT_EQ(good.load(), kClients * kRequestsEach);
    // Of the 6,400 requests the memory holds only the newest window, while the file must have a
    // line for each one.
    EXPECT_EQ(server_->Requests("/api/vade.php?act=log").size(), standin::StandinServer::kRecordWindow);
    EXPECT_EQ(LogLines() - logged, static_cast<std::size_t>(kClients * kRequestsEach));
}

// Slow clients: each of 64 connections (as many as the stand-in has workers) sends one byte of
// its request every 3 s, which no per-read time-out ends. A normal request is still answered
// soon, and every slow connection is closed once its request has taken the deadline (10 s).
TEST_F(StandinServerTest, SlowClientsCannotHoldEveryWorker) {
    constexpr int kSlowClients = 64;
    using Clock = std::chrono::steady_clock;
    const auto opened = Clock::now();
    std::vector<int> slow;
    for (int i = 0; i < kSlowClients; ++i) {
        // Plain sockets are used because an HTTP client sends its request as a whole and cannot
        // stop after one byte.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(server_->Port()));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        slow.push_back(fd);
    }
    // A value of -1 marks a connection that is still open. Only the main thread reads and writes
    // the list, so it needs no lock.
    std::vector<double> closedAfter(kSlowClients, -1);  // seconds, once the server closed it
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        // The text lacks the empty line that ends the headers, and its 54 bytes at 3 s each would
        // take over 160 s, so no slow request is complete before the test ends.
        const std::string request = "POST /api/vade.php?act=log HTTP/1.1\r\nHost: 127.0.0.1\r\n";
        for (std::size_t sent = 0; !done && sent < request.size(); ++sent) {
            // Some connections are closed by the server while this loop still sends. MSG_NOSIGNAL
            // turns that into an error return; without it the signal for a broken connection would
            // end the test process.
            for (int fd : slow) {
                ::send(fd, &request[sent], 1, MSG_NOSIGNAL);
            }
            // The 3 s are slept in 30 steps of 100 ms, so the thread notices the end of the test
            // quickly.
            for (int i = 0; i < 30 && !done; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
    });
    const auto watchClosures = [&] {
        for (int i = 0; i < kSlowClients; ++i) {
            char byte = 0;
            // recv returns 0 when the server has closed the connection. With nothing to read it
            // returns -1 at once, because of MSG_DONTWAIT, and the connection still counts as
            // open.
            if (closedAfter[i] < 0 && ::recv(slow[i], &byte, 1, MSG_DONTWAIT) == 0) {
                closedAfter[i] = std::chrono::duration<double>(Clock::now() - opened).count();
            }
        }
    };
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // every slow one holds its worker

    httplib::Client client = Client();
    client.set_read_timeout(8);  // well inside the deadline: the request must not wait for it
    auto normal = client.Post(SignedLogTarget(Now()).c_str(), "", "application/x-www-form-urlencoded");
    EXPECT_TRUE(normal && normal->status == 200) << "the normal request waited for the slow ones";

    // Limits the wait, so a server that never closes a slow connection makes the test fail and not
    // hang.
    const auto giveUp = opened + std::chrono::seconds(25);
    while (Clock::now() < giveUp &&
           std::any_of(closedAfter.begin(), closedAfter.end(), [](double t) { return t < 0; })) {
        watchClosures();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The thread is stopped and joined before the sockets are closed; otherwise it could send to a
    // descriptor number that has been given to something else.
    done = true;
    trickle.join();
    for (int fd : slow) {
        ::close(fd);
    }
    const auto [first, last] = std::minmax_element(closedAfter.begin(), closedAfter.end());
    // The smallest value is negative if even one connection was never seen to close, so this one
    // check covers all 64.
    EXPECT_GE(*first, 0) << "a slow client was never cut off";
    // The few that may wait stay until their request has taken the whole deadline.
    EXPECT_GE(*last, 9.5);
    EXPECT_LE(*last, 20);
}

// Players racing on the same store: every score lands on the board, and a gift code redeemed by
// many at once is given to exactly one.
TEST_F(StandinServerTest, PlayersRacingOnTheStoreLoseNothingAndShareNoGiftCode) {
    constexpr int kPlayers = 16;
    // The kind and the gift code contain the process id, so scores and codes that an earlier run
    // stored are not met again: process 12345 uses kind 60345.
    const std::string kind = std::to_string(60000 + ::getpid() % 1000);
    const std::string end = std::to_string(Protocol::CurTime() + 86400);
    const std::string code = "RACE-" + std::to_string(::getpid());
    // The code must exist before the first player starts, or an early one would be refused for a
    // code that is not there yet.
    server_->Control("giftcode", "code=" + code);
    // Read once: the clock's zone lookup is not for many threads at once.
    const std::int64_t now = Now();
    const auto send = [&](httplib::Client& client, const std::string& host, const std::string& path,
                          Params params) { return SendSigned(client, host, path, std::move(params), now); };
    std::atomic<int> uploaded{0};
    std::atomic<int> redeemed{0};
    std::atomic<int> refused{0};
    std::vector<std::thread> players;
    for (int i = 0; i < kPlayers; ++i) {
        players.emplace_back([&, i] {
            httplib::Client client = Client();
            const std::string sid = "racer-" + std::to_string(i);
            const auto up = send(client, "s1.qov.verumo.example", "/zl.html?act=uploadpm2",
                                 {{"ceng", std::to_string(i)}, {"pmtype", kind}, {"sid", sid}, {"end", end}});
            // A reply that is missing or fails its check counts as 0, so a lost request shows up
            // in the totals.
            uploaded += up && (*up)["code"] == 1 ? 1 : 0;
            const auto gift = send(client, "api.qov.verumo.example", "/api/ddl_card.php?act=use3",
                                   {{"code", code}, {"userid", sid}, {"cid", "7"}});
            redeemed += gift && (*gift)["code"] == 1 ? 1 : 0;
            // The others must get code -2. Counting it separately from the winner shows that all
            // 16 were answered and none just failed.
            refused += gift && (*gift)["code"] == -2 ? 1 : 0;
        });
    }
    for (auto& t : players) {
        t.join();
    }
    EXPECT_EQ(uploaded.load(), kPlayers);
    EXPECT_EQ(redeemed.load(), 1);
    EXPECT_EQ(refused.load(), kPlayers - 1);
    httplib::Client client = Client();
    const auto board = send(client, "s1.qov.verumo.example", "/zl.html?act=getpm2",
                            {{"pmtype", kind}, {"count", "100"}, {"start", "0"}, {"needsum", "1"}});
    ASSERT_TRUE(board.has_value());
    // Every upload must be on the board: two uploads that overwrote each other would leave fewer
    // than 16 entries.
    EXPECT_EQ((*board)["sum"], kPlayers);
    // Player i uploads the value i, so the highest is 15 and racer-15 has to stand first.
    EXPECT_EQ((*board)["list"][0]["sid"], "racer-" + std::to_string(kPlayers - 1));
}

// Every thread first saves a level and then reads a sheet, so the server writes one kind of data
// while it serves the other.
TEST_F(StandinServerTest, LevelsSavedAtOnceAreAllKeptAndSheetsServedMeanwhile) {
    constexpr int kPlayers = 16;
    const std::int64_t now = Now();
    // The process id in the level names keeps levels of an earlier run from passing for those
    // saved here.
    const std::string tag = std::to_string(::getpid());
    const auto send = [&](httplib::Client& client, const std::string& host, const std::string& path, Params params,
                          const std::string& body = "") {
        // Sheets are cached requests, sent with the time 0.
        const std::int64_t time = path.find("gameexcel") != std::string::npos ? 0 : now;
        return SendSigned(client, host, path, std::move(params), time, body);
    };
    std::atomic<int> saved{0};
    std::atomic<int> sheets{0};
    std::vector<std::thread> players;
    for (int i = 0; i < kPlayers; ++i) {
        players.emplace_back([&, i] {
            httplib::Client client = Client();
            const std::string id = "race-" + tag + "-" + std::to_string(i);
            const auto save = send(client, "api.qov.verumo.example", "/api/level.php?act=savelevel", {{"id", id}},
                                   "ldata=level" + std::to_string(i));
            saved += save && (*save)["code"] == 1 ? 1 : 0;
            // With an updtime of 0 the client says it holds no version, so the full sheet is due
            // and the code must be 1.
            const auto sheet = send(client, "member.qov.verumo.example", "/servers.html?act=gameexcel",
                                    {{"code", "sorrelgatev101"}, {"updtime", "0"}});
            sheets += sheet && (*sheet)["code"] == 1 ? 1 : 0;
        });
    }
    for (auto& t : players) {
        t.join();
    }
    EXPECT_EQ(saved.load(), kPlayers);
    EXPECT_EQ(sheets.load(), kPlayers);
    httplib::Client client = Client();
    // Read back only after all threads have ended. Code 1 at saving proves only that the server
    // accepted a level; this shows that no other save replaced or dropped it.
    for (int i = 0; i < kPlayers; ++i) {
        const auto level = send(client, "api.qov.verumo.example", "/api/level.php?act=loadlevel",
                                {{"id", "race-" + tag + "-" + std::to_string(i)}});
        ASSERT_TRUE(level.has_value());
        EXPECT_EQ((*level)["ldata"], "level" + std::to_string(i));
    }
}

TEST(StandinServerCommandLine, BadArgumentsAreRefusedWithAClearError) {
    const std::string exe = STANDIN_SERVER_PATH;
    // The list has a value that is no number, a port above 65535, an option without its value, an
    // unknown option, a missing settings file, and windows that are negative, have a tail or do
    // not fit in 64 bits.
    const char* bad[] = {"--port abc", "--port 70000", "--port", "--bogus 1",
                         "--settings /nonexistent/settings.json", "--time-window -1", "--time-window 5s",
                         "--time-window 99999999999999999999"};
    for (const char* args : bad) {
        const int status = std::system((exe + " " + args + " >/dev/null 2>&1").c_str());
        // The status must come from a normal exit before its code can be read. The code 2 then
        // tells a refused argument from other failures, for example 127 from the shell when the
        // program is not found.
        ASSERT_TRUE(WIFEXITED(status)) << args;
        EXPECT_EQ(WEXITSTATUS(status), 2) << args;
    }
}

}  // namespace
}  // namespace VerumoFW
