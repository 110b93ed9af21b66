// The stand-in's SDK server keeps what it confirms: an upload or feedback it could not store is
// answered as not taken and leaves nothing behind, a damaged boards file is kept aside, never
// written over, and what a killed run left is tidied at the next start.
#include <gtest/gtest.h>

#include <httplib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "net/protocol/Protocol.h"
#include "tests/net/support/SignedRequest.h"
#include "tests/net/support/StandinProcess.h"

namespace VerumoFW {
namespace {

namespace fs = std::filesystem;
using nettest::StandinProcess;

// The host and salt of the fixture SDK settings.
constexpr char kSdkHost[] = "sdkserver.verumo.example";
constexpr char kSdkSalt[] = "TestSdkSalt-012345678";
// The end of the boards' period: far ahead of the real clock, which the server runs on here.
constexpr char kEnd[] = "4000000000";

std::string ReadFile(const fs::path& path) {
    return engine::Files::ReadAll(path.string()).value_or("");
}

mode_t Mode(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

class SdkStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server_.Running()); }

    fs::path Sdk() const { return fs::path(server_.Root()) / "sdk"; }
    fs::path Store() const { return Sdk() / "store"; }

    std::optional<Json> Send(const std::string& path, Params params, const std::string& body = "") {
        httplib::Client client("127.0.0.1", server_.Port());
        client.set_read_timeout(10);
        client.set_url_encode(false);
        return nettest::SendSigned(client, kSdkHost, path, std::move(params), Protocol::CurTime(), kSdkSalt, body);
    }
    // "code" or "code msg" of the reply; "none" without a verified one.
    static std::string Answer(const std::optional<Json>& reply) {
        if (!reply) {
            return "none";
        }
        const std::string msg = reply->value("msg", "");
        return std::to_string(reply->value("code", -99)) + (msg.empty() ? "" : " " + msg);
    }
    std::string Upload(const std::string& sid, int ceng) {
        return Answer(Send("/api/cfgpm.php?act=uploadpm3", {{"sid", sid},
                                                            {"nickname", "n-" + sid},
                                                            {"ceng", std::to_string(ceng)},
                                                            {"pmtype", "1"},
                                                            {"end", kEnd}}));
    }
    std::string Feedback(const std::string& msg) {
        return Answer(Send("/api/cfgfeedback.php?act=feedback", {{"sid", "u1"}, {"msg", msg}}, "data1=a&data2=b"));
    }
    // The current board as "sid:ceng" in rank order; empty when the server has no row.
    std::vector<std::string> Board() {
        const auto reply = Send("/api/cfgpm.php?act=getpm2", {{"pmtype", "1"}, {"sid", "u1"}});
        std::vector<std::string> rows;
        if (!reply || reply->value("code", 0) != 1) {
            return rows;
        }
        for (const Json& row : (*reply)["list"]) {
            rows.push_back(row.value("pm_sid", "") + ":" + std::to_string(row.value("pm_ceng", 0)));
        }
        return rows;
    }
    // The msg of every line of the feedback log.
    std::vector<std::string> FeedbackMessages() const {
        std::vector<std::string> messages;
        std::istringstream in(ReadFile(Store() / "feedback.jsonl"));
        for (std::string line; std::getline(in, line);) {
            const auto entry = engine::Json::Parse(line);
            messages.push_back(entry ? entry.value().value("msg", "?") : "unparsed: " + line);
        }
        return messages;
    }

    StandinProcess server_{StandinProcess::FixtureSettings(), std::vector<std::string>{"--time-window", "0"}};
};

using Rows = std::vector<std::string>;
using Messages = std::vector<std::string>;

TEST_F(SdkStoreTest, AChangeThatIsNotStoredIsNotTakenAndNotKept) {
    ASSERT_EQ(Upload("ann", 10), "1");
    struct Case {
        std::string name;
        std::string file;  // replaced by a folder while the request is made
        std::function<std::string()> request;
    };
    const Case cases[] = {
        {"a new row", "boards.json", [&] { return Upload("bob", 50); }},
        {"a better score", "boards.json", [&] { return Upload("ann", 99); }},
        {"feedback", "feedback.jsonl", [&] { return Feedback("lost"); }},
    };
    for (const Case& c : cases) {
        const fs::path file = Store() / c.file;
        const fs::path away = Store() / (c.file + ".away");
        std::error_code ec;
        fs::rename(file, away, ec);  // kept to put back, when there is one
        const bool had = !ec;
        ASSERT_TRUE(fs::create_directories(file)) << c.name;
        // The one answer the SDK client reads as "not taken", with a reason.
        EXPECT_EQ(c.request(), "-1 not stored") << c.name;
        fs::remove(file);
        if (had) {
            fs::rename(away, file);
        }
        EXPECT_EQ(Board(), Rows{"ann:10"}) << c.name;
    }
    ASSERT_EQ(Feedback("kept"), "1");
    ASSERT_TRUE(server_.Restart());
    EXPECT_EQ(Board(), Rows{"ann:10"});
    EXPECT_EQ(FeedbackMessages(), Messages{"kept"});
    // Nothing of the refused upload stayed behind: it is taken as new now.
    EXPECT_EQ(Upload("bob", 50), "1");
    EXPECT_EQ(Board(), (Rows{"bob:50", "ann:10"}));
}

TEST_F(SdkStoreTest, ADamagedBoardsFileIsKeptAsideAndNeverWrittenOver) {
    ASSERT_EQ(Upload("ann", 10), "1");
    const fs::path boards = Store() / "boards.json";
    const std::string whole = ReadFile(boards);
    ASSERT_GT(whole.size(), 10u);
    // Cut short as a failing disk leaves it, and the bare list of rows of runs before the store.
    const std::string damages[] = {whole.substr(0, whole.size() / 2), R"([{"pm_sid":"old","pm_ceng":5}])"};
    int upload = 0;
    for (const std::string& damage : damages) {
        std::ofstream(boards, std::ios::binary | std::ios::trunc) << damage;
        ASSERT_TRUE(server_.Restart()) << damage;
        EXPECT_EQ(Board(), Rows{}) << damage;
        const std::string sid = "new" + std::to_string(++upload);
        ASSERT_EQ(Upload(sid, 20), "1") << damage;
        EXPECT_EQ(Board(), Rows{sid + ":20"}) << damage;
    }
    for (std::size_t n = 0; n < std::size(damages); ++n) {
        EXPECT_EQ(ReadFile(Store() / ("boards.json.damaged-" + std::to_string(n + 1))), damages[n]) << n;
    }
    ASSERT_TRUE(server_.Restart());
    EXPECT_EQ(Board(), Rows{"new2:20"});
}

TEST_F(SdkStoreTest, FeedbackIsOwnerOnlyAndStartTidiesWhatAKillLeft) {
    ASSERT_EQ(Feedback("first"), "1");
    ASSERT_EQ(Upload("ann", 10), "1");
    const fs::path log = Store() / "feedback.jsonl";
    EXPECT_EQ(Mode(log), 0600u);
    // What a kill -9 in the middle of writes leaves: a replaced document's temporary and a torn
    // last line of the log.
    server_.Crash();
    const fs::path temporary = Store() / "boards.json.tmp-Ab12Cd";
    std::ofstream(temporary) << R"({"rows":[{"pm_sid")";
    const std::string whole = ReadFile(log);
    std::ofstream(log, std::ios::app) << R"({"time":1,"msg":"to)";
    ASSERT_TRUE(server_.Restart());
    EXPECT_FALSE(fs::exists(temporary));
    EXPECT_EQ(ReadFile(log), whole);
    ASSERT_EQ(Feedback("second"), "1");
    EXPECT_EQ(FeedbackMessages(), (Messages{"first", "second"}));
    EXPECT_EQ(Mode(log), 0600u);
    EXPECT_EQ(Board(), Rows{"ann:10"});
}

TEST_F(SdkStoreTest, FilesOfARunBeforeTheStoreMoveIntoIt) {
    const std::string rows =
        R"([{"pm_sid":"a","pm_ceng":70,"pm_type":1,"pm_end":4000000000},)"
        R"({"pm_sid":"b","pm_ceng":60,"pm_type":1,"pm_end":4000000000}])";
    struct Case {
        std::string name;
        std::string boards;  // the old boards.json
        Rows board;          // what the server shows from it
    };
    const Case cases[] = {
        {"a list of rows", rows, {"a:70", "b:60"}},
        {"a damaged file", rows.substr(0, 40), {}},
    };
    for (const Case& c : cases) {
        server_.Crash();
        fs::remove_all(Sdk());
        fs::create_directories(Sdk());
        std::ofstream(Sdk() / "boards.json") << c.boards;
        std::ofstream(Sdk() / "feedback.jsonl") << R"({"time":1,"msg":"old"})" << '\n';
        ::chmod((Sdk() / "feedback.jsonl").c_str(), 0644);
        ASSERT_TRUE(server_.Restart()) << c.name;
        EXPECT_EQ(Board(), c.board) << c.name;
        // Taken over, the old file goes; one that could not be stays as it was.
        const bool stays = c.board.empty();
        EXPECT_EQ(fs::exists(Sdk() / "boards.json"), stays) << c.name;
        if (stays) {
            EXPECT_EQ(ReadFile(Sdk() / "boards.json"), c.boards) << c.name;
        }
        EXPECT_FALSE(fs::exists(Sdk() / "feedback.jsonl")) << c.name;
        ASSERT_EQ(Feedback("new"), "1") << c.name;
        EXPECT_EQ(FeedbackMessages(), (Messages{"old", "new"})) << c.name;
        EXPECT_EQ(Mode(Store() / "feedback.jsonl"), 0600u) << c.name;
        // What was taken over is the store's now: it outlasts the next start.
        ASSERT_TRUE(server_.Restart()) << c.name;
        EXPECT_EQ(Board(), c.board) << c.name;
    }
}

}  // namespace
}  // namespace VerumoFW
