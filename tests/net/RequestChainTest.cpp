#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/base/Files.h"
#include "engine/core/Time.h"
#include "engine/http/HttpRequest.h"
#include "net/Config.h"
#include "net/Network.h"
#include "net/protocol/ErrorCode.h"
#include "net/protocol/Protocol.h"
#include "tests/net/support/NetworkFixture.h"

namespace VerumoFW {
namespace {

constexpr char kSalt[] = "TestSalt-0123456789ab";
const std::string kTarget = "/servers.html?act=gameexcel";

struct Outcome {
    int calls = 0;
    bool ok = false;
    Network::Reply reply;
};

TEST(NetworkErrorMsg, HoldsTheCodeWhateverTheText) {
    for (const char* msg : {"", "anything", "连接超时"}) {
        EXPECT_EQ(Network::error_msg(ErrorCode::NoNetwork, msg),
                  Json::parse(R"({"errorcode":-1,"error":"您的网络不稳定"})"))
            << msg;
    }
}

class RequestChainTest : public nettest::NetworkFixture {
protected:
    // A signed request for the scripted endpoint.
    static std::string SignedUrl(std::int64_t time) {
        Params params{{"time", std::to_string(time)}, {"code", "cfg"}, {"pid", Network::kPid}};
        return Config::gameexcelurl() + Network::Form_to_Http(params);
    }
    Network::Callback Record(Outcome& out) {
        return [&out](bool ok, const Network::Reply& reply) {
            ++out.calls;
            out.ok = ok;
            out.reply = reply;
        };
    }
    // Leaves `count` idle connections to the endpoint's host for the next requests to reuse.
    void OpenIdleConnections(int count) {
        const std::string url = Config::gameexcelurl();
        const std::string echo = url.substr(0, url.find('/', url.find("://") + 3)) + "/_standin/echo";
        std::vector<std::unique_ptr<engine::HttpRequest>> requests;
        for (int i = 0; i < count; ++i) {
            requests.push_back(std::make_unique<engine::HttpRequest>(engine::HttpRequest::Method::Get, echo));
            requests.back()->Send();
        }
        ASSERT_TRUE(RunUntil(
            [&] { return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r->IsDone(); }); },
            0.1));
    }
    // Runs until the call reported, then some more frames to show nothing else comes.
    void Finish(Outcome& out) {
        ASSERT_TRUE(RunUntil([&] { return out.calls > 0; }, 0.1));
        RunFrames(30, 0.1);
    }
};

TEST_F(RequestChainTest, FailingCallIsSentRetryPlusOneTimesWithTheSameAddress) {
    struct Case {
        int retry;
        std::string fault;
    };
    // Each attempt may find an idle connection to reuse; one that is dropped before any answer
    // still counts as one send (libcurl by itself would send the request again).
    const Case cases[] = {{0, "status500"}, {5, "status500"}, {1, "truncate"},
                          {3, "truncate"},  {0, "drop"},      {5, "drop"}};
    for (const auto& c : cases) {
        server_->Reset();
        OpenIdleConnections(8);
        server_->Reply(kTarget, R"({"code":1})");
        server_->Fault(kTarget, c.fault, -1);
        Outcome out;
        const std::int64_t time = Network::RequestTime();
        const std::string url = SignedUrl(time);
        Network::instance().Post(url, time, c.retry, std::nullopt, Record(out));
        Finish(out);
        EXPECT_EQ(out.calls, 1) << c.fault;
        EXPECT_FALSE(out.ok);
        ASSERT_TRUE(out.reply.has_value());
        EXPECT_EQ((*out.reply)["errorcode"], ErrorCode::NoNetwork);
        const auto sent = server_->Requests(kTarget);
        ASSERT_EQ(sent.size(), static_cast<std::size_t>(c.retry + 1)) << c.fault;
        for (const auto& r : sent) {
            EXPECT_EQ(r["url"], sent[0]["url"]);
            EXPECT_EQ(r["method"], "POST");
            EXPECT_EQ(r["signOk"], true);
        }
    }
}

TEST_F(RequestChainTest, DroppedConnectionsFailTheCallOnce) {
    server_->Reply(kTarget, R"({"code":1})");
    server_->Fault(kTarget, "drop", -1);
    Outcome out;
    const std::int64_t time = Network::RequestTime();
    Network::instance().Post(SignedUrl(time), time, 2, std::nullopt, Record(out));
    Finish(out);
    EXPECT_EQ(out.calls, 1);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ((*out.reply)["errorcode"], ErrorCode::NoNetwork);
    EXPECT_EQ(server_->Requests(kTarget).size(), 3u);
}

// A redirect is a failed exchange: retried as such, and nothing of the signed request reaches
// the address it names.
TEST_F(RequestChainTest, RedirectedCallsFailAndNeverReachTheNewAddress) {
    for (const int status : {302, 307}) {
        server_->Reset();
        server_->Reply(kTarget, R"({"code":1})");
        server_->Reply("/moved.html?act=gameexcel", R"({"code":1})");
        server_->Redirect(kTarget, status, "http://elsewhere.example/moved.html?act=gameexcel", -1);
        Outcome out;
        const std::int64_t time = Network::RequestTime();
        Network::instance().Post(SignedUrl(time), time, 2, std::nullopt, Record(out));
        Finish(out);
        EXPECT_EQ(out.calls, 1) << status;
        EXPECT_FALSE(out.ok) << status;
        ASSERT_TRUE(out.reply.has_value());
        EXPECT_EQ((*out.reply)["errorcode"], ErrorCode::NoNetwork);
        EXPECT_EQ(server_->Requests(kTarget).size(), 3u) << status;
        EXPECT_TRUE(server_->Requests("/moved.html?act=gameexcel").empty()) << status;
    }
}

TEST_F(RequestChainTest, WaitAfterAFailureIsGameTime) {
    server_->Reply(kTarget, R"({"code":1})");
    server_->Fault(kTarget, "status500");
    Outcome out;
    const std::int64_t time = Network::RequestTime();
    Network::instance().Post(SignedUrl(time), time, 3, std::nullopt, Record(out));
    // Real time passes but game time stands still: no second attempt.
    ASSERT_TRUE(RunUntil([&] { return server_->Requests(kTarget).size() == 1; }, 0.0));
    RunFrames(60, 0.0);
    EXPECT_EQ(server_->Requests(kTarget).size(), 1u);
    EXPECT_EQ(out.calls, 0);
    // One time-out (1 s) of game time later the next attempt goes out and succeeds.
    Finish(out);
    EXPECT_EQ(server_->Requests(kTarget).size(), 2u);
    EXPECT_TRUE(out.ok);
}

TEST_F(RequestChainTest, SecondAttemptSucceedsAndNothingMoreIsSent) {
    server_->Reply(kTarget, R"({"code":1,"v":"x"})");
    server_->Fault(kTarget, "status500");
    Outcome out;
    const std::int64_t time = Network::RequestTime();
    Network::instance().Post(SignedUrl(time), time, 5, std::nullopt, Record(out));
    Finish(out);
    EXPECT_EQ(out.calls, 1);
    EXPECT_TRUE(out.ok);
    ASSERT_TRUE(out.reply.has_value());
    EXPECT_EQ((*out.reply)["v"], "x");
    EXPECT_EQ(server_->Requests(kTarget).size(), 2u);
}

TEST_F(RequestChainTest, TimeOutCountsAsAFailedExchange) {
    server_->Reply(kTarget, R"({"code":1})");
    server_->Fault(kTarget, "delay", -1, 2500);
    Outcome out;
    const std::int64_t time = Network::RequestTime();
    Network::instance().Post(SignedUrl(time), time, 1, std::nullopt, Record(out));
    Finish(out);
    EXPECT_EQ(out.calls, 1);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(server_->Requests(kTarget).size(), 2u);
}

TEST_F(RequestChainTest, BadRepliesAreNotRetriedAndLogTheMaskedAddress) {
    struct Case {
        const char* name;
        std::string reply;  // scripted JSON text
        std::string fault;
        std::int64_t checkShift;  // the chain checks against the sent time plus this
    };
    const Case cases[] = {
        {"wrong signature", R"({"code":1})", "badsign", 0},
        {"reply signed for another time", R"({"code":1})", "", 1},
        {"signed text that is no JSON", "code=1", "", 0},
        {"signed list that is cut off", "[1,2", "", 0},
    };
    for (const auto& c : cases) {
        server_->Reset();
        log_.clear();
        server_->Reply(kTarget, c.reply);
        if (!c.fault.empty()) {
            server_->Fault(kTarget, c.fault, -1);
        }
        Outcome out;
        const std::int64_t time = Network::RequestTime();
        const std::string url = SignedUrl(time);
        Network::instance().Post(url, time + c.checkShift, 5, std::nullopt, Record(out));
        Finish(out);
        EXPECT_EQ(out.calls, 1) << c.name;
        EXPECT_TRUE(out.ok) << c.name;
        EXPECT_FALSE(out.reply.has_value()) << c.name;
        EXPECT_EQ(server_->Requests(kTarget).size(), 1u) << c.name;
        const auto errors = Errors();
        ASSERT_FALSE(errors.empty()) << c.name;
        EXPECT_EQ(errors[0], "请求结果异常: " + Protocol::MaskUrl(url)) << c.name;
        // Neither the signature nor the salt nor a parameter value reaches the log.
        const std::string sign = url.substr(url.find("&sign=") + 6);
        for (const auto& line : log_) {
            EXPECT_EQ(line.text.find(sign), std::string::npos) << c.name;
            EXPECT_EQ(line.text.find(kSalt), std::string::npos) << c.name;
            EXPECT_EQ(line.text.find("=cfg"), std::string::npos) << c.name;
        }
    }
}

TEST_F(RequestChainTest, PostFormTravelsInTheBody) {
    server_->Reply(kTarget, R"({"code":1})");
    Outcome out;
    const std::int64_t time = Network::RequestTime();
    Network::instance().Post(SignedUrl(time), time, 0, Network::Form{{"ldata", "a b&c"}}, Record(out));
    Finish(out);
    EXPECT_TRUE(out.ok);
    const auto sent = server_->Requests(kTarget);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["body"], "ldata=a+b%26c");
}

class CachedRequestTest : public RequestChainTest {
protected:
    static std::string CachedUrl() {
        Params params{
            {"time", "0"}, {"code", "cfg"}, {"updtime", std::to_string(Network::GetCacheTime("cfg"))}};
        return Config::gameexcelurl() + Network::Form_to_Http(params);
    }
    Outcome Call() {
        Outcome out;
        Network::instance().Post(CachedUrl(), 0, 5, std::nullopt, std::string("cfg"), Record(out));
        Finish(out);
        return out;
    }
};

TEST_F(CachedRequestTest, GoodReplyIsStoredAsReceivedAndDelivered) {
    server_->Reply(kTarget, R"({"code":1,"updtime":12,"name":"a+b"})");
    const Outcome out = Call();
    ASSERT_TRUE(out.ok);
    ASSERT_TRUE(out.reply.has_value());
    EXPECT_EQ((*out.reply)["name"], "a b");  // cached replies are URL-decoded
    const auto file = engine::Files::ReadAll(DataFile("cfg"));
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.value(), Protocol::SignReply(R"({"code":1,"updtime":12,"name":"a+b"})", 0, kSalt));
    EXPECT_EQ(Network::GetCacheTime("cfg"), 12);
    // The next call tells the server which version the device holds.
    server_->Reply(kTarget, R"({"code":1,"updtime":13})");
    Call();
    const auto sent = server_->Requests(kTarget);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["query"]["updtime"], "12");
}

TEST_F(CachedRequestTest, OtherCodesDeliverTheCachedCopyOrNothing) {
    server_->Reply(kTarget, R"({"code":0})");
    const Outcome none = Call();
    EXPECT_TRUE(none.ok);
    EXPECT_FALSE(none.reply.has_value());
    EXPECT_FALSE(std::filesystem::exists(DataFile("cfg")));

    server_->Reply(kTarget, R"({"code":1,"updtime":5})");
    Call();
    server_->Reply(kTarget, R"({"code":-4})");
    const Outcome cached = Call();
    EXPECT_TRUE(cached.ok);
    ASSERT_TRUE(cached.reply.has_value());
    EXPECT_EQ((*cached.reply)["updtime"], 5);
}

TEST_F(CachedRequestTest, TransportFailureIsRetriedAndLeavesTheCache) {
    server_->Reply(kTarget, R"({"code":1,"updtime":5})");
    Call();
    const auto before = engine::Files::ReadAll(DataFile("cfg")).value();
    server_->Fault(kTarget, "status500", -1);
    Outcome out;
    Network::instance().Post(CachedUrl(), 0, 2, std::nullopt, std::string("cfg"), Record(out));
    Finish(out);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(engine::Files::ReadAll(DataFile("cfg")).value(), before);
    EXPECT_EQ(server_->Requests(kTarget).size(), 4u);
}

TEST_F(RequestChainTest, RawPostReportsBodyOrErrorText) {
    struct Answer {
        int calls = 0;
        bool ok = false;
        std::string text;
    };
    Answer good;
    Network::instance().Post(server_->Base() + "/_standin/echo", Network::Form{{"a", "1"}},
                             Network::RawCallback([&](bool ok, const std::string& text) {
                                 ++good.calls;
                                 good.ok = ok;
                                 good.text = text;
                             }));
    ASSERT_TRUE(RunUntil([&] { return good.calls > 0; }));
    EXPECT_TRUE(good.ok);
    EXPECT_NE(good.text.find("\"body\":\"a=1\""), std::string::npos);

    Answer bad;
    Network::instance().Post(server_->Base() + "/nothing-here", std::nullopt,
                             Network::RawCallback([&](bool ok, const std::string& text) {
                                 ++bad.calls;
                                 bad.ok = ok;
                                 bad.text = text;
                             }));
    ASSERT_TRUE(RunUntil([&] { return bad.calls > 0; }, 0.1));
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.text.find("404"), std::string::npos);
}

}  // namespace
}  // namespace VerumoFW
