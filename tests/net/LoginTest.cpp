// Account login, registration, the server list and game-server login against the stand-in.
#include <gtest/gtest.h>

#include "net/Config.h"
#include "net/Network.h"
#include "net/ServerConfig.h"
#include "net/protocol/ErrorCode.h"
#include "tests/net/support/SessionFixture.h"

namespace VerumoFW {
namespace {

using nettest::Answer;

// The same string names an endpoint when its reply is scripted, when a fault is set and when its
// recorded requests are read back, so a change of path or act in the client has to be followed
// here.
const std::string kLogin = "/user.html?act=login";
const std::string kServerLogin = "/server.html?act=login";

class LoginTest : public nettest::SessionFixture {
protected:
    // The one Network of the process: token, userdata and server_list outlive a test case, which
    // is why the loops below call ResetSession before each round that has to start blank.
    Network& n = Network::instance();

    void UseList(const std::string& json) { n.server_list = Json::parse(json); }
};

TEST(ConfigServerUrl, OnlyTheFirstS1TakesTheServerCode) {
    QovFWSettings s;
    s.正式服服务器名称 = "qs1";
    s.正式服服务器域名 = "s1.example";
    EXPECT_EQ(Config::serverUrl(s), "http://s1.qs1.s1.example/");
    EXPECT_EQ(Config::serverUrlFor("s2", s), "http://s2.qs1.s1.example/");
}

// Whether a login counts as ok depends on the keys, not on the code alone: code 0 with every
// stored key passes, code 1 without sid fails. Code -1 passes with nothing to store, so the caller
// can read it as "no such account". A numeric sid is stored as text, 77 as "77".
TEST_F(LoginTest, AccountLoginRepliesAndWhatTheyStore) {
    struct Case {
        std::string reply;
        bool ok;
        int errorcode;
        std::string token, sid, kf;
    };
    const Case cases[] = {
        {R"({"code":-1})", true, 0, "", "", ""},
        {R"({"code":1,"t":"tok","sid":77,"scode":"s3","country":"DE","continent":"EU","qq":"kf1"})", true, 0,
         "tok", "77", "kf1"},
        {R"({"code":0,"t":"tok2","sid":"8","scode":"s1","country":"DE","continent":"EU"})", true, 0, "tok2", "8",
         ""},
        // A reply that lacks a key the login stores is a failure, and stores nothing.
        {R"({"code":1,"t":"tok3","scode":"s1","country":"DE","continent":"EU"})", false, ErrorCode::Fail, "", "",
         ""},
    };
    for (const Case& c : cases) {
        // Without this the "tok2" of the third case would still be there when the fourth checks
        // that a failed login stored nothing.
        ResetSession();
        server_->Reply(kLogin, c.reply);
        Answer out;
        n.Login("ann", "pw", Into(out));
        Await(out);
        EXPECT_EQ(out.ok, c.ok) << c.reply;
        EXPECT_EQ(out.ErrorCode(), c.errorcode) << c.reply;
        EXPECT_EQ(n.token, c.token) << c.reply;
        EXPECT_EQ(n.userdata.sid, c.sid) << c.reply;
        EXPECT_EQ(n.userdata.kf, c.kf) << c.reply;
        // The name typed in is kept only together with a token, so an empty expected token also
        // means an empty username.
        EXPECT_EQ(n.userdata.username, c.token.empty() ? "" : "ann") << c.reply;
    }
}

TEST_F(LoginTest, UnverifiedReplyFails) {
    server_->Reply(kLogin, R"({"code":1})");
    server_->Fault(kLogin, "badsign");
    Answer out;
    n.Login("ann", "pw", Into(out));
    Await(out);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.ErrorCode(), ErrorCode::Fail);
}

TEST_F(LoginTest, EmptyPasswordSendsNothingAndAnswersEmptyInALaterFrame) {
    Answer out;
    n.Login("ann", "", Into(out));
    // Even a refusal that needs no network must not call back from inside Login; the answer comes
    // while frames run, so a caller can finish its own set-up first.
    EXPECT_EQ(out.calls, 0);
    Await(out);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.ErrorCode(), ErrorCode::Empty);
    EXPECT_TRUE(server_->Requests(kLogin).empty());
}

TEST_F(LoginTest, StandinAccountsRegisterLogInAndRefuse) {
    const std::string name = NewName("acct");
    struct Step {
        const char* what;
        bool reg;
        std::string uname, pwd;
        int code;
    };
    // The steps build on each other: the name has to be unknown in the first, is created by the
    // third, and the last three rely on the password "pw" given there.
    const Step steps[] = {
        {"unknown account", false, name, "pw", -1},
        {"bad data", true, "", "pw", -1},
        {"new account", true, name, "pw", 1},
        {"exists", true, name, "other", -2},
        {"wrong password", false, name, "other", 0},
        {"right password", false, name, "pw", 1},
    };
    for (const Step& s : steps) {
        Answer out;
        if (s.reg) {
            n.Register(s.uname, s.pwd, Into(out));
        } else {
            n.Login(s.uname, s.pwd, Into(out));
        }
        Await(out);
        // A failure has a reply too, which carries the error code; this holds for all six steps.
        ASSERT_TRUE(out.reply.has_value()) << s.what;
        // Replies without the stored keys (wrong password) come back as a failure.
        if (s.code == 0) {
            EXPECT_EQ(out.ErrorCode(), ErrorCode::Fail) << s.what;
        } else {
            EXPECT_TRUE(out.ok) << s.what;
            EXPECT_EQ(out.Code(), s.code) << s.what;
        }
    }
    EXPECT_EQ(n.userdata.username, name);
    EXPECT_FALSE(n.token.empty());
}

TEST_F(LoginTest, StandinRefusesALoginWithoutTheBuildsConstant) {
    // Scripted through the raw request: a wrong lver.
    const std::int64_t time = Network::RequestTime();
    // The time in the signed query and the time handed to Post are the same value, read once
    // above.
    Params params{{"time", std::to_string(time)}, {"mname", "x"}, {"pass", "y"}, {"lver", "nope"}};
    Answer out;
    n.Post(Config::loginurl() + Network::Form_to_Http(params), time, 0, std::nullopt, Into(out));
    Await(out);
    ASSERT_TRUE(out.reply.has_value());
    // Post passes the server's own code through unchanged, so -3 is read with Code() and not as
    // one of the ErrorCode values.
    EXPECT_EQ(out.Code(), -3);
}

TEST_F(LoginTest, ServerListAndServerLoginOnTheStandinSignTheirRequests) {
    const std::string name = NewName("srv");
    LogIn(name, "s2");
    ASSERT_TRUE(n.server_list.is_array());
    EXPECT_EQ(n.server_list.size(), 4u);
    EXPECT_EQ(ServerConfig::cur_serverurl, Config::serverUrlFor("s2"));
    EXPECT_EQ(n.userdata.scode, "s2");
    EXPECT_EQ(n.userdata.paramsip, "&sip=192.0.2.12");
    // Server login overwrites the account's sid with the id of the chosen entry in the server
    // list.
    EXPECT_EQ(n.userdata.sid, "102");
    // The uid is the server code followed by the number the server sent: "s2" and 1234 give
    // "s21234".
    EXPECT_EQ(n.userdata.uid.rfind("s2", 0), 0u);
    EXPECT_FALSE(n.userdata.secret.empty());
    // The "&sip=" before the signed query is no part of the signature.
    const Json sent = server_->Requests(kServerLogin);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["signOk"], true);
    EXPECT_EQ(sent[0]["query"]["sip"], "192.0.2.12");
}

TEST_F(LoginTest, ServerLoginReplies) {
    struct Case {
        std::string reply;
        bool ok;
        int errorcode;
    };
    // A code outside the known ones, here -5, becomes Unknown. Code 1 alone is not enough: without
    // the secret the login fails, while a missing nickname is accepted, as the later tests with
    // only uid and secret show.
    const Case cases[] = {
        {R"({"code":1,"uid":1234,"secret":"sec","nickname":"Nick"})", true, 0},
        {R"({"code":-1})", false, ErrorCode::Busy},
        {R"({"code":-2})", false, ErrorCode::Fail},
        {R"({"code":-3})", false, ErrorCode::Ban},
        {R"({"code":-4})", false, ErrorCode::NotExist},
        {R"({"code":-5})", false, ErrorCode::Unknown},
        {R"({"code":1,"uid":1234})", false, ErrorCode::Fail},
    };
    for (const Case& c : cases) {
        ResetSession();
        UseList(R"([{"code":"s1","ip":"10.0.0.1","id":"1"},{"code":"s2","ip":"10.0.0.2","id":"2"}])");
        server_->Reply(kServerLogin, c.reply);
        Answer out;
        n.Login_Server("s2", Into(out));
        Await(out);
        EXPECT_EQ(out.ok, c.ok) << c.reply;
        EXPECT_EQ(out.ErrorCode(), c.errorcode) << c.reply;
        // The chosen server becomes the base address only on success.
        EXPECT_EQ(ServerConfig::cur_serverurl, c.ok ? Config::serverUrlFor("s2") : "") << c.reply;
        EXPECT_EQ(n.userdata.uid, c.ok ? "s21234" : "") << c.reply;
        // The address parameter is set before the request goes out, so it stays after a refusal,
        // unlike uid and the base address.
        EXPECT_EQ(n.userdata.paramsip, "&sip=10.0.0.2") << c.reply;
    }
    // The last case failed and began with a fresh session, so this id came from the list and not
    // from a successful reply.
    EXPECT_EQ(n.userdata.sid, "2");
}

TEST_F(LoginTest, ServerLoginRefusesBadCodesAndAddressesBeforeSending) {
    struct Case {
        std::string code;
        std::string list;
        int errorcode;
    };
    const std::string good = R"([{"code":"s2","ip":"10.0.0.2","id":"2"}])";
    // The code ends up in a host name and the ip in the query, so both are checked first.
    // "&sign=0" behind an ip would add a second sign parameter. The long code is an s with 16
    // digits. A valid code with an empty list gives Empty, while a bad code gives Fail.
    const Case cases[] = {
        {"", good, ErrorCode::Fail},  // userdata.scode is empty too
        {"S2", good, ErrorCode::Fail},
        {"s2.evil.example/x?", good, ErrorCode::Fail},
        {"s1234567890123456", good, ErrorCode::Fail},
        {"s2", R"([{"code":"s2","ip":"10.0.0.2&sign=0","id":"2"}])", ErrorCode::Fail},
        {"s2", R"([{"code":"s2","ip":"","id":"2"}])", ErrorCode::Fail},
        {"s2", "[]", ErrorCode::Empty},
    };
    // A good reply is ready, so a request that slipped past the checks would log in and show up
    // below.
    server_->Reply(kServerLogin, R"({"code":1,"uid":1,"secret":"s"})");
    for (const Case& c : cases) {
        ResetSession();
        UseList(c.list);
        Answer out;
        n.Login_Server(c.code, Into(out));
        EXPECT_EQ(out.calls, 0) << c.code;
        Await(out);
        EXPECT_FALSE(out.ok) << c.code << " " << c.list;
        EXPECT_EQ(out.ErrorCode(), c.errorcode) << c.code << " " << c.list;
        // The refusal comes before the address parameter is written, so nothing of the bad entry
        // is left behind.
        EXPECT_EQ(n.userdata.paramsip, "") << c.code;
    }
    EXPECT_TRUE(server_->Requests(kServerLogin).empty());
    EXPECT_EQ(ServerConfig::cur_serverurl, "");
}

// A code that is valid but not in a filled list is still tried, with the sip left from before;
// only an empty list stops the login. The uid again joins code and number, "s3" and 5.
TEST_F(LoginTest, ServerMissingFromTheListKeepsTheOldServerParameter) {
    UseList(R"([{"code":"s1","ip":"10.0.0.1","id":"1"}])");
    n.userdata.paramsip = "&sip=10.9.9.9";
    server_->Reply(kServerLogin, R"({"code":1,"uid":5,"secret":"s"})");
    Answer out;
    n.Login_Server("s3", Into(out));
    Await(out);
    EXPECT_TRUE(out.ok);
    const Json sent = server_->Requests(kServerLogin);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["query"]["sip"], "10.9.9.9");
    EXPECT_EQ(n.userdata.uid, "s35");
}

TEST_F(LoginTest, StandinServerLoginStates) {
    const std::string name = NewName("state");
    LogIn(name, "s1");
    struct Case {
        std::string control;
        std::string server;
        int errorcode;
    };
    // The ban names s2 alone, whereas busy names no server. The same s3 then succeeds after
    // state=ok, which shows that the refusal left nothing behind in the client.
    const Case cases[] = {
        {"state=ban&server=s2", "s2", ErrorCode::Ban},
        {"state=busy", "s3", ErrorCode::Busy},
        {"state=ok", "s3", 0},
    };
    for (const Case& c : cases) {
        server_->Control("account", "mname=" + name + "&" + c.control);
        Answer out;
        n.Login_Server(c.server, Into(out));
        Await(out);
        EXPECT_EQ(out.ok, c.errorcode == 0) << c.control;
        EXPECT_EQ(out.ErrorCode(), c.errorcode) << c.control;
    }
    // A server the stand-in does not run: the list lacks it, the request goes out and fails.
    Answer unknown;
    n.Login_Server("s9", Into(unknown));
    Await(unknown);
    EXPECT_EQ(unknown.ErrorCode(), ErrorCode::NotExist);
    // A failed switch keeps the last server that accepted the login, here s3 from the third case.
    EXPECT_EQ(ServerConfig::cur_serverurl, Config::serverUrlFor("s3"));
}

// A device clock days away from the servers': the refusal of its request time is no answer of
// the endpoints, so the account login does not read "no such account" (after which the game
// registers the account anew) and the server login reports Unknown.
TEST_F(LoginTest, ARefusedRequestTimeIsNoAnswerOfTheEndpoint) {
    const std::string name = NewName("skew");
    LogIn(name, "s1");
    // Three days, 259200 seconds, ahead of the device clock that the client's request times are
    // built from.
    server_->SetClock(Network::GetCurTime() + 3 * 86400);
    Answer login;
    n.Login(name, name, Into(login));
    Await(login);
    EXPECT_FALSE(login.ok);
    EXPECT_EQ(login.ErrorCode(), ErrorCode::Fail);
    Answer serverLogin;
    n.Login_Server("s2", Into(serverLogin));
    Await(serverLogin);
    EXPECT_FALSE(serverLogin.ok);
    EXPECT_EQ(serverLogin.ErrorCode(), ErrorCode::Unknown);
    server_->SetClock(0);
}

TEST_F(LoginTest, ServerCodeFromTheAccountLoginIsCheckedToo) {
    // The account login stores the scode as it came and succeeds; the check happens only when the
    // code is about to be used.
    server_->Reply(kLogin, R"({"code":1,"t":"t","sid":"1","scode":"s2.evil","country":"c","continent":"c"})");
    Answer login;
    n.Login("ann", "pw", Into(login));
    Await(login);
    ASSERT_TRUE(login.ok);
    UseList(R"([{"code":"s2","ip":"10.0.0.2","id":"2"}])");
    Answer out;
    // An empty code makes Login_Server fall back on userdata.scode, here "s2.evil". The list does
    // hold s2, so the refusal is due to the code itself and not to a missing entry.
    n.Login_Server("", Into(out));
    Await(out);
    EXPECT_EQ(out.ErrorCode(), ErrorCode::Fail);
    EXPECT_TRUE(server_->Requests(kServerLogin).empty());
}

}  // namespace
}  // namespace VerumoFW
