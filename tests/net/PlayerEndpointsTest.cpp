// The player-facing requests of Network: where they go, what they sign and send, how often
// they try, and how each reply code reaches the caller.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "net/Network.h"
#include "net/ServerConfig.h"
#include "net/protocol/ErrorCode.h"
#include "net/protocol/Protocol.h"
#include "tests/net/support/SessionFixture.h"

namespace VerumoFW {
namespace {

using nettest::Answer;
using Call = std::function<void(Network::Callback)>;

// Every expected host is this domain, either bare or with one label in front, such as "api." or
// "s2.".
const std::string kDomain = "qov.verumo.example";

// One operation as the server sees it.
struct Endpoint {
    std::string name;
    // Takes the callback as an argument, so one table entry can be run with a recording callback
    // or with nullptr.
    Call call;
    std::string host;    // first label of the host, "" for the bare domain
    std::string target;  // path + "?act="
    // Compared as a whole set, so a key too many fails just as a missing one does. The parameters
    // act, sign and sip are left out of it.
    std::set<std::string> keys;  // signed query keys
    // Sends after the first one: 5 means 6 requests in all, 15 means 16.
    int retries;
    std::set<std::string> form;                // body fields (never signed)
    // Need not list every key, but a key listed here has to be present with exactly this text,
    // even if that text is empty.
    std::map<std::string, std::string> values;  // some of the values sent
};

class PlayerEndpointsTest : public nettest::SessionFixture {
protected:
    Network& n = Network::instance();

    // Network is shared by all tests. A leftover gameInitState would make GetGameInitState answer
    // at once instead of waiting, and a leftover callback could point at locals of a finished
    // test. The session is reset first by the base class.
    void SetUp() override {
        SessionFixture::SetUp();
        n.storeid.clear();
        n.gameInitState.reset();
        n.gameInitCallback = nullptr;
    }

    // A session on s2 as server login leaves it, without asking the stand-in.
    void FakeServerLogin() {
        // Requests to the game server take their host from this address, which is where the
        // expected label "s2" comes from.
        ServerConfig::cur_serverurl = "http://s2." + kDomain + "/";
        n.userdata.uid = "u7";
        n.userdata.scode = "s2";
        n.userdata.username = "ann";
        n.userdata.nickname = "Ann";
        n.userdata.country = "CN";
        n.userdata.continent = "AS";
        n.userdata.icon = 3;
        n.userdata.iconk = 4;
        n.userdata.channel = "store";
        n.userdata.paramsip = "&sip=192.0.2.12";
    }

    // Runs one operation to its end and returns what its callback got. dt is the game time of a
    // frame, so a larger value passes the waits between retries in fewer frames. The callback
    // writes to the local out, so it has to be done before the return.
    Answer Run(const Call& call, double dt = 0.1) {
        Answer out;
        call(Into(out));
        EXPECT_TRUE(RunUntil([&] { return out.calls > 0; }, dt));
        // A few frames more, so that a second call of the same callback would be counted before
        // the check for exactly one.
        RunFrames(3, dt);
        EXPECT_EQ(out.calls, 1);
        return out;
    }

    // Building the table sends nothing. The lambdas read the session only when they are called, so
    // FakeServerLogin may run before or after this, as long as it runs before the call.
    std::vector<Endpoint> Endpoints() {
        Network* net = &n;
        const std::string common = "11";
        // Some entries share a target, such as the two UploadPM forms, so request counts are only
        // right after a Reset. Optional arguments left out still travel with their defaults: GetPM
        // sends needsum 0, count 100 and start 0, and unused ext1 and ext2 go out as empty values.
        // The order and nickname requests retry 15 times, the others 5 times. Only UploadLog has a
        // body field.
        return {
            {"UploadPM", [net](auto cb) { net->UploadPM(1, 250, 9000, std::move(cb)); }, "s2", "/zl.html?act=uploadpm2",
             {"time", "ceng", "nickname", "pmtype", "scode", "sid", "country", "continent", "ext1", "ext2", "icon",
              "iconk", "end"},
             5, {}, {{"ceng", "250"}, {"end", "9000"}, {"ext1", ""}, {"ext2", ""}, {"icon", "3"}, {"sid", "u7"}}},
            {"UploadPM ext1", [net](auto cb) { net->UploadPM(2, 1, 2, "a", std::move(cb)); }, "s2",
             "/zl.html?act=uploadpm2",
             {"time", "ceng", "nickname", "pmtype", "scode", "sid", "country", "continent", "ext1", "ext2", "icon",
              "iconk", "end"},
             5, {}, {{"ext1", "a"}, {"ext2", ""}, {"pmtype", "2"}}},
            {"GetPM", [net](auto cb) { net->GetPM(10001, "DE", "", std::move(cb)); }, "s2", "/zl.html?act=getpm2",
             {"time", "nickname", "pmtype", "scode", "country", "continent", "needsum", "count", "start", "sid"}, 5, {},
             {{"needsum", "0"}, {"count", "100"}, {"start", "0"}, {"country", "DE"}, {"continent", ""}}},
            {"GetPM sum", [net](auto cb) { net->GetPM(1, "", "EU", std::move(cb), true, 20, 40); }, "s2",
             "/zl.html?act=getpm2",
             {"time", "nickname", "pmtype", "scode", "country", "continent", "needsum", "count", "start", "sid"}, 5, {},
             {{"needsum", "1"}, {"count", "20"}, {"start", "40"}, {"continent", "EU"}}},
            {"GetPMHist", [net](auto cb) { net->GetPMHist(1, 777, "", "", std::move(cb)); }, "s2",
             "/zl.html?act=getpmhist2",
             {"time", "nickname", "pmtype", "scode", "end", "country", "continent", "count", "start", "sid"}, 5, {},
             {{"end", "777"}, {"count", "100"}}},
            {"GetMatch", [net](auto cb) { net->GetMatch(1, 42, "", "", std::move(cb)); }, "s2", "/zl.html?act=getmatch",
             {"time", "nickname", "pmtype", "scode", "country", "continent", "ceng", "count", "sid"}, 5, {},
             {{"ceng", "42"}, {"count", "10"}}},
            {"GetMail", [net](auto cb) { net->GetMail(0, std::move(cb)); }, "api", "/api/mail.php?act=check",
             {"time", "scode", "userid", "amount", "lasttime", "pid", "sdk", "nickname", "v", "lang"}, 5, {},
             {{"lang", ""}, {"lasttime", "0"}, {"amount", "0"}, {"v", "0"}, {"userid", "u7"}, {"pid", common}}},
            {"GetNotice", [net](auto cb) { net->GetNotice(5, "de", std::move(cb)); }, "api",
             "/api/mail.php?act=gonggao", {"time", "scode", "userid", "lasttime", "pid", "lang"}, 5, {},
             {{"scode", "all"}, {"userid", "all"}, {"lasttime", "5"}, {"lang", "de"}}},
            {"GetHuodong", [net](auto cb) { net->GetHuodong(3, std::move(cb)); }, "member",
             "/servers.html?act=huodongv2", {"time", "scode", "userid", "apkname", "last", "ver", "pid"}, 5, {},
             {{"last", "3"}, {"apkname", "com.pipepuzzle.game"}}},
            {"LibaoCard", [net](auto cb) { net->LibaoCard("GIFT-1", std::move(cb)); }, "api",
             "/api/ddl_card.php?act=use3", {"time", "scode", "userid", "mac", "code", "pid", "cid"}, 5, {},
             {{"mac", "ann"}, {"code", "GIFT-1"}}},
            {"SetNickname", [net](auto cb) { net->SetNickname("Bee", std::move(cb)); }, "s2",
             "/nickname.html?act=setnickname", {"time", "nickname", "uname"}, 15, {},
             {{"nickname", "Bee"}, {"uname", "ann"}}},
            {"Feedback", [net](auto cb) { net->Feedback("ad", "hello", std::move(cb)); }, "api",
             "/api/feedback.php?act=feedback",
             {"time", "nickname", "scode", "sid", "country", "continent", "adid", "msg", "mail", "pkg", "ver"}, 5, {},
             {{"mail", ""}, {"msg", "hello"}, {"adid", "ad"}}},
            {"UploadLog", [net](auto cb) { net->UploadLog({{"t", 1, "a", "d"}}, std::move(cb)); }, "api",
             "/api/vade.php?act=uploadlog",
             {"time", "nickname", "scode", "sid", "country", "continent", "channel", "pkg", "ver"}, 5, {"data"},
             {{"channel", "store"}}},
            {"NewPayOrder", [net](auto cb) { net->NewPayOrder({}, std::move(cb)); }, "", "/order.html?act=add",
             {"time", "ext", "pkg", "ver", "pid"}, 15, {}, {{"pid", "LinuxPlayer"}}},
        };
    }
};

// The names alone, without values, of a recorded query; leaveOut drops those that are checked
// elsewhere.
std::set<std::string> Keys(const Json& object, const std::set<std::string>& leaveOut = {}) {
    std::set<std::string> keys;
    for (const auto& [key, value] : object.items()) {
        if (leaveOut.count(key) == 0) {
            keys.insert(key);
        }
    }
    return keys;
}

// Collects the field names of a form body: "data=x&b=2" gives data and b, and an empty body gives
// an empty set.
std::set<std::string> FormFields(const std::string& body) {
    std::set<std::string> fields;
    for (std::size_t begin = 0; begin < body.size();) {
        // The last field has no "&" after it, so find returns npos. Without the min, npos + 1
        // would wrap to 0 and the loop would start over for ever; with it, "data=x" ends at 6 and
        // begin becomes 7, past the end.
        const std::size_t end = std::min(body.find('&', begin), body.size());
        fields.insert(body.substr(begin, body.find('=', begin) - begin));
        begin = end + 1;
    }
    return fields;
}

TEST_F(PlayerEndpointsTest, EachRequestGoesToItsHostSignedWithItsKeysAndRetriesAsOften) {
    FakeServerLogin();
    for (const Endpoint& e : Endpoints()) {
        // The two UploadPM entries share a target; without the reset the second would count 12
        // requests instead of 6.
        server_->Reset();
        // The -1 keeps the fault on for every attempt; a single good reply among the 16 sends of
        // SetNickname would end the chain early.
        server_->Fault(e.target, "status500", -1);
        // A second of game time a frame: the chain waits its time-out between attempts.
        const Answer out = Run(e.call, 1.0);
        EXPECT_FALSE(out.ok) << e.name;
        EXPECT_EQ(out.ErrorCode(), ErrorCode::NoNetwork) << e.name;
        const Json sent = server_->Requests(e.target);
        // Has to stop the test on a mismatch, because sent[0] is read next.
        ASSERT_EQ(sent.size(), static_cast<std::size_t>(e.retries + 1)) << e.name;
        const Json& first = sent[0];
        EXPECT_EQ(first["host"], e.host.empty() ? kDomain : e.host + "." + kDomain) << e.name;
        EXPECT_EQ(first["signOk"], true) << e.name;
        EXPECT_EQ(first["method"], "POST") << e.name;
        // act is already part of the target, signOk covers sign, and sip has its own check at the
        // end of the loop.
        EXPECT_EQ(Keys(first["query"], {"act", "sign", "sip"}), e.keys) << e.name;
        EXPECT_EQ(FormFields(first["body"]), e.form) << e.name;
        for (const auto& [key, value] : e.values) {
            EXPECT_EQ(first["query"].value(key, "<none>"), value) << e.name << " " << key;
        }
        // Requests to the chosen game server carry its address parameter outside the signature.
        EXPECT_EQ(first["query"].contains("sip"), e.host == "s2") << e.name;
    }
}

TEST_F(PlayerEndpointsTest, ServerCodesReachTheCallerAsEachOperationReadsThem) {
    struct Case {
        std::string endpoint;
        std::string reply;
        bool ok;
        int errorcode;  // 0: the reply itself comes back
    };
    // The same code means different things by operation: -1 is Fail for a score upload, Exists for
    // a nickname, Resubmit for an order, and a plain answer for GetMail. A reply without any code
    // is read as Unknown by GetMatch. LibaoCard refuses even code 1 when the reply has no cid or
    // one that does not match the request.
    const Case cases[] = {
        {"UploadPM", R"({"code":1,"list":[{"sid":"x"}]})", true, 0},
        {"UploadPM", R"({"code":-1})", false, ErrorCode::Fail},
        {"UploadPM", R"({"code":0})", false, ErrorCode::Unknown},
        {"GetPM", R"({"code":1,"list":[]})", true, 0},
        {"GetPM", R"({"code":-2})", false, ErrorCode::Unknown},
        {"GetPMHist", R"({"code":-1})", false, ErrorCode::Fail},
        {"GetMatch", R"({"code":1})", true, 0},
        {"GetMatch", R"({"error":"no code"})", false, ErrorCode::Unknown},
        {"GetMail", R"({"code":-1})", true, 0},
        {"GetMail", R"({"code":1,"list":[]})", true, 0},
        {"GetNotice", R"({"code":5})", true, 0},
        {"GetHuodong", R"({"code":3})", true, 0},
        {"LibaoCard", R"({"code":-2})", false, ErrorCode::Ban},
        {"LibaoCard", R"({"code":-4})", false, ErrorCode::NotExist},
        {"LibaoCard", R"({"code":-3})", false, ErrorCode::Unknown},
        {"LibaoCard", R"({"code":1})", false, ErrorCode::Fail},
        {"LibaoCard", R"({"code":1,"cid":"12"})", false, ErrorCode::Fail},
        {"SetNickname", R"({"code":-1})", false, ErrorCode::Exists},
        {"SetNickname", R"({"code":-2})", false, ErrorCode::NotExist},
        {"SetNickname", R"({"code":2})", false, ErrorCode::Unknown},
        {"Feedback", R"({"code":1})", true, 0},
        {"Feedback", R"({"code":-1})", false, ErrorCode::Fail},
        {"UploadLog", R"({"code":1})", true, 0},
        {"UploadLog", R"({"code":2})", false, ErrorCode::Fail},
        {"NewPayOrder", R"({"code":1})", true, 0},
        {"NewPayOrder", R"({"code":-1})", false, ErrorCode::Resubmit},
        {"NewPayOrder", R"({"code":-2})", false, ErrorCode::Unknown},
    };
    FakeServerLogin();
    const auto endpoints = Endpoints();
    const auto find = [&](const std::string& name) {
        // Returns a copy of the first entry with that name. The result is dereferenced unchecked,
        // so each name in the cases must be spelled as in the table.
        return *std::find_if(endpoints.begin(), endpoints.end(), [&](const Endpoint& e) { return e.name == name; });
    };
    for (const Case& c : cases) {
        const Endpoint e = find(c.endpoint);
        // Scripting the same target again replaces the earlier reply, so consecutive cases of one
        // operation need no reset.
        server_->Reply(e.target, c.reply);
        const Answer out = Run(e.call);
        EXPECT_EQ(out.ok, c.ok) << c.endpoint << " " << c.reply;
        if (c.errorcode == 0) {
            ASSERT_TRUE(out.reply.has_value()) << c.endpoint << " " << c.reply;
            // The reply is compared as a whole: these operations hand it on without adding or
            // dropping a key. GetHuodong with code -1 does add one and has its own test below.
            EXPECT_EQ(*out.reply, Json::parse(c.reply)) << c.endpoint;
        } else {
            EXPECT_EQ(out.ErrorCode(), c.errorcode) << c.endpoint << " " << c.reply;
        }
    }
}

TEST_F(PlayerEndpointsTest, AReplyThatFailsItsCheckIsAFailureForEveryOperation) {
    FakeServerLogin();
    for (const Endpoint& e : Endpoints()) {
        server_->Reset();
        server_->Reply(e.target, R"({"code":1})");
        server_->Fault(e.target, "badsign", -1);
        const Answer out = Run(e.call);
        EXPECT_FALSE(out.ok) << e.name;
        EXPECT_EQ(out.ErrorCode(), ErrorCode::Fail) << e.name;
        // A reply that arrived but failed its check is not asked for again, whereas the status500
        // fault leads to 6 or 16 sends.
        EXPECT_EQ(server_->Requests(e.target).size(), 1u) << e.name;
    }
}

TEST_F(PlayerEndpointsTest, WithoutACallbackEveryOperationStillSends) {
    FakeServerLogin();
    const auto endpoints = Endpoints();
    for (const Endpoint& e : endpoints) {
        server_->Reply(e.target, R"({"code":1})");
        // nullptr becomes an empty std::function, and calling one throws, so each operation has to
        // test it before the call.
        e.call(nullptr);
    }
    // Waits for at least as many requests as entries, so surplus ones do not break the wait; the
    // exact count after some more frames catches them. There is no reset in the loop, so the
    // requests of all entries add up.
    ASSERT_TRUE(RunUntil([&] { return server_->Requests().size() >= endpoints.size(); }, 0.1));
    RunFrames(5, 0.1);
    EXPECT_EQ(server_->Requests().size(), endpoints.size());
}

TEST_F(PlayerEndpointsTest, NoNewEventsGainTheirInfoText) {
    server_->Reply("/servers.html?act=huodongv2", R"({"code":-1})");
    const Answer out = Run([this](auto cb) { n.GetHuodong(0, std::move(cb)); });
    ASSERT_TRUE(out.ok);
    // The parentheses are needed because the macro would otherwise split its arguments at the
    // commas inside the braces.
    EXPECT_EQ(*out.reply, (Json{{"code", -1}, {"info", "没有新的活动数据"}}));
}

// The request carries two clocks: time includes the fixture's offset of 1234 seconds, cid is the
// plain device time. For a cid of 1700000000 the time is 1700001234. The reply must repeat the
// cid, or the gift does not count.
TEST_F(PlayerEndpointsTest, GiftCodesAreTiedToTheDeviceClockNotTheOffsetTime) {
    FakeServerLogin();
    const std::string target = "/api/ddl_card.php?act=use3";
    // The server echoes what it was sent: this call's cid succeeds, its time does not.
    for (const bool echoCid : {true, false}) {
        // Makes this round's requests number 0 and number 1, which the at() calls below rely on.
        server_->Reset();
        server_->Reply(target, R"({"code":-3})");
        // This first call only serves to learn the cid and time being sent; its own result does
        // not matter.
        Run([this](auto cb) { n.LibaoCard("X", std::move(cb)); });
        const Json sent = server_->Requests(target).at(0)["query"];
        EXPECT_EQ(std::stoll(sent["time"].get<std::string>()) - std::stoll(sent["cid"].get<std::string>()), 1234);
        EXPECT_LE(std::stoll(sent["cid"].get<std::string>()), Network::GetCurTime());
        const std::string echoed = echoCid ? sent["cid"].get<std::string>() : sent["time"].get<std::string>();
        server_->Reply(target, R"({"code":1,"cid":")" + echoed + R"(","reward":"gold"})");
        const Answer out = Run([this](auto cb) { n.LibaoCard("X", std::move(cb)); });
        // The second call may fall into the next second; its own cid then differs by one.
        const std::string second = server_->Requests(target).at(1)["query"]["cid"];
        // With a new cid the echoed one is rightly refused, so the round proves nothing and is
        // skipped. The round that echoes the time needs no such exception: it is 1234 seconds off,
        // and one second more does not make it match.
        if (echoCid && second != echoed) {
            continue;
        }
        EXPECT_EQ(out.ok, echoCid) << echoed;
        EXPECT_EQ(out.ErrorCode(), echoCid ? 0 : ErrorCode::Fail);
    }
}

TEST_F(PlayerEndpointsTest, TheNicknameChangesOnlyWhenTheServerTookIt) {
    FakeServerLogin();
    const std::string target = "/nickname.html?act=setnickname";
    server_->Reply(target, R"({"code":-1})");
    // The name asked for must not reach userdata before the server has agreed, or a refused name
    // would be shown and sent from then on.
    EXPECT_EQ(Run([this](auto cb) { n.SetNickname("Taken", std::move(cb)); }).ErrorCode(), ErrorCode::Exists);
    EXPECT_EQ(n.userdata.nickname, "Ann");
    server_->Reply(target, R"({"code":1})");
    EXPECT_TRUE(Run([this](auto cb) { n.SetNickname("Bee", std::move(cb)); }).ok);
    EXPECT_EQ(n.userdata.nickname, "Bee");
    // Without a callback the name is still stored.
    n.SetNickname("Cee", nullptr);
    // With no callback to wait for, the stored name itself is the sign that the reply, still code
    // 1, has been handled.
    ASSERT_TRUE(RunUntil([this] { return n.userdata.nickname == "Cee"; }, 0.1));
}

TEST_F(PlayerEndpointsTest, TheScoreUploadLogsItsAddressMasked) {
    FakeServerLogin();
    // Easy to tell from any other text, so finding it in a log line can only mean that the
    // nickname was written out.
    n.userdata.nickname = "SecretName";
    server_->Reply("/zl.html?act=uploadpm2", R"({"code":1})");
    Run([this](auto cb) { n.UploadPM(1, 5, 6, "private-ext", std::move(cb)); });
    bool logged = false;
    for (const auto& line : log_) {
        EXPECT_EQ(line.text.find("SecretName"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("private-ext"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(server_->Requests().at(0)["query"]["sign"].get<std::string>()), std::string::npos);
        // One line must still name the endpoint; otherwise a client that logged nothing at all
        // would pass the checks above.
        logged = logged || line.text.find("act=uploadpm2") != std::string::npos;
    }
    EXPECT_TRUE(logged);
}

TEST_F(PlayerEndpointsTest, ActionLogsTravelInTheBodyWithTheirFieldsInDeclaredOrder) {
    // Covers quotes inside data, a negative time, text outside ASCII and an empty data string.
    const std::vector<ActionLog> logs = {{"level", 17, "win", "{\"stars\":3}"}, {"shop", -1, "买", ""}};
    // Without a player id: refused at once, nothing sent.
    Answer refused;
    n.UploadLog(logs, Into(refused));
    // No frame has run yet: this refusal calls back from inside UploadLog, unlike the login with
    // an empty password, and it brings no reply, so there is no error code to read.
    EXPECT_EQ(refused.calls, 1);
    EXPECT_FALSE(refused.ok);
    EXPECT_FALSE(refused.reply.has_value());

    FakeServerLogin();
    server_->Reply("/api/vade.php?act=uploadlog", R"({"code":1})");
    EXPECT_TRUE(Run([&](auto cb) { n.UploadLog(logs, std::move(cb)); }).ok);
    const Json sent = server_->Requests("/api/vade.php?act=uploadlog");
    ASSERT_EQ(sent.size(), 1u);
    const std::string body = sent[0]["body"];
    ASSERT_EQ(body.rfind("data=", 0), 0u) << body;
    // Compared as text because the order of the fields matters. The 5 skips "data=". The data
    // value stays a string with escaped quotes and does not become a nested object.
    EXPECT_EQ(Protocol::UrlDecode(body.substr(5)),
              R"({"target":[{"actionType":"level","time":17,"action":"win","data":"{\"stars\":3}"},)"
              R"({"actionType":"shop","time":-1,"action":"买","data":""}]})");
}

TEST(NetworkOrder, TheTextFormJoinsTheTenValuesWithBars) {
    // Empty values keep their place: the eighth, openid, leaves four bars in a row, and the empty
    // tenth, proid, leaves two at the end. A reader that splits at the bars still finds ten parts.
    EXPECT_EQ(Network::Order{}.ToString(), "2||scode||username||0||channel||1.0.0||订单号||||0||");
    Network::Order order;
    order.setup = -12;
    order.openid = "o";
    order.proid = "gems_100";
    // The three fields set above land in places four, eight and ten; the rest keep their defaults.
    EXPECT_EQ(order.ToString(), "2||scode||username||-12||channel||1.0.0||订单号||o||0||gems_100");
}

TEST_F(PlayerEndpointsTest, OnlyTheLastWaitingAppStartCallbackIsCalledOnce) {
    int first = 0;
    int second = 0;
    n.GetGameInitState([&](const Network::GameInitState&) { ++first; });
    // There is a single waiting place, so this call pushes out the first callback, which is then
    // never called.
    n.GetGameInitState([&](const Network::GameInitState&) { ++second; });
    // The answer is handed in directly, so the test needs neither a request nor a frame.
    n.OnGameInitAnswer(true, Json{{"code", 1}, {"update", 1}, {"storeid", "com.x.y"}});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // Once the answer is there, a new callback is called at once, and a missing one is allowed.
    std::string storeid;
    // Runs before GetGameInitState returns, so storeid can be checked on the next line without
    // running frames.
    n.GetGameInitState([&](const Network::GameInitState& state) { storeid = state.storeid; });
    EXPECT_EQ(storeid, "com.x.y");
    n.GetGameInitState(nullptr);
    // The callback that had been waiting was used up by the answer; later queries do not call it
    // again.
    EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace VerumoFW
