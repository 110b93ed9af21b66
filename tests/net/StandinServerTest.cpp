#include <gtest/gtest.h>

#include <httplib.h>
#include <sys/wait.h>

#include <cstdlib>

#include "net/protocol/Protocol.h"
#include "net/protocol/QovFWSettings.h"
#include "tests/net/support/StandinProcess.h"
#include "tests/net/support/StandinSuite.h"

namespace VerumoFW {
namespace {

using nettest::StandinProcess;

constexpr char kSalt[] = "TestSalt-0123456789ab";  // the fixture settings' salt

class StandinServerTest : public nettest::StandinSuite<StandinServerTest> {
protected:
    httplib::Client Client() {
        httplib::Client c("127.0.0.1", server_->Port());
        c.set_read_timeout(5);
        c.set_url_encode(false);  // targets are sent exactly as signed
        return c;
    }
    static std::string SignedLogTarget(std::int64_t time, const std::string& salt = kSalt) {
        Params params{{"time", std::to_string(time)}, {"pid", "11"}, {"log", "boom & bust"}};
        return "/api/vade.php?act=log" + Protocol::SignedQuery(params, nullptr, salt);
    }
};

TEST_F(StandinServerTest, AnswersSignedRequestsWithRepliesSignedForTheirTime) {
    auto res = Client().Get(SignedLogTarget(905).c_str());
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    const auto reply = Protocol::CheckReply(res->body, 905, false, kSalt);
    ASSERT_TRUE(reply.has_value()) << res->body;
    EXPECT_EQ((*reply)["code"], 1);
    const auto requests = server_->Requests("/api/vade.php?act=log");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["signOk"], true);
    EXPECT_EQ(requests[0]["query"]["log"], "boom & bust");
}

TEST_F(StandinServerTest, RefusesRequestsWithoutAValidSignature) {
    const std::string targets[] = {SignedLogTarget(905, "wrong salt"), "/api/vade.php?act=log&time=905",
                                   SignedLogTarget(905) + "&extra=1"};
    for (const auto& target : targets) {
        auto res = Client().Get(target.c_str());
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 403) << target;
    }
    for (const auto& r : server_->Requests()) {
        EXPECT_EQ(r["signOk"], false);
    }
}

TEST_F(StandinServerTest, ScriptedRepliesAndSignedBodyFields) {
    server_->Reply("/data.html?act=save4", R"({"code":1,"saved":true})", "gamedata_data");
    Params params{{"time", "77"}, {"gamedata_data", "blob+1"}};
    const std::vector<std::string> filter{"gamedata_data"};
    const std::string target = "/data.html?act=save4" + Protocol::SignedQuery(params, &filter, kSalt);
    auto res = Client().Post(target.c_str(), "gamedata_data=blob%2B1", "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    const auto reply = Protocol::CheckReply(res->body, 77, false, kSalt);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ((*reply)["saved"], true);
    // Without the body field the signature does not hold.
    auto bare = Client().Post(target.c_str(), "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->status, 403);
}

TEST_F(StandinServerTest, UnknownEndpointsAndEscapingPathsAreNotFound) {
    for (const char* target : {"/nothing.php?act=x", "/..%2F..%2Fetc%2Fpasswd", "/files/../../x"}) {
        auto res = Client().Get(target);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 404) << target;
    }
}

TEST_F(StandinServerTest, ServesByteRanges) {
    const std::string file = nettest::PatternBytes(1000);
    server_->PutFile("ranged.bin", file);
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
    auto head = Client().Head("/ranged.bin");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->get_header_value("Content-Length"), "1000");
    EXPECT_TRUE(head->body.empty());
}

TEST_F(StandinServerTest, ScriptedFaults) {
    const std::string file = nettest::PatternBytes(4000);
    server_->PutFile("f.bin", file);

    server_->Fault("/f.bin", "fullrange");
    auto full = Client().Get("/f.bin", {{"Range", "bytes=100-4000"}});
    ASSERT_TRUE(full);
    EXPECT_EQ(full->status, 200);
    EXPECT_EQ(full->body, file);

    server_->Fault("/f.bin", "nolength");
    auto head = Client().Head("/f.bin");
    ASSERT_TRUE(head);
    EXPECT_FALSE(head->has_header("Content-Length"));

    server_->Fault("/f.bin", "truncate");
    EXPECT_FALSE(Client().Get("/f.bin"));
    server_->Fault("/f.bin", "drop");
    EXPECT_FALSE(Client().Get("/f.bin"));

    server_->Fault("/api/vade.php?act=log", "status500");
    auto failed = Client().Get(SignedLogTarget(1).c_str());
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->status, 500);

    server_->Fault("/api/vade.php?act=log", "badsign");
    auto badsign = Client().Get(SignedLogTarget(1).c_str());
    ASSERT_TRUE(badsign);
    EXPECT_EQ(badsign->status, 200);
    EXPECT_FALSE(Protocol::CheckReply(badsign->body, 1, false, kSalt).has_value());

    // Faults are used up: the next request is answered normally.
    auto normal = Client().Get(SignedLogTarget(1).c_str());
    ASSERT_TRUE(normal);
    EXPECT_TRUE(Protocol::CheckReply(normal->body, 1, false, kSalt).has_value());
}

TEST(StandinServerCommandLine, BadArgumentsAreRefusedWithAClearError) {
    const std::string exe = STANDIN_SERVER_PATH;
    const char* bad[] = {"--port abc", "--port 70000", "--port", "--bogus 1",
                         "--settings /nonexistent/settings.json"};
    for (const char* args : bad) {
        const int status = std::system((exe + " " + args + " >/dev/null 2>&1").c_str());
        ASSERT_TRUE(WIFEXITED(status)) << args;
        EXPECT_EQ(WEXITSTATUS(status), 2) << args;
    }
}

}  // namespace
}  // namespace VerumoFW
