#pragma once

#include <gtest/gtest.h>

#include <string>

#include "net/Network.h"
#include "net/ServerConfig.h"
#include "tests/net/support/NetworkFixture.h"

namespace nettest {

// One answer of a Network call: how often it came and what it said.
struct Answer {
    int calls = 0;
    bool ok = false;
    VerumoFW::Network::Reply reply;

    int ErrorCode() const { return reply ? reply->value("errorcode", 0) : 0; }
    int Code() const { return reply ? reply->value("code", 0) : 0; }
};

// NetworkFixture with a fresh session on the client (no login, no server chosen, clock and
// period ends at 0) and helpers for the login steps against the stand-in's game servers.
class SessionFixture : public NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        ResetSession();
    }
    void TearDown() override {
        ResetSession();
        NetworkFixture::TearDown();
    }

    static void ResetSession() {
        VerumoFW::Network& n = VerumoFW::Network::instance();
        n.userdata = {};
        n.token.clear();
        n.server_list = nullptr;
        n.cursertime = n.day_end = n.day_end_last = n.week_end = n.week_end_last = n.month_end = 0;
        VerumoFW::ServerConfig::cur_serverurl.clear();
    }

    static VerumoFW::Network::Callback Into(Answer& out) {
        return [&out](bool ok, const VerumoFW::Network::Reply& reply) {
            ++out.calls;
            out.ok = ok;
            out.reply = reply;
        };
    }
    // Runs until the call answered, then a few frames more, which must bring no second answer.
    void Await(Answer& out) {
        ASSERT_TRUE(RunUntil([&] { return out.calls > 0; }, 0.1));
        RunFrames(5, 0.1);
        EXPECT_EQ(out.calls, 1);
    }
    // A name no other test of this run uses.
    static std::string NewName(const std::string& tag) {
        static int counter = 0;
        return tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    }

    // Registers `name` (password = name) on the stand-in and logs it in on `server`.
    void LogIn(const std::string& name, const std::string& server = "s2") {
        VerumoFW::Network& n = VerumoFW::Network::instance();
        Answer reg, login, list, serverLogin;
        n.Register(name, name, Into(reg));
        Await(reg);
        ASSERT_TRUE(reg.ok);
        n.Login(name, name, Into(login));
        Await(login);
        ASSERT_TRUE(login.ok);
        ASSERT_EQ(login.Code(), 1);
        n.GetServerList(Into(list));
        Await(list);
        ASSERT_TRUE(list.ok);
        n.Login_Server(server, Into(serverLogin));
        Await(serverLogin);
        ASSERT_TRUE(serverLogin.ok) << serverLogin.ErrorCode();
    }
};

}  // namespace nettest
