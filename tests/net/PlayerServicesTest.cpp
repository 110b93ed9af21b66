// The stand-in's boards, nicknames, mail, notices, events, gift codes, feedback, logs and orders,
// driven through the client; what they keep outlasts a restart of the stand-in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/http/HttpClient.h"
#include "net/Network.h"
#include "net/ServerConfig.h"
#include "net/protocol/ErrorCode.h"
#include "tests/net/support/SessionFixture.h"

namespace VerumoFW {
namespace {

using nettest::Answer;

class PlayerServicesTest : public nettest::SessionFixture {
protected:
    Network& n = Network::instance();

    // Acts as player `uid` of `country`/`continent` on server `code`, without the login steps.
    void Be(const std::string& uid, const std::string& code = "s2", const std::string& country = "DE",
            const std::string& continent = "EU") {
        ServerConfig::cur_serverurl = "http://" + code + ".qov.verumo.example/";
        n.userdata.uid = uid;
        n.userdata.username = "acct-" + uid;
        n.userdata.nickname = "nick-" + uid;
        n.userdata.scode = code;
        n.userdata.country = country;
        n.userdata.continent = continent;
    }
    template <class F>
    Answer Run(F&& call) {
        Answer out;
        call(Into(out));
        Await(out);
        return out;
    }
    void Restart() {
        ASSERT_TRUE(server_->Restart());
        engine::HttpClient::SetConnectTo({"::127.0.0.1:" + std::to_string(server_->Port())});
    }
    // The sids of a board reply's rows, in order.
    static std::vector<std::string> Sids(const Answer& a) {
        std::vector<std::string> sids;
        if (a.reply && a.reply->contains("list")) {
            for (const Json& row : (*a.reply)["list"]) {
                sids.push_back(row.value("sid", ""));
            }
        }
        return sids;
    }
    // A number no other test of this run uses (the suite's stand-in keeps its store).
    static int NewKind() {
        static int kind = 70000 + (::getpid() % 1000) * 10;
        return ++kind;
    }
};

TEST_F(PlayerServicesTest, BoardsRankPerServerKindPeriodAndScope) {
    const int kind = NewKind();
    const std::int64_t current = Network::GetCurTime() + 7 * 86400;
    const std::int64_t past = 1000;
    struct Player {
        std::string uid, country, continent;
        std::int64_t score;
    };
    const Player players[] = {{"p1", "DE", "EU", 50}, {"p2", "FR", "EU", 90}, {"p3", "CN", "AS", 70},
                              {"p4", "DE", "EU", 70}};
    for (const Player& p : players) {
        Be(p.uid, "s2", p.country, p.continent);
        ASSERT_TRUE(Run([&](auto cb) { n.UploadPM(kind, p.score, current, std::move(cb)); }).ok) << p.uid;
    }
    Be("p1");
    // A lower score later keeps the best; an old period has a board of its own.
    ASSERT_TRUE(Run([&](auto cb) { n.UploadPM(kind, 10, current, std::move(cb)); }).ok);
    ASSERT_TRUE(Run([&](auto cb) { n.UploadPM(kind, 5, past, std::move(cb)); }).ok);

    struct Query {
        std::string name, country, continent;
        int count, start;
        std::vector<std::string> sids;
    };
    const Query queries[] = {
        {"world", "", "", 100, 0, {"p2", "p3", "p4", "p1"}},  // p3 before p4: the earlier upload of 70
        {"country", "DE", "", 100, 0, {"p4", "p1"}},
        {"continent", "", "EU", 100, 0, {"p2", "p4", "p1"}},
        {"page", "", "", 2, 1, {"p3", "p4"}},
        {"nobody", "US", "", 100, 0, {}},
    };
    for (const Query& q : queries) {
        const Answer out = Run([&](auto cb) { n.GetPM(kind, q.country, q.continent, std::move(cb), true, q.count, q.start); });
        ASSERT_TRUE(out.ok) << q.name;
        EXPECT_EQ(Sids(out), q.sids) << q.name;
        EXPECT_EQ((*out.reply)["sum"], q.name == "page" ? 4u : q.sids.size()) << q.name;
    }
    const Answer world = Run([&](auto cb) { n.GetPM(kind, "", "", std::move(cb)); });
    EXPECT_EQ((*world.reply)["list"][0]["rank"], 1);
    EXPECT_EQ((*world.reply)["list"][3]["ceng"], 50);
    EXPECT_FALSE(world.reply->contains("sum"));

    const Answer history = Run([&](auto cb) { n.GetPMHist(kind, past, "", "", std::move(cb)); });
    EXPECT_EQ(Sids(history), std::vector<std::string>{"p1"});
    // Opponents near 75, the caller left out.
    Be("p4");
    const Answer match = Run([&](auto cb) { n.GetMatch(kind, 75, "", "", std::move(cb), 2); });
    EXPECT_EQ(Sids(match), (std::vector<std::string>{"p3", "p2"}));
    // Another server has boards of its own.
    Be("p1", "s3");
    EXPECT_TRUE(Sids(Run([&](auto cb) { n.GetPM(kind, "", "", std::move(cb)); })).empty());

    Restart();
    Be("p1");
    EXPECT_EQ(Sids(Run([&](auto cb) { n.GetPM(kind, "", "", std::move(cb)); })),
              (std::vector<std::string>{"p2", "p3", "p4", "p1"}));
}

TEST_F(PlayerServicesTest, ANicknameIsTakenOncePerServer) {
    const std::string name = NewName("Zed");
    struct Step {
        std::string uid, server, nickname;
        int errorcode;  // 0: set
    };
    const Step steps[] = {
        {"ann", "s2", name, 0},
        {"bob", "s2", name, ErrorCode::Exists},
        {"bob", "s3", name, 0},
        {"ann", "s2", name + "-2", 0},  // frees the old name
        {"bob", "s2", name, 0},
        {"ann", "s2", "", ErrorCode::NotExist},
    };
    for (const Step& s : steps) {
        Be(s.uid, s.server);
        const Answer out = Run([&](auto cb) { n.SetNickname(s.nickname, std::move(cb)); });
        EXPECT_EQ(out.ErrorCode(), s.errorcode) << s.uid << " " << s.server << " " << s.nickname;
        EXPECT_EQ(n.userdata.nickname, s.errorcode == 0 ? s.nickname : "nick-" + s.uid);
    }
}

TEST_F(PlayerServicesTest, MailNoticesAndEventsArePostedByTheOperators) {
    const std::string me = NewName("reader");
    server_->Control("mail", "userid=" + me + "&title=Hi&content=gift+inside");
    server_->Control("mail", "userid=someone-else&title=Not+yours&content=x");
    server_->Control("notice", "title=Maintenance&content=tonight");
    Be(me);
    const Answer mail = Run([&](auto cb) { n.GetMail(0, std::move(cb)); });
    ASSERT_TRUE(mail.ok);
    ASSERT_EQ((*mail.reply)["list"].size(), 1u);
    EXPECT_EQ((*mail.reply)["list"][0]["title"], "Hi");
    const std::int64_t seen = (*mail.reply)["list"][0]["id"];
    EXPECT_TRUE((*Run([&](auto cb) { n.GetMail(seen, std::move(cb)); }).reply)["list"].empty());
    const Answer notices = Run([&](auto cb) { n.GetNotice(0, std::move(cb)); });
    ASSERT_TRUE(notices.ok);
    EXPECT_EQ((*notices.reply)["list"].back()["title"], "Maintenance");

    const std::int64_t newest = (*notices.reply)["list"].back()["id"];
    const Answer none = Run([&](auto cb) { n.GetHuodong(1'000'000, std::move(cb)); });
    ASSERT_TRUE(none.ok);
    EXPECT_EQ(none.Code(), -1);
    EXPECT_EQ((*none.reply)["info"], "没有新的活动数据");
    server_->Control("event", "name=Spring&content=double+coins");
    const Answer events = Run([&](auto cb) { n.GetHuodong(0, std::move(cb)); });
    EXPECT_EQ(events.Code(), 1);
    EXPECT_EQ((*events.reply)["list"].back()["name"], "Spring");
    EXPECT_GE(newest, 1);
    // A post without its subject is refused.
    EXPECT_THROW(server_->Control("mail", "title=nobody"), std::exception);
}

TEST_F(PlayerServicesTest, AGiftCodeIsUsedOnceEvenAcrossARestart) {
    const std::string code = NewName("GIFT");
    server_->Control("giftcode", "code=" + code + "&reward=gold");
    Be("u1");
    const Answer first = Run([&](auto cb) { n.LibaoCard(code, std::move(cb)); });
    ASSERT_TRUE(first.ok) << first.ErrorCode();
    EXPECT_EQ((*first.reply)["reward"], "gold");
    EXPECT_EQ((*first.reply)["cid"], server_->Requests("/api/ddl_card.php?act=use3")[0]["query"]["cid"]);
    Restart();
    Be("u2");
    EXPECT_EQ(Run([&](auto cb) { n.LibaoCard(code, std::move(cb)); }).ErrorCode(), ErrorCode::Ban);
    EXPECT_EQ(Run([&](auto cb) { n.LibaoCard(code + "-unknown", std::move(cb)); }).ErrorCode(), ErrorCode::NotExist);
}

TEST_F(PlayerServicesTest, FeedbackLogsAndOrdersAreKept) {
    Be("u9");
    EXPECT_TRUE(Run([&](auto cb) { n.Feedback("ad", "the level 12 is too hard", "a@b.example", std::move(cb)); }).ok);
    EXPECT_EQ(Run([&](auto cb) { n.Feedback("ad", "", std::move(cb)); }).ErrorCode(), ErrorCode::Fail);
    EXPECT_TRUE(Run([&](auto cb) { n.UploadLog({{"level", 3, "win", "x"}}, std::move(cb)); }).ok);

    Network::Order order;
    order.order = NewName("order");
    EXPECT_TRUE(Run([&](auto cb) { n.NewPayOrder(order, std::move(cb)); }).ok);
    Restart();
    EXPECT_EQ(Run([&](auto cb) { n.NewPayOrder(order, std::move(cb)); }).ErrorCode(), ErrorCode::Resubmit);
    order.order = "with||bars";
    EXPECT_EQ(Run([&](auto cb) { n.NewPayOrder(order, std::move(cb)); }).ErrorCode(), ErrorCode::Unknown);
}

}  // namespace
}  // namespace VerumoFW
