// Replies that anyone on the (plain HTTP) path could send: none of them may count as an answer.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "net/Config.h"
#include "net/Network.h"
#include "net/protocol/Protocol.h"
#include "tests/net/support/NetworkFixture.h"

namespace VerumoFW {
namespace {

const std::string kTarget = "/api/gameinit.php?act=init";
// What a good answer would say; every hostile form of it must leave the client as it was.
const std::string kAnswer = R"({"code":1,"update":1,"storeid":"s9","level":12})";

class HostileReplyTest : public nettest::NetworkFixture {};

TEST_F(HostileReplyTest, NoBadReplyCountsAsTheAnswer) {
    struct Case {
        const char* name;
        std::string reply;  // the scripted reply text, signed by the stand-in
        std::string fault;
        std::size_t bytes;     // for the "huge" fault
        std::size_t sends;     // network errors are retried (5 times for this report)
        bool loggedBadReply;   // a reply that arrived but failed its check is logged
    };
    const std::string nested = std::string(500000, '[') + std::string(500000, ']');
    const Case cases[] = {
        {"larger than the reply limit", kAnswer, "huge", 5 * 1024 * 1024, 6, false},
        {"cut off", kAnswer, "truncate", 0, 6, false},
        {"not UTF-8", R"({"code":1,"update":1,"storeid":"s)" "\xFF\xFE" R"(","level":12})", "", 0, 1, true},
        {"nested too deep", R"({"code":1,"update":1,"storeid":"s9","x":)" + std::string(200, '[') +
                                std::string(200, ']') + "}",
         "", 0, 1, true},
        {"a million brackets", nested, "", 0, 1, true},
        {"a list where an object is due", "[" + kAnswer + "]", "", 0, 1, false},
    };
    Network& net = Network::instance();
    for (const auto& c : cases) {
        server_->Reset();
        log_.clear();
        server_->Reply(kTarget, c.reply);
        if (!c.fault.empty()) {
            server_->Fault(kTarget, c.fault, -1, 0, c.bytes);
        }
        net.needUpdate = false;
        net.storeid.clear();
        net.gameInitState.reset();
        int called = 0;
        net.gameInitCallback = [&](const Network::GameInitState&) { ++called; };
        net.GameInit();
        const auto logged = [&] {
            for (const auto& e : Errors()) {
                if (e.rfind("请求结果异常: ", 0) == 0) {
                    return true;
                }
            }
            return false;
        };
        ASSERT_TRUE(RunUntil([&] { return server_->Requests(kTarget).size() == c.sends; }, 0.2)) << c.name;
        if (c.loggedBadReply) {
            // A long reply is checked on a worker thread: its end shows as the log line.
            ASSERT_TRUE(RunUntil(logged)) << c.name;
        }
        RunFrames(40, 0.2);  // past every retry's wait
        EXPECT_EQ(server_->Requests(kTarget).size(), c.sends) << c.name;
        EXPECT_EQ(called, 0) << c.name;
        EXPECT_FALSE(net.gameInitState.has_value()) << c.name;
        EXPECT_FALSE(net.needUpdate) << c.name;
        EXPECT_EQ(net.storeid, "") << c.name;
        EXPECT_EQ(logged(), c.loggedBadReply) << c.name;
    }
    net.gameInitCallback = nullptr;
}

// Replies too long to check within a frame are checked on a worker thread; they still arrive
// whole, once, and a cached one is stored exactly as received.
TEST_F(HostileReplyTest, LongGoodRepliesArriveWholeAfterTheirCheck) {
    const std::string target = "/servers.html?act=gameexcel";
    for (const bool cached : {false, true}) {
        server_->Reset();
        server_->Reply(target, R"({"code":1,"updtime":3})");
        server_->Fault(target, "huge", 1, 0, 1024 * 1024);
        const std::int64_t time = cached ? 0 : Network::RequestTime();
        Params params{{"time", std::to_string(time)}, {"code", "big"}};
        const std::string url = Config::gameexcelurl() + Network::Form_to_Http(params);
        int calls = 0;
        Network::Reply reply;
        const auto record = [&](bool ok, const Network::Reply& r) {
            ++calls;
            EXPECT_TRUE(ok);
            reply = r;
        };
        if (cached) {
            Network::instance().Post(url, time, 0, std::nullopt, std::string("big"), record);
        } else {
            Network::instance().Post(url, time, 0, std::nullopt, record);
        }
        ASSERT_TRUE(RunUntil([&] { return calls > 0; })) << cached;
        RunFrames(10);
        EXPECT_EQ(calls, 1) << cached;
        ASSERT_TRUE(reply.has_value()) << cached;
        EXPECT_EQ((*reply)["code"], 1);
        EXPECT_GT((*reply)["pad"].get<std::string>().size(), 1000000u);
        if (cached) {
            EXPECT_EQ(Network::GetCacheTime("big"), 3);
            EXPECT_EQ(std::filesystem::file_size(DataFile("big")), 1024u * 1024u + 4u + 32u);
        }
    }
}

}  // namespace
}  // namespace VerumoFW
