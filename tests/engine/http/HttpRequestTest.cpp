/*
 * Sends requests to a local test server and compares what the caller sees with what the server
 * recorded. A test prepares files or faults on `server_`, sends an `HttpRequest` and polls through
 * `HttpClient::Wait` until it is done; the last test lets a frame loop do the polling. Connection
 * rules and the resolver function are set for the whole client and not per request, so the fixture
 * clears them between tests. Where names matter, a resolver function set by the test records them
 * or blocks, to show who asks for a name and that callers do not wait for it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/FrameLoop.h"

#include "engine/http/HostResolver.h"
#include "engine/http/HttpClient.h"
#include "engine/http/HttpRequest.h"
#include "net/protocol/Json.h"
#include "tests/net/support/StandinProcess.h"
#include "tests/net/support/StandinSuite.h"

namespace engine {
namespace {

using nettest::StandinProcess;

// `server_` comes from the base and has to be static, because the static `Url` reads it.
class HttpRequestTest : public nettest::StandinSuite<HttpRequestTest> {
protected:
    void SetUp() override {
        StandinSuite::SetUp();
        // A fatal failure in the base's SetUp ends only that function, so it has to be asked for
        // here before going on.
        if (HasFatalFailure()) {
            return;
        }
        HttpClient::SetConnectTo({});
    }
    void TearDown() override {
        HttpClient::SetConnectTo({});
        HostResolver::SetFunction({});
    }

    // Polls until the request is done or ten seconds have passed.
    static void RunToEnd(HttpRequest& request) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
            // Waiting is also what moves the transfer on; a plain sleep here would leave the
            // request where it is.
            HttpClient::Wait(std::chrono::milliseconds(20));
        }
        // Ends only this helper when it fails. The caller carries on, so a request that hangs
        // brings further failures after this one.
        ASSERT_TRUE(request.IsDone()) << request.Url();
    }
    static std::string Url(const std::string& path) { return server_->Base() + path; }
    static VerumoFW::Json Echo(HttpRequest& request) {
        RunToEnd(request);
        EXPECT_EQ(request.Status(), 200);
        return VerumoFW::Json::parse(request.Body());
    }
};

TEST_F(HttpRequestTest, FormEncodingTable) {
    struct Case {
        HttpRequest::Fields fields;
        std::string body;
    };
    // A space becomes a plus, so a real plus has to be written %2B. Bytes above ASCII are escaped
    // one by one, é as C3 A9, and of the marks in the last row only the tilde is escaped. An empty
    // value keeps its equals sign.
    const Case cases[] = {
        {{}, ""},
        {{{"a", "1"}}, "a=1"},
        {{{"k", "a b+c&d=e"}, {"x", ""}}, "k=a+b%2Bc%26d%3De&x="},
        {{{"t", "\xC3\xA9-._*~"}}, "t=%C3%A9-._*%7E"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HttpRequest::EncodeForm(c.fields), c.body);
    }
}

TEST_F(HttpRequestTest, PostSendsTheFormOrRawBody) {
    HttpRequest form(HttpRequest::Method::Post, Url("/_standin/echo"));
    // The fields arrive in the order given, and the content type is set without being asked for.
    form.SetForm({{"gamedata_data", "a b"}, {"n", "1"}});
    form.Send();
    const auto echoed = Echo(form);
    EXPECT_EQ(echoed["method"], "POST");
    EXPECT_EQ(echoed["body"], "gamedata_data=a+b&n=1");
    EXPECT_EQ(echoed["headers"]["Content-Type"], "application/x-www-form-urlencoded");

    HttpRequest raw(HttpRequest::Method::Post, Url("/_standin/echo"));
    raw.SetBody("{\"x\":1}", "application/json");
    raw.Send();
    const auto rawEcho = Echo(raw);
    EXPECT_EQ(rawEcho["body"], "{\"x\":1}");
    EXPECT_EQ(rawEcho["headers"]["Content-Type"], "application/json");

    // Neither form nor body was set; the POST still goes out and arrives with an empty body.
    HttpRequest empty(HttpRequest::Method::Post, Url("/_standin/echo"));
    empty.Send();
    EXPECT_EQ(Echo(empty)["body"], "");
}

TEST_F(HttpRequestTest, GetWithRangeHeaderAndResponseHeaders) {
    const std::string file = nettest::PatternBytes(1000);
    server_->PutFile("r.bin", file);
    HttpRequest get(HttpRequest::Method::Get, Url("/r.bin"));
    // Asks for one byte more than there is: the last index is 999. The answer is cut to 400-999,
    // which is 600 bytes.
    get.SetHeader("Range", "bytes=400-1000");
    get.Send();
    RunToEnd(get);
    EXPECT_FALSE(get.IsNetworkError());
    EXPECT_FALSE(get.IsHttpError());
    EXPECT_EQ(get.Status(), 206);
    EXPECT_EQ(get.Body(), file.substr(400));
    // Written in lower case on purpose, since header names are looked up without regard to case.
    EXPECT_EQ(get.ResponseHeader("content-range"), "bytes 400-999/1000");
    EXPECT_EQ(get.ResponseHeader("Content-Length"), "600");
    // A header that did not come gives an empty optional, which differs from one that came with an
    // empty value.
    EXPECT_FALSE(get.ResponseHeader("X-None").has_value());
    EXPECT_EQ(server_->Requests("/r.bin")[0]["range"], "bytes=400-1000");
}

TEST_F(HttpRequestTest, HeadGivesHeadersOnly) {
    server_->PutFile("h.bin", nettest::PatternBytes(1234));
    HttpRequest head(HttpRequest::Method::Head, Url("/h.bin"));
    head.Send();
    RunToEnd(head);
    EXPECT_EQ(head.Status(), 200);
    // The length is that of the file a GET would bring, although no body byte arrives.
    EXPECT_EQ(head.ResponseHeader("Content-Length"), "1234");
    EXPECT_EQ(head.BytesReceived(), 0u);
    EXPECT_EQ(server_->Requests("/h.bin")[0]["method"], "HEAD");
}

TEST_F(HttpRequestTest, ErrorKindsAndTexts) {
    server_->PutFile("e.bin", nettest::PatternBytes(5000));
    struct Case {
        const char* name;
        std::string fault;
        int timeout;
        bool networkError;
        bool httpError;
        // Looked for anywhere in the message, so the words around it are free to change.
        std::string errorPart;
    };
    // The two flags exclude each other. A complete answer with status 500 is an HTTP error; a
    // time-out, a dropped connection or a body cut short is a network error, even though the last
    // of these may have brought a status.
    const Case cases[] = {
        {"status 500", "status500", 0, false, true, "500"},
        {"time-out", "delay", 1, true, false, "timed out"},
        {"dropped", "drop", 0, true, false, ""},
        {"truncated", "truncate", 0, true, false, ""},
    };
    for (const auto& c : cases) {
        server_->Fault("/e.bin", c.fault, 1, 3000);
        HttpRequest get(HttpRequest::Method::Get, Url("/e.bin"));
        get.SetTimeout(c.timeout);
        get.Send();
        RunToEnd(get);
        EXPECT_EQ(get.IsNetworkError(), c.networkError) << c.name;
        EXPECT_EQ(get.IsHttpError(), c.httpError) << c.name;
        EXPECT_FALSE(get.Error().empty()) << c.name;
        EXPECT_NE(get.Error().find(c.errorPart), std::string::npos) << c.name << ": " << get.Error();
    }
}

TEST_F(HttpRequestTest, RefusedConnectionsAndForeignSchemesAreNetworkErrors) {
    // A port where no server is expected, a scheme other than HTTP and text that is no URL.
    // libcurl itself can read file URLs, so the second case shows that the client refuses them;
    // the empty body below proves that nothing was read.
    for (const std::string& url :
         {std::string("http://127.0.0.1:1/x"), std::string("file:///etc/passwd"), std::string("not a url")}) {
        HttpRequest get(HttpRequest::Method::Get, url);
        get.Send();
        RunToEnd(get);
        EXPECT_TRUE(get.IsNetworkError()) << url;
        EXPECT_FALSE(get.Error().empty()) << url;
        EXPECT_TRUE(get.Body().empty()) << url;
    }
}

TEST_F(HttpRequestTest, BytesArriveWhileTheTransferRuns) {
    const std::string file = nettest::PatternBytes(64 * 1024);
    server_->PutFile("slow.bin", file);
    server_->Fault("/slow.bin", "slow", 1, 5);
    HttpRequest get(HttpRequest::Method::Get, Url("/slow.bin"));
    get.Send();
    std::string taken;
    bool sawPartial = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!get.IsDone() && std::chrono::steady_clock::now() < deadline) {
        HttpClient::Wait(std::chrono::milliseconds(10));
        // Only counts while the request is unfinished and part of the file is there, which proves
        // that bytes are handed out before the end.
        if (!get.IsDone() && get.BytesReceived() > 0 && get.BytesReceived() < file.size()) {
            sawPartial = true;
        }
        // Taking empties the body, so each round adds only new bytes. It comes after the wait, so
        // the round in which the request finishes still collects the last ones.
        taken += get.TakeBody();
    }
    ASSERT_TRUE(get.IsDone());
    EXPECT_TRUE(sawPartial);
    EXPECT_EQ(taken, file);
    // The count covers all bytes that arrived, whether or not they have been taken out of the
    // body.
    EXPECT_EQ(get.BytesReceived(), file.size());
    EXPECT_TRUE(get.Body().empty());
}

TEST_F(HttpRequestTest, AbortAndDestroyStopRunningTransfers) {
    server_->PutFile("long.bin", nettest::PatternBytes(256 * 1024));
    server_->Fault("/long.bin", "slow", 2, 20);
    // Later counts are compared with this one and not with 0, so requests left from elsewhere do
    // not disturb the test.
    const std::size_t before = HttpClient::ActiveCount();

    HttpRequest aborted(HttpRequest::Method::Get, Url("/long.bin"));
    aborted.Send();
    auto destroyed = std::make_unique<HttpRequest>(HttpRequest::Method::Get, Url("/long.bin"));
    destroyed->Send();
    // Gives both transfers time to get going; the slow fault keeps them from finishing meanwhile.
    for (int i = 0; i < 5; ++i) {
        HttpClient::Wait(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(HttpClient::ActiveCount(), before + 2);
    aborted.Abort();
    // Destroying a running request must take it out of the active count just as Abort does.
    destroyed.reset();
    HttpClient::Poll();
    EXPECT_EQ(HttpClient::ActiveCount(), before);
    EXPECT_TRUE(aborted.IsDone());
    EXPECT_TRUE(aborted.IsNetworkError());
    EXPECT_EQ(aborted.Error(), "Request aborted");
}

// The HTTP library opens on a thread of its own with the process's first request; requests sent,
// aborted or destroyed before it is open must neither start late nor be left counted.
TEST_F(HttpRequestTest, RequestsMadeBeforeTheLibraryIsOpenStartOrStopCleanly) {
    const std::size_t before = HttpClient::ActiveCount();
    HttpRequest kept(HttpRequest::Method::Get, Url("/_standin/echo"));
    HttpRequest aborted(HttpRequest::Method::Get, Url("/_standin/echo"));
    auto destroyed = std::make_unique<HttpRequest>(HttpRequest::Method::Get, Url("/_standin/echo"));
    // Nothing polls between these sends and the abort. If this test runs first in the process, the
    // library may still be opening; after other tests it is open already, and the same calls must
    // give the same results.
    kept.Send();
    aborted.Send();
    destroyed->Send();
    aborted.Abort();
    destroyed.reset();
    EXPECT_TRUE(aborted.IsDone());
    EXPECT_EQ(aborted.Error(), "Request aborted");
    // Polling for this request also gives the aborted one its chance to start by mistake, so that
    // is checked once more after it.
    RunToEnd(kept);
    EXPECT_EQ(kept.Status(), 200);
    EXPECT_EQ(HttpClient::ActiveCount(), before);
    EXPECT_EQ(aborted.Error(), "Request aborted");  // never started afterwards
}

TEST_F(HttpRequestTest, SendingAgainKeepsTheFirstResult) {
    server_->PutFile("once.bin", "12345");
    HttpRequest get(HttpRequest::Method::Get, Url("/once.bin"));
    get.Send();
    RunToEnd(get);
    ASSERT_EQ(get.Status(), 200);
    // A request that has its result ignores a second send. The waits below give a wrongly started
    // transfer time to show, and the server's single record proves that none reached it.
    get.Send();
    for (int i = 0; i < 5; ++i) {
        HttpClient::Wait(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(get.IsNetworkError());
    EXPECT_EQ(get.Status(), 200);
    EXPECT_EQ(get.Body(), "12345");
    EXPECT_EQ(server_->Requests("/once.bin").size(), 1u);
}

// The body limit holds with and without an announced length, and whatever the transfer had
// taken so far stays below it.
TEST_F(HttpRequestTest, BodiesPastTheLimitFailAsNetworkErrors) {
    const std::string file = nettest::PatternBytes(10000);
    server_->PutFile("limited.bin", file);
    struct Case {
        const char* fault;  // "nolength": chunked, no Content-Length
        std::uint64_t limit;
        bool fits;
    };
    // The limit itself still fits: 10000 bytes pass at 10000 and fail at 9999. Without an
    // announced length the excess can only be noticed while the bytes arrive.
    const Case cases[] = {
        {"none", 10000, true}, {"none", 9999, false}, {"nolength", 10000, true}, {"nolength", 4096, false},
        {"none", 0, true},  // no limit
    };
    for (const auto& c : cases) {
        // Set anew for each row, so the fault of the row before does not carry over.
        server_->Fault("/limited.bin", c.fault);
        HttpRequest get(HttpRequest::Method::Get, Url("/limited.bin"));
        get.SetMaxBodyBytes(c.limit);
        get.Send();
        RunToEnd(get);
        EXPECT_EQ(get.IsNetworkError(), !c.fits) << c.fault << " " << c.limit;
        if (c.fits) {
            EXPECT_EQ(get.Body(), file) << c.fault << " " << c.limit;
        } else {
            EXPECT_LE(get.BytesReceived(), c.limit) << c.fault;
            // The message gives the limit, not the size, which need not be known.
            EXPECT_NE(get.Error().find("larger than " + std::to_string(c.limit)), std::string::npos)
                << get.Error();
        }
    }
}

TEST_F(HttpRequestTest, ATransferThatGoesSilentFails) {
    server_->PutFile("silent.bin", nettest::PatternBytes(8192));
    server_->Fault("/silent.bin", "stall", 1, 12000);  // longer than RunToEnd waits
    HttpRequest get(HttpRequest::Method::Get, Url("/silent.bin"));
    // No overall time-out is set, so only this limit on silence can end the request.
    get.SetStallTimeout(1);
    get.Send();
    RunToEnd(get);  // well before the server closes the connection
    EXPECT_TRUE(get.IsNetworkError());
    // The bytes that came before the silence stay counted, although the request fails.
    EXPECT_EQ(get.BytesReceived(), 1024u);
}

TEST_F(HttpRequestTest, ConnectToRoutesFixedNamesToLoopback) {
    // The rule reads HOST:PORT:CONNECT-TO-HOST:CONNECT-TO-PORT. An empty host and port match any,
    // so each connection goes to the local server.
    HttpClient::SetConnectTo({"::127.0.0.1:" + std::to_string(server_->Port())});
    HttpRequest get(HttpRequest::Method::Get, "http://api.qov.verumo.example/_standin/echo");
    get.Send();
    const auto echoed = Echo(get);
    // The rule changes only where the connection goes; the request still carries the name from its
    // URL.
    EXPECT_EQ(echoed["headers"]["Host"], "api.qov.verumo.example");
}

// Every host name reaches the stand-in, so the records show where a redirect would have led.
TEST_F(HttpRequestTest, RedirectsAreFollowedOrRefused) {
    HttpClient::SetConnectTo({"::127.0.0.1:" + std::to_string(server_->Port())});
    struct Case {
        HttpRequest::Redirects redirects;
        int status;
        std::string arrivesAs;  // the method at the new address; empty: nothing arrives there
    };
    // Followed, a 302 turns the POST into a GET, while a 307 keeps the method. Refusing has to
    // work for each of the five statuses, whichever method they would lead to.
    const Case cases[] = {
        {HttpRequest::Redirects::Follow, 302, "GET"},   {HttpRequest::Redirects::Follow, 307, "POST"},
        {HttpRequest::Redirects::Refuse, 301, ""},      {HttpRequest::Redirects::Refuse, 302, ""},
        {HttpRequest::Redirects::Refuse, 303, ""},      {HttpRequest::Redirects::Refuse, 307, ""},
        {HttpRequest::Redirects::Refuse, 308, ""},
    };
    for (const auto& c : cases) {
        const std::string name = std::to_string(c.status) + (c.arrivesAs.empty() ? " refused" : " followed");
        // Clears the records as well, so the counts below belong to this case alone.
        server_->Reset();
        server_->PutFile("moved.bin", "moved here");
        server_->Redirect("/old", c.status, "http://elsewhere.example:8080/moved.bin?sign=s3cret");
        HttpRequest post(HttpRequest::Method::Post, "http://api.qov.verumo.example/old?sign=abc");
        post.SetForm({{"k", "v"}});
        post.SetRedirects(c.redirects);
        post.Send();
        RunToEnd(post);
        const auto moved = server_->Requests("/moved.bin");
        EXPECT_EQ(server_->Requests("/old").size(), 1u) << name;
        // A refused redirect is still a complete answer: it counts as an HTTP error and keeps its
        // own status, not as a network error.
        EXPECT_FALSE(post.IsNetworkError()) << name;
        if (c.arrivesAs.empty()) {
            EXPECT_TRUE(moved.empty()) << name;
            EXPECT_TRUE(post.IsHttpError()) << name;
            EXPECT_EQ(post.Status(), c.status) << name;
            // The error names the place, never the query that may hold a signature.
            EXPECT_NE(post.Error().find("elsewhere.example:8080"), std::string::npos) << post.Error();
            EXPECT_EQ(post.Error().find("s3cret"), std::string::npos) << post.Error();
        } else {
            ASSERT_EQ(moved.size(), 1u) << name;
            EXPECT_EQ(moved[0]["method"], c.arrivesAs) << name;
            // The header shows the new address with its port, although the connection itself went
            // to the local server.
            EXPECT_EQ(moved[0]["host"], "elsewhere.example:8080") << name;
            EXPECT_FALSE(post.IsHttpError()) << name;
            EXPECT_EQ(post.Body(), "moved here") << name;
        }
    }
}

// libcurl sends a request once more on a new connection when the reused one it went out on
// closes before any answer. A POST is not repeated behind its caller's back.
TEST_F(HttpRequestTest, APostGoesOutOnceWhenItsReusedConnectionDies) {
    server_->PutFile("warm.bin", "x");
    server_->PutFile("dies.bin", "y");
    // Set once before the loop and needed in each round, since each POST there has to lose its
    // connection.
    server_->Fault("/dies.bin", "drop", -1);
    for (int round = 0; round < 3; ++round) {
        // Goes to the same server as the POST, so that the POST can pick up the connection it
        // leaves open.
        HttpRequest warm(HttpRequest::Method::Get, Url("/warm.bin"));
        warm.Send();
        RunToEnd(warm);  // leaves an open connection behind
        HttpRequest post(HttpRequest::Method::Post, Url("/dies.bin"));
        post.SetForm({{"n", std::to_string(round)}});
        post.Send();
        RunToEnd(post);
        EXPECT_TRUE(post.IsNetworkError()) << round;
        EXPECT_FALSE(post.Error().empty()) << round;
        // One record more per round. A repeated send would already leave two after round 0.
        EXPECT_EQ(server_->Requests("/dies.bin").size(), static_cast<std::size_t>(round + 1)) << round;
    }
}

// Names are looked up by HostResolver alone: libcurl gets the addresses, the URL and so the
// Host header keep the name, and a CONNECT_TO rule's own name is looked up in its place.
TEST_F(HttpRequestTest, ServerNamesAreLookedUpByTheResolver) {
    // The function runs on the lookups' threads while the test thread clears and reads the list.
    std::mutex mutex;
    std::vector<std::string> asked;
    HostResolver::SetFunction([&](const std::string& host, int port) -> HostResolver::Addresses {
        std::lock_guard lock(mutex);
        asked.push_back(host + ":" + std::to_string(port));
        if (host == "unknown.example") {
            return HostResolver::Addresses::Failure("Could not resolve host: unknown.example");
        }
        return std::vector<std::string>{"127.0.0.1"};
    });
    const std::string port = std::to_string(server_->Port());
    struct Case {
        std::string url;
        std::vector<std::string> connectTo;
        std::string asked;  // empty: no lookup
        std::string host;   // the Host header; empty: the request fails
    };
    // Each row has a name of its own, since a kept answer would not reach the function again. A
    // rule that leads to a name has that name looked up; one that leads to an address, or a URL
    // that holds an address, needs no lookup.
    const Case cases[] = {
        {"http://named.example:" + port + "/_standin/echo", {}, "named.example:" + port, "named.example:" + port},
        {"http://fixed.example/_standin/echo", {"::routed.example:" + port}, "routed.example:" + port,
         "fixed.example"},
        {"http://other.example/_standin/echo", {"other.example:80:127.0.0.1:" + port}, "", "other.example"},
        {"http://127.0.0.1:" + port + "/_standin/echo", {}, "", "127.0.0.1:" + port},
        {"http://unknown.example:" + port + "/_standin/echo", {}, "unknown.example:" + port, ""},
    };
    for (const auto& c : cases) {
        HttpClient::SetConnectTo(c.connectTo);
        {
            std::lock_guard lock(mutex);
            asked.clear();
        }
        HttpRequest get(HttpRequest::Method::Get, c.url);
        get.Send();
        RunToEnd(get);
        if (c.host.empty()) {
            EXPECT_TRUE(get.IsNetworkError()) << c.url;
            EXPECT_NE(get.Error().find("unknown.example"), std::string::npos) << get.Error();
        } else {
            EXPECT_EQ(get.Status(), 200) << c.url << ": " << get.Error();
            EXPECT_EQ(VerumoFW::Json::parse(get.Body())["headers"]["Host"], c.host) << c.url;
        }
        std::lock_guard lock(mutex);
        // Exactly one question or none: a name asked twice, or the URL's name asked beside the
        // rule's, would fail here.
        EXPECT_EQ(asked, c.asked.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.asked}) << c.url;
    }
}

TEST_F(HttpRequestTest, RedirectsToOtherNamesGoThroughTheResolver) {
    std::mutex mutex;
    std::vector<std::string> asked;
    // Sends both names to loopback, so the request can follow the redirect while the list shows
    // who was asked for.
    HostResolver::SetFunction([&](const std::string& host, int) -> HostResolver::Addresses {
        std::lock_guard lock(mutex);
        asked.push_back(host);
        return std::vector<std::string>{"127.0.0.1"};
    });
    const std::string base = "http://first.example:" + std::to_string(server_->Port());
    server_->PutFile("moved.bin", "moved here");
    server_->Redirect("/old", 302, "http://second.example:" + std::to_string(server_->Port()) + "/moved.bin");
    HttpRequest post(HttpRequest::Method::Post, base + "/old");
    post.SetForm({{"k", "v"}});
    post.Send();
    RunToEnd(post);
    EXPECT_EQ(post.Status(), 200) << post.Error();
    EXPECT_EQ(post.Body(), "moved here");
    const auto moved = server_->Requests("/moved.bin");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0]["method"], "GET");
    // The 302 turned the POST into a GET, and the form was dropped with it.
    EXPECT_EQ(moved[0]["body"], "");
    std::lock_guard lock(mutex);
    // The second name comes from the redirect and must take the same way as the first, not
    // libcurl's own lookup.
    EXPECT_EQ(asked, (std::vector<std::string>{"first.example", "second.example"}));
}

// A name server that never answers: its lookups stay blocked until the test lets them go.
class SilentNameServer {
public:
    HostResolver::Function Function() {
        // Captures the shared state and not `this`, so a lookup thread that is still blocked can
        // outlive this object.
        return [state = state_](const std::string&, int) -> HostResolver::Addresses {
            std::unique_lock lock(state->mutex);
            // Counted before the wait, so Asked() includes the lookups that are blocked right now.
            ++state->asked;
            state->changed.notify_all();
            // The condition is needed because each new lookup notifies the same variable, which
            // must not let the earlier ones go.
            state->changed.wait(lock, [&] { return state->released; });
            return HostResolver::Addresses::Failure("the name server never answered");
        };
    }
    int Asked() const {
        std::lock_guard lock(state_->mutex);
        return state_->asked;
    }
    void Release() {
        std::lock_guard lock(state_->mutex);
        // Stays set, so a lookup that begins after the release returns at once instead of
        // blocking.
        state_->released = true;
        // Wakes all of them, since several lookups may be blocked at the same time.
        state_->changed.notify_all();
    }

private:
    struct State {
        mutable std::mutex mutex;
        std::condition_variable changed;
        int asked = 0;
        bool released = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Neither the time-out, nor Abort, nor destroying a request waits for the name server: the
// calls run on a watched thread and must end while every lookup is still blocked.
TEST_F(HttpRequestTest, NothingWaitsForANameServerThatNeverAnswers) {
    SilentNameServer silent;
    HostResolver::SetFunction(silent.Function());
    const std::size_t before = HttpClient::ActiveCount();
    // On a thread of its own, so that a call which blocks shows up as a failed wait below instead
    // of hanging the test.
    auto calls = std::async(std::launch::async, [&] {
        HttpRequest timed(HttpRequest::Method::Post, "http://timed.example/x");
        timed.SetTimeout(1);
        HttpRequest aborted(HttpRequest::Method::Get, "http://aborted.example/x");
        auto destroyed = std::make_unique<HttpRequest>(HttpRequest::Method::Get, "http://destroyed.example/x");
        timed.Send();
        aborted.Send();
        destroyed->Send();
        // One deadline for both loops: the lookups have to begin and the one-second time-out has
        // to pass within these 3 s.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        // Abort and destruction only prove something once all three lookups are blocked, so they
        // wait for the third question.
        while (silent.Asked() < 3 && std::chrono::steady_clock::now() < deadline) {
            HttpClient::Wait(std::chrono::milliseconds(10));
        }
        aborted.Abort();
        destroyed.reset();
        while (!timed.IsDone() && std::chrono::steady_clock::now() < deadline) {
            HttpClient::Wait(std::chrono::milliseconds(10));
        }
        // Copies the texts out, since the requests end with this function, while the lookups are
        // still blocked.
        return std::vector<std::string>{timed.Error(), aborted.Error()};
    });
    const bool ended = calls.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    EXPECT_TRUE(ended) << "a call waited for the name server";
    EXPECT_EQ(silent.Asked(), 3);
    // Has to come before get(): if a call did wait for the name server, get() would otherwise wait
    // forever.
    silent.Release();
    const std::vector<std::string> errors = calls.get();
    // SetTimeout(1) is one second, and the text names resolving as the stage it ran out in.
    EXPECT_NE(errors[0].find("Resolving timed out after 1000 milliseconds"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[1], "Request aborted");
    EXPECT_EQ(HttpClient::ActiveCount(), before);
}

TEST_F(HttpRequestTest, FramesAloneMoveTransfersOnUnderEveryFrameLoop) {
    // Nobody polls here but the frame loop: the first send under each loop hooks its poll.
    for (int round = 0; round < 2; ++round) {
        // A new loop in each round. If the poll were hooked only once per process, the second
        // round would have nothing to move its request on.
        FrameLoop loop;
        HttpRequest get(HttpRequest::Method::Get, Url("/_standin/echo"));
        get.Send();
        for (int i = 0; i < 2000 && !get.IsDone(); ++i) {
            loop.Step(0.01);
            // Step(0.01) advances only the loop's own time; the server needs real time to answer.
            // 2000 rounds of at least 1 ms allow it two seconds or more.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(get.IsDone()) << "round " << round;
        EXPECT_EQ(get.Status(), 200);
    }
}

}  // namespace
}  // namespace engine
