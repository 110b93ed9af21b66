// The stand-in's store and request log under damage, crashes, failing writes and hostile
// input: nothing stored is lost or silently replaced, and every change a reply confirms is kept.
#include <gtest/gtest.h>

#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "net/protocol/Protocol.h"
#include "net/protocol/QovFWSettings.h"
#include "tests/net/support/SignedRequest.h"
#include "tests/net/support/StandinProcess.h"
#include "tools/standin-server/StandinServer.h"

namespace VerumoFW {
namespace {

namespace fs = std::filesystem;
using nettest::StandinProcess;

constexpr char kApi[] = "api.qov.verumo.example";
constexpr char kMember[] = "member.qov.verumo.example";
constexpr char kServer[] = "s1.qov.verumo.example";
constexpr char kOrders[] = "qov.verumo.example";

const QovFWSettings& Fixture() {
    static const QovFWSettings settings = QovFWSettings::LoadFile(StandinProcess::FixtureSettings()).value();
    return settings;
}

std::int64_t Now() {
    return Protocol::CurTime() + Fixture().TimeOffset;
}

std::string ReadFile(const fs::path& path) {
    return engine::Files::ReadAll(path.string()).value_or("");
}

std::vector<std::string> Lines(const fs::path& path) {
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(path));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The ten `||`-separated values of an order whose number is `number`.
std::string OrderExt(const std::string& number) {
    return "a||b||c||d||e||f||" + number + "||h||i||j";
}

class StandinStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server_.Running()); }

    fs::path Store() const { return fs::path(server_.Root()) / "store"; }
    httplib::Client Client() const {
        httplib::Client c("127.0.0.1", server_.Port());
        c.set_read_timeout(10);
        c.set_url_encode(false);
        return c;
    }
    std::optional<Json> Send(const std::string& host, const std::string& path, Params params,
                             const std::string& body = "", const std::string& type = nettest::kFormType) {
        httplib::Client client = Client();
        return nettest::SendSigned(client, host, path, std::move(params), Now(), Fixture().Key, body, type);
    }
    // The reply's code, or -100 when there was no verified reply.
    int Code(const std::optional<Json>& reply) const { return reply ? reply->value("code", -99) : -100; }

    int Register(const std::string& name) {
        return Code(Send(kMember, "/user.html?act=reg", {{"mname", name}, {"pass", "pw-" + name}}));
    }
    // The account id the member server answers a login with, or "".
    std::string AccountId(const std::string& name) {
        const auto reply = Send(kMember, "/user.html?act=login",
                                {{"mname", name}, {"pass", "pw-" + name}, {"lver", Protocol::Md5(Fixture().LoginConstant)}});
        return reply && reply->value("code", 0) == 1 ? reply->value("sid", "") : "";
    }
    int Order(const std::string& number) {
        return Code(Send(kOrders, "/order.html?act=add", {{"pid", "7"}, {"ext", OrderExt(number)}}));
    }
    int UploadLog(const std::string& data) {
        // As plain text: httplib takes form bodies of 8 KiB at most, and deep data is longer.
        return Code(Send(kApi, "/api/vade.php?act=uploadlog", {{"sid", "1001"}, {"channel", "test"}},
                         "data=" + Protocol::EscapeValue(data), "text/plain"));
    }
    // POST /_standin/<what> with `form` as it is: the HTTP status, 0 without an answer.
    int ControlStatus(const std::string& what, const std::string& form) {
        const auto res = Client().Post(("/_standin/" + what).c_str(), form, "text/plain");
        return res ? res->status : 0;
    }

    StandinProcess server_{StandinProcess::FixtureSettings()};
};

TEST_F(StandinStoreTest, ADamagedDocumentIsKeptAsideAndIdsNeverRepeat) {
    ASSERT_EQ(Register("ann"), 1);
    ASSERT_EQ(Register("bob"), 1);
    const std::set<std::string> before = {AccountId("ann"), AccountId("bob")};
    ASSERT_EQ(before, (std::set<std::string>{"1000", "1001"}));
    ASSERT_EQ(ControlStatus("mail", "userid=all&title=first&content=x"), 200);

    // Cut short as a failing disk or a careless edit leaves them.
    struct Damage {
        std::string file;
        std::string bytes;
    };
    std::vector<Damage> damaged;
    for (const std::string file : {"accounts.json", "mail.json"}) {
        const std::string whole = ReadFile(Store() / file);
        ASSERT_GT(whole.size(), 10u) << file;
        damaged.push_back({file, whole.substr(0, whole.size() / 2)});
        std::ofstream(Store() / file, std::ios::binary | std::ios::trunc) << damaged.back().bytes;
    }
    ASSERT_TRUE(server_.Restart());

    ASSERT_EQ(Register("cid"), 1);
    const std::string cid = AccountId("cid");
    EXPECT_EQ(before.count(cid), 0u) << cid;
    EXPECT_EQ(cid, "1002");
    ASSERT_EQ(ControlStatus("mail", "userid=all&title=second&content=y"), 200);
    const auto mail = Send(kApi, "/api/mail.php?act=check", {{"userid", "1002"}, {"lasttime", "1"}});
    ASSERT_EQ(Code(mail), 1);
    ASSERT_EQ((*mail)["list"].size(), 1u);
    EXPECT_EQ((*mail)["list"][0]["id"], 2);  // not the first mail's id again

    for (const Damage& d : damaged) {
        EXPECT_EQ(ReadFile(Store() / (d.file + ".damaged-1")), d.bytes) << d.file;
        EXPECT_TRUE(engine::Json::Parse(ReadFile(Store() / d.file)).ok()) << d.file;
    }
    // A second damage goes aside beside the first, which stays as it was.
    std::ofstream(Store() / "accounts.json", std::ios::binary | std::ios::trunc) << "{\"dan";
    ASSERT_TRUE(server_.Restart());
    ASSERT_EQ(Register("dan"), 1);
    EXPECT_EQ(AccountId("dan"), "1003");
    EXPECT_EQ(ReadFile(Store() / "accounts.json.damaged-1"), damaged[0].bytes);
    EXPECT_EQ(ReadFile(Store() / "accounts.json.damaged-2"), "{\"dan");
}

TEST_F(StandinStoreTest, AnAccountWhoseStoredIdIsNoNumberGetsAFailureAndTheServerGoesOn) {
    ASSERT_EQ(Register("bob"), 1);
    // Edited by hand: still JSON, but the account's id is no account number.
    for (const std::string id : {"", "12ab", "-5", "99999999999999999999"}) {
        const std::string name = "ann" + std::to_string(id.size());
        ASSERT_EQ(Register(name), 1);
        Json accounts = engine::Json::Parse(ReadFile(Store() / "accounts.json")).value();
        accounts[name]["id"] = id;
        ASSERT_TRUE(engine::Files::WriteAtomic((Store() / "accounts.json").string(), accounts.dump()).ok());
        ASSERT_TRUE(server_.Restart());
        EXPECT_EQ(Code(Send(kServer, "/server.html?act=login", {{"mname", name}})), -1) << '"' << id << '"';
        const auto bob = Send(kServer, "/server.html?act=login", {{"mname", "bob"}});
        ASSERT_EQ(Code(bob), 1) << '"' << id << '"';
        EXPECT_EQ((*bob)["uid"], 1000);
    }
}

TEST_F(StandinStoreTest, AChangeThatIsNotStoredIsAFailureAndIsNotKept) {
    ASSERT_EQ(ControlStatus("giftcode", "code=GIFT1&reward=coins"), 200);
    const std::string end = std::to_string(Now() + 86400);
    struct Case {
        std::string name;
        std::string file;                // replaced by a folder while the request is made
        std::function<int()> request;    // the reply code, or the control post's HTTP status
        int failure;
        int success;
    };
    const Case cases[] = {
        {"order", "orders.json", [&] { return Order("o-1"); }, 0, 1},
        {"gift code", "giftcodes.json",
         [&] { return Code(Send(kApi, "/api/ddl_card.php?act=use3", {{"code", "GIFT1"}, {"userid", "1001"}, {"cid", "3"}})); },
         0, 1},
        {"nickname", "nicknames-s1.json",
         [&] { return Code(Send(kServer, "/nickname.html?act=setnickname", {{"nickname", "Zed"}, {"uname", "ann"}})); }, 0,
         1},
        {"score", "boards-s1.json",
         [&] {
             return Code(Send(kServer, "/zl.html?act=uploadpm2",
                              {{"sid", "1001"}, {"ceng", "9"}, {"pmtype", "1"}, {"end", end}}));
         },
         0, 1},
        {"feedback", "feedback.json",
         [&] { return Code(Send(kApi, "/api/feedback.php?act=feedback", {{"msg", "too hard"}})); }, 0, 1},
        {"action log", "actionlogs.jsonl", [&] { return UploadLog(R"({"target":[["level",3]]})"); }, 0, 1},
        {"mail post", "mail.json", [&] { return ControlStatus("mail", "userid=all&title=t&content=c"); }, 500, 200},
        {"account", "accounts.json", [&] { return Register("eve"); }, -1, 1},
    };
    for (const Case& c : cases) {
        const fs::path file = Store() / c.file;
        const fs::path away = Store() / (c.file + ".away");
        std::error_code ec;
        fs::rename(file, away, ec);  // kept to put back, when there is one
        const bool had = !ec;
        ASSERT_TRUE(fs::create_directory(file)) << c.name;
        EXPECT_EQ(c.request(), c.failure) << c.name;
        fs::remove(file);
        if (had) {
            fs::rename(away, file);
        }
        // Nothing of the refused change stayed behind: the same request is new to the server.
        EXPECT_EQ(c.request(), c.success) << c.name;
    }
    // And what a reply confirmed outlasts a restart.
    ASSERT_TRUE(server_.Restart());
    EXPECT_EQ(Order("o-1"), -1);
    EXPECT_EQ(Code(Send(kApi, "/api/ddl_card.php?act=use3", {{"code", "GIFT1"}, {"userid", "1002"}, {"cid", "4"}})), -2);
}

TEST_F(StandinStoreTest, ControlPostsThatAreNotUtf8AreRefusedAndBreakNothing) {
    const std::pair<std::string, std::string> posts[] = {
        {"mail", "userid=all&title=%ff&content=x"},
        {"mail", "userid=all&title=t&content=caf%c3"},
        {"giftcode", "code=G%ff"},
        {"notice", "title=%fe%ff&content=x"},
        {"event", "name=e&content=%ed%a0%80"},
        {"publish", "kind=sheet&code=%ff&json=%7B%7D"},
        {"levels", "mode=m%ff&json=%5B%5D"},
        {"account", "mname=%ff&state=ban"},
    };
    for (const auto& [what, form] : posts) {
        EXPECT_EQ(ControlStatus(what, form), 400) << what << " " << form;
    }
    // Every endpoint still works, and so do the posts.
    ASSERT_EQ(ControlStatus("mail", "userid=all&title=caf%c3%a9&content=x"), 200);
    const auto mail = Send(kApi, "/api/mail.php?act=check", {{"userid", "1001"}, {"lasttime", "0"}});
    ASSERT_EQ(Code(mail), 1);
    ASSERT_EQ((*mail)["list"].size(), 1u);
    EXPECT_EQ((*mail)["list"][0]["title"], "caf\xC3\xA9");
    ASSERT_EQ(ControlStatus("giftcode", "code=G1"), 200);
    EXPECT_EQ(Code(Send(kApi, "/api/ddl_card.php?act=use3", {{"code", "G1"}, {"userid", "1001"}, {"cid", "1"}})), 1);
    ASSERT_TRUE(server_.Restart());
    EXPECT_EQ(Code(Send(kApi, "/api/mail.php?act=check", {{"userid", "1001"}, {"lasttime", "0"}})), 1);
}

TEST_F(StandinStoreTest, DeeplyNestedJsonIsRefusedWithTheBadDataCode) {
    const auto nested = [](std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); };
    struct Case {
        std::size_t levels;  // of the one record
        int code;
    };
    // The record sits two levels down in {"target":[record]}: 510 more reach the limit of 512.
    for (const Case c : {Case{510, 1}, Case{511, -1}, Case{60000, -1}}) {
        EXPECT_EQ(UploadLog(R"({"target":[)" + nested(c.levels) + "]}"), c.code) << c.levels;
    }
    EXPECT_EQ(ControlStatus("publish", "kind=sheet&code=deep&json=" +
                                           Protocol::EscapeValue("{\"a\":" + nested(60000) + "}")),
              400);
    // The server is still there, and what it took is on file.
    EXPECT_EQ(UploadLog(R"({"target":[["level",3]]})"), 1);
    EXPECT_EQ(Lines(Store() / "actionlogs.jsonl").size(), 2u);
}

TEST_F(StandinStoreTest, ActionLogsAreAppendedAndStartTidiesWhatAKillLeft) {
    ASSERT_EQ(UploadLog(R"({"target":[["level",1],["level",2]]})"), 1);
    ASSERT_EQ(UploadLog(R"({"target":[["win",3]]})"), 1);
    const fs::path log = Store() / "actionlogs.jsonl";
    const std::vector<std::string> lines = Lines(log);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(Json::parse(lines[2])["record"], Json::parse(R"(["win",3])"));
    EXPECT_FALSE(fs::exists(Store() / "actionlogs.json"));

    // What a kill -9 leaves: temporaries of replaced documents and a torn last log line.
    const std::string stale[] = {"orders.json.tmp-Ab12Cd", "accounts.json.tmp-000000", "new.json.tmp-zzzzzz"};
    const std::string kept[] = {"notes.txt", "orders.json.tmp-short", "accounts.json.damaged-1"};
    for (const std::string& name : stale) {
        std::ofstream(Store() / name) << "{\"half";
    }
    for (const std::string& name : kept) {
        std::ofstream(Store() / name) << "keep";
    }
    const std::string whole = ReadFile(log);
    std::ofstream(log, std::ios::app) << "{\"sid\":\"1001\",\"rec";
    ASSERT_TRUE(server_.Restart());
    for (const std::string& name : stale) {
        EXPECT_FALSE(fs::exists(Store() / name)) << name;
    }
    for (const std::string& name : kept) {
        EXPECT_EQ(ReadFile(Store() / name), "keep") << name;
    }
    EXPECT_EQ(ReadFile(log), whole);
    ASSERT_EQ(UploadLog(R"({"target":[["lose",4]]})"), 1);
    EXPECT_EQ(Lines(log).size(), 4u);
}

TEST_F(StandinStoreTest, RequestLogIsOwnerOnlyAndMemoryKeepsTheLatestWindow) {
    const fs::path log = fs::path(server_.Root()) / "requests.jsonl";
    struct stat st {};
    ASSERT_EQ(::stat(log.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // An older run's log readable to others is closed at start.
    ::chmod(log.c_str(), 0644);
    ASSERT_TRUE(server_.Restart());
    ASSERT_EQ(::stat(log.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    constexpr int kSent = 1010;
    for (int n = 0; n < kSent; ++n) {
        ASSERT_TRUE(Send(kApi, "/api/vade.php?act=log", {{"n", std::to_string(n)}})) << n;
    }
    // A body past the cut, not UTF-8 where it is cut.
    const std::string big = std::string(16383, 'a') + "\xC3\xA9" + std::string(1 << 20, 'b');
    const auto res = Client().Post("/nowhere", big, "application/octet-stream");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);

    const Json window = server_.Requests();
    constexpr std::size_t kWindow = standin::StandinServer::kRecordWindow;
    ASSERT_EQ(window.size(), kWindow);
    EXPECT_EQ(window[0]["query"]["n"], std::to_string(kSent + 1 - kWindow));
    const Json& last = window[kWindow - 1];
    EXPECT_EQ(last["path"], "/nowhere");
    static_assert(standin::StandinServer::kRecordedBodyBytes == 16384);
    EXPECT_EQ(last["body"], std::string(16383, 'a'));  // not into the middle of the é
    EXPECT_EQ(last["bodyBytes"], big.size());
    EXPECT_EQ(last["bodyMd5"], Protocol::Md5(big));
    // The file keeps every request, each as cut as in memory.
    const std::vector<std::string> lines = Lines(log);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kSent + 1));
    EXPECT_EQ(Json::parse(lines.back()), last);
    EXPECT_LT(lines.back().size(), 20000u);
}

// kill -9 while eight writers change the store, again and again: every document still parses,
// every log line too, and no unfinished write outlives the next start.
TEST_F(StandinStoreTest, KillsDuringStoreWritesLeaveEveryFileReadable) {
    constexpr int kTrials = 6;
    constexpr int kWriters = 8;
    std::mt19937 random(::getpid());
    int sent = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        // Read once: the clock's zone lookup is not for many threads at once, and the crash
        // forgets the port.
        const std::int64_t now = Now();
        const int port = server_.Port();
        // The n-th write of one writer: orders, accounts, action logs and nicknames in turn.
        const auto write = [&](httplib::Client& client, int w, int n) {
            const std::string tag = std::to_string(trial) + "-" + std::to_string(w) + "-" + std::to_string(n);
            switch (n % 4) {
                case 0:
                    return nettest::SendSigned(client, kOrders, "/order.html?act=add",
                                               {{"pid", "1"}, {"ext", OrderExt(tag + std::string(200, 'x'))}}, now,
                                               Fixture().Key);
                case 1:
                    return nettest::SendSigned(client, kMember, "/user.html?act=reg", {{"mname", "u" + tag}, {"pass", "p"}},
                                               now, Fixture().Key);
                case 2:
                    return nettest::SendSigned(
                        client, kApi, "/api/vade.php?act=uploadlog", {}, now, Fixture().Key,
                        "data=" + Protocol::EscapeValue(R"({"target":[[")" + tag + std::string(5000, 'y') + R"("]]})"));
                default:
                    return nettest::SendSigned(client, kServer, "/nickname.html?act=setnickname",
                                               {{"nickname", "n" + tag}, {"uname", "w" + std::to_string(w)}}, now,
                                               Fixture().Key);
            }
        };
        // One of each first, one at a time: the uninstrumented httplib sets up its statics on
        // first use, which the thread sanitizer would take for a race.
        httplib::Client first("127.0.0.1", port);
        for (int n = 0; n < 4; ++n) {
            ASSERT_TRUE(write(first, kWriters, n)) << trial << " " << n;
        }
        std::atomic<bool> stop{false};
        std::atomic<int> answered{0};
        std::vector<std::thread> writers;
        for (int w = 0; w < kWriters; ++w) {
            writers.emplace_back([&, w] {
                httplib::Client client("127.0.0.1", port);
                client.set_read_timeout(2);
                for (int n = 0; !stop; ++n) {
                    answered += write(client, w, n) ? 1 : 0;
                }
            });
        }
        // Once the writers are under way (slow builds take longer), at a moment of chance.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (answered < kWriters && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 200));
        server_.Crash();
        stop = true;
        for (auto& t : writers) {
            t.join();
        }
        sent += answered;
        for (const auto& entry : fs::directory_iterator(Store())) {
            const std::string name = entry.path().filename().string();
            if (name.size() > 5 && name.ends_with(".json")) {
                EXPECT_TRUE(engine::Json::Parse(ReadFile(entry.path())).ok()) << trial << " " << name;
            }
        }
        ASSERT_TRUE(server_.Restart()) << trial;
        for (const auto& entry : fs::directory_iterator(Store())) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << trial << " " << name;
            EXPECT_EQ(name.find(".damaged"), std::string::npos) << trial << " " << name;
            if (name.ends_with(".jsonl")) {
                for (const std::string& line : Lines(entry.path())) {
                    EXPECT_TRUE(engine::Json::Parse(line).ok()) << trial << " " << name;
                }
            }
        }
    }
    EXPECT_GE(sent, kTrials * kWriters);
    EXPECT_EQ(Register("after"), 1);
}

}  // namespace
}  // namespace VerumoFW
