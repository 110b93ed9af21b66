// Cloud save and load of the player record against the stand-in's store.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/BinaryFormatter.h"
#include "net/CloudBlob.h"
#include "net/Network.h"
#include "net/ServerConfig.h"
#include "net/protocol/ErrorCode.h"
#include "net/protocol/Protocol.h"
#include "shell/PlayerData.h"
#include "tests/net/support/SessionFixture.h"

namespace VerumoFW {
namespace {

using nettest::Answer;

// The path with its act names the request; the tests use it to look up what was sent and to script
// replies or faults.
const std::string kSave = "/data.html?act=save4";
const std::string kLoad = "/data.html?act=load3";

// What a load's callback delivered. The reply is empty when the server has no save yet, and calls
// is counted so that a second callback shows up.
struct Loaded {
    int calls = 0;
    bool ok = false;
    Network::Reply reply;
    std::optional<PlayerData> record;
};

class CloudSaveTest : public nettest::SessionFixture {
protected:
    // The one shared Network: its userdata holds the secret, save password and save version that
    // the tests read and overwrite.
    Network& n = Network::instance();

    // A record whose blob holds every byte of the Base64 alphabet's end, "+" and "/".
    static PlayerData Record(int coins) {
        PlayerData record;
        record.CoinsNum = coins;
        record.PassHighestLevel = 12;
        record.NickName = "Ünïcødé 名前 🎮 " + std::string(5000, 'z');
        record.brainPower = std::nan("0x7777");
        // Steps of 37 through 90 characters starting at '!'; since 37 and 90 share no factor, all
        // 90 turn up within the 400. For coins 1 the text starts with '"' (33 + 1) and 'G' (33 +
        // 38). Such mixed text keeps the packed blob varied, unlike the run of 'z' above.
        for (int i = 0; i < 400; ++i) {
            record.UserName.push_back(static_cast<char>('!' + (i * 37 + coins) % 90));
        }
        return record;
    }
    // The records hold a NaN, which is unequal to itself, so the serialized bytes are compared.
    static bool SameBits(const PlayerData& a, const PlayerData& b) {
        return engine::BinaryFormatter::Serialize(a) == engine::BinaryFormatter::Serialize(b);
    }

    // Sends one save and returns once it is answered; extra fields travel with the request.
    Answer Save(const PlayerData& record, const std::optional<Network::Fields>& extra = std::nullopt) {
        Answer out;
        n.SaveData(record, Into(out), extra);
        Await(out);
        return out;
    }
    Loaded Load() {
        Loaded out;
        // The callback writes into a local, so it has to run before this method returns; the wait
        // below sees to that.
        n.LoadData<PlayerData>([&out](bool ok, const Network::Reply& reply, const std::optional<PlayerData>& r) {
            ++out.calls;
            out.ok = ok;
            out.reply = reply;
            out.record = r;
        });
        EXPECT_TRUE(RunUntil([&] { return out.calls > 0; }, 0.1));
        // Five more frames give a mistaken second callback time to arrive before the count is
        // checked.
        RunFrames(5, 0.1);
        EXPECT_EQ(out.calls, 1);
        return out;
    }
    // Pretends a server login on s2 without asking the stand-in.
    void FakeServerLogin() {
        ServerConfig::cur_serverurl = "http://s2.qov.verumo.example/";
        n.userdata.username = "ann";
        n.userdata.secret = "sec";
    }
};

TEST_F(CloudSaveTest, BeforeServerLoginNothingIsSentAndEmptyComesLater) {
    n.userdata.savever = 4;
    Answer saved;
    n.SaveData(Record(1), Into(saved));
    Loaded loaded;
    n.LoadData<PlayerData>([&](bool ok, const Network::Reply& reply, const std::optional<PlayerData>&) {
        ++loaded.calls;
        loaded.ok = ok;
        loaded.reply = reply;
    });
    // Neither callback may run inside the call itself, even though the answer is already settled.
    EXPECT_EQ(saved.calls + loaded.calls, 0);
    Await(saved);
    EXPECT_EQ(saved.ErrorCode(), ErrorCode::Empty);
    // The wait was for the save alone; the load, asked for right after it, must have been answered
    // by then as well.
    EXPECT_EQ(loaded.calls, 1);
    EXPECT_EQ((*loaded.reply)["errorcode"], ErrorCode::Empty);
    // A save that is not sent uses up no version.
    EXPECT_EQ(n.userdata.savever, 4);
    EXPECT_TRUE(server_->Requests().empty());
}

TEST_F(CloudSaveTest, BlobTravelsInTheBodyAndIsSigned) {
    const std::string name = NewName("blob");
    LogIn(name);
    // A load comes before the first save because it brings the save password that the save must
    // carry.
    ASSERT_TRUE(Load().ok);
    const PlayerData record = Record(3);
    ASSERT_TRUE(Save(record).ok);
    const Json sent = server_->Requests(kSave);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["signOk"], true);
    // The blob belongs in the body: the query carries the short fields, such as the version, but
    // not the record.
    EXPECT_FALSE(sent[0]["query"].contains("gamedata_data"));
    EXPECT_NE(sent[0]["body"].get<std::string>().find("gamedata_data="), std::string::npos);
    // The blob's own "+" and "/" survive the form encoding.
    const std::string blob = CloudBlob::PackRecord(record).value();
    // Checks the test's own data: without both characters in the blob, the round trip would say
    // nothing about the encoding. In form data a bare "+" would arrive as a space.
    EXPECT_NE(blob.find('+'), std::string::npos);
    EXPECT_NE(blob.find('/'), std::string::npos);
    const Loaded back = Load();
    ASSERT_TRUE(back.ok);
    ASSERT_TRUE(back.record.has_value());
    EXPECT_TRUE(SameBits(*back.record, record));
}

TEST_F(CloudSaveTest, VersionsCountUpFromTheLastLoad) {
    LogIn(NewName("ver"));
    const Loaded first = Load();
    ASSERT_TRUE(first.ok);
    EXPECT_FALSE(first.reply.has_value());  // no save yet
    // Even with no save stored, the load hands over the password for the first one.
    EXPECT_FALSE(n.userdata.savepwd.empty());
    // The new account starts at version 0, and each save sends one more than the last: 1, then 2.
    for (int i = 1; i <= 2; ++i) {
        ASSERT_TRUE(Save(Record(i)).ok);
    }
    const Json sent = server_->Requests(kSave);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["query"]["gamedata_savever"], "1");
    EXPECT_EQ(sent[1]["query"]["gamedata_savever"], "2");
    // A fresh session takes the server's version over and goes on from there.
    n.userdata.savever = 0;
    // The load replaces the 0 with the server's 2, so the next save sends 3. Without it the save
    // would go out as 1 and be refused as stale.
    ASSERT_TRUE(Load().ok);
    EXPECT_EQ(n.userdata.savever, 2);
    ASSERT_TRUE(Save(Record(3)).ok);
    EXPECT_EQ(server_->Requests(kSave)[2]["query"]["gamedata_savever"], "3");
}

// One scripted reply per case, with the result the caller must see. The version starts at 0 and
// goes up by one per save, so the two cases with a "ver" are sent as 3 and 4. The "5" and "1" they
// name match neither, and both remain refusals that pass the server's "ver" on to the caller.
TEST_F(CloudSaveTest, SaveReplies) {
    struct Case {
        std::string reply;
        bool ok;
        int errorcode;
        std::string ver;
    };
    const Case cases[] = {
        {R"({"code":1})", true, 0, ""},
        {R"({"code":-2})", false, ErrorCode::Resubmit, ""},
        {R"({"code":-2,"ver":"5"})", false, ErrorCode::Resubmit, "5"},
        {R"({"code":-2,"ver":"1"})", false, ErrorCode::Resubmit, "1"},
        {R"({"code":0})", false, ErrorCode::Fail, ""},
        {R"({"code":7})", false, ErrorCode::Fail, ""},
    };
    FakeServerLogin();
    for (const Case& c : cases) {
        server_->Reply(kSave, c.reply, "gamedata_data");
        const Answer out = Save(Record(1));
        EXPECT_EQ(out.ok, c.ok) << c.reply;
        EXPECT_EQ(out.ErrorCode(), c.errorcode) << c.reply;
        if (!c.ver.empty()) {
            EXPECT_EQ((*out.reply)["ver"], c.ver) << c.reply;
        }
    }
    // Raised before every send, failed or not.
    EXPECT_EQ(n.userdata.savever, 6);
    // An extra field that repeats a key of the save is refused before sending.
    const Answer repeated = Save(Record(1), Network::Fields{{"gamedata_pwd", "x"}});
    EXPECT_EQ(repeated.ErrorCode(), ErrorCode::Fail);
    EXPECT_EQ(n.userdata.savever, 6);
    // Six cases, six requests: the refused save neither reached the server nor raised the version.
    EXPECT_EQ(server_->Requests(kSave).size(), 6u);
    server_->Reply(kSave, R"({"code":1})", "gamedata_data");
    const Answer extra = Save(Record(1), Network::Fields{{"note", "hi"}});
    EXPECT_TRUE(extra.ok);
    // An extra field goes into the query, beside the version and not with the blob.
    EXPECT_EQ(server_->Requests(kSave).back()["query"]["note"], "hi");
}

TEST_F(CloudSaveTest, LoadReplies) {
    const std::string goodBlob = CloudBlob::PackRecord(Record(9)).value();
    // savepwd and savever are what userdata must hold afterwards; "old" and 3 mean that the reply
    // changed nothing. A reply of -1 gives the password but leaves the version alone. Without
    // gamedata_savever, a reply of 1 is refused even with a good blob, and nothing is taken over.
    // "AAAA" is valid Base64 but no gzip, while "***" is not even Base64; both count as damaged.
    struct Case {
        std::string reply;
        bool ok;
        int errorcode;
        bool record;
        std::string savepwd;
        int savever;
        bool damaged;  // marked as a save that cannot be read
    };
    // A damaged blob still takes the server's version and password: the next save replaces it.
    const Case cases[] = {
        {R"({"code":-1,"gamedata_pwd":"p"})", true, 0, false, "p", 3, false},
        {R"({"code":1,"gamedata_savever":8,"gamedata_pwd":"q","gamedata_data":")" + goodBlob + "\"}", true, 0, true,
         "q", 8, false},
        {R"({"code":-2})", false, ErrorCode::Resubmit, false, "old", 3, false},
        {R"({"code":5})", false, ErrorCode::Unknown, false, "old", 3, false},
        {R"({"code":1,"gamedata_savever":8,"gamedata_pwd":"q","gamedata_data":"AAAA"})", false, ErrorCode::Fail,
         false, "q", 8, true},
        {R"({"code":1,"gamedata_savever":8,"gamedata_pwd":"q","gamedata_data":"***"})", false, ErrorCode::Fail,
         false, "q", 8, true},
        {R"({"code":1,"gamedata_pwd":"q","gamedata_data":")" + goodBlob + "\"}", false, ErrorCode::Fail, false, "old",
         3, false},
        {R"({"code":-1})", false, ErrorCode::Fail, false, "old", 3, false},
    };
    FakeServerLogin();
    for (const Case& c : cases) {
        // Set anew for each case; otherwise "q" and 8 from an earlier case would pass for values
        // taken from this reply.
        n.userdata.savepwd = "old";
        n.userdata.savever = 3;
        server_->Reply(kLoad, c.reply);
        const Loaded out = Load();
        EXPECT_EQ(out.ok, c.ok) << c.reply.substr(0, 60);
        // A reply may be absent or carry no errorcode; both are read as 0.
        EXPECT_EQ(out.reply && out.reply->contains("errorcode") ? (*out.reply)["errorcode"].get<int>() : 0,
                  c.errorcode)
            << c.reply.substr(0, 60);
        EXPECT_EQ(out.record.has_value(), c.record) << c.reply.substr(0, 60);
        EXPECT_EQ(n.userdata.savepwd, c.savepwd) << c.reply.substr(0, 60);
        EXPECT_EQ(n.userdata.savever, c.savever) << c.reply.substr(0, 60);
        EXPECT_EQ(out.reply && out.reply->value(Network::kDamaged, false), c.damaged) << c.reply.substr(0, 60);
    }
}

// A save whose reply is lost is sent again with the same version; the server, holding the first
// copy, refuses the second as stale, naming that version: the save is stored.
TEST_F(CloudSaveTest, ASaveWhoseReplyWasLostIsReportedSaved) {
    LogIn(NewName("lost"));
    ASSERT_TRUE(Load().ok);
    // Twice in a row: the version counts on from the save the server holds.
    for (int round = 0; round < 2; ++round) {
        const std::size_t before = server_->Requests(kSave).size();
        server_->Fault(kSave, "truncate");  // stored, then half the reply and the connection closed
        // The version this save will carry: 1 in the first round, 2 in the second. It also serves
        // as the record's coins, so the load below can tell which save was stored.
        const int version = n.userdata.savever + 1;
        const Answer saved = Save(Record(version));
        EXPECT_TRUE(saved.ok) << saved.ErrorCode();
        const Json requests = server_->Requests(kSave);
        // One save by the caller makes two requests, the cut-off one and its repeat. Both count as
        // the same save, so the version goes up by one, not two.
        ASSERT_EQ(requests.size(), before + 2);
        EXPECT_EQ(requests.back()["query"]["gamedata_savever"], std::to_string(version));
        const Loaded back = Load();
        ASSERT_TRUE(back.record.has_value());
        EXPECT_EQ(back.record->CoinsNum, version);
    }
    // The same refusal to a first send is another writer's save of that version: refused.
    server_->Reply(kSave, R"({"code":-2,"ver":")" + std::to_string(n.userdata.savever + 1) + "\"}", "gamedata_data");
    // The scripted refusal names exactly the version this save sends, as in the rounds above. The
    // difference is that nothing was sent before it, so it must not be taken for success.
    const Answer other = Save(Record(9));
    EXPECT_FALSE(other.ok);
    EXPECT_EQ(other.ErrorCode(), ErrorCode::Resubmit);
}

TEST_F(CloudSaveTest, AnotherDevicesLoginRefusesTheFirstDevicesSaves) {
    const std::string name = NewName("dev");
    LogIn(name);
    ASSERT_TRUE(Load().ok);
    ASSERT_TRUE(Save(Record(1)).ok);
    // A copy of the first device's session, with the secret that was valid until the second login.
    const Network::UserData firstDevice = n.userdata;
    // The second device logs in on the same server: a new secret.
    Answer again;
    n.Login_Server("s2", Into(again));
    Await(again);
    ASSERT_TRUE(again.ok);
    // Puts the old secret back, so that the shared Network acts as the first device again.
    n.userdata = firstDevice;
    const Answer refused = Save(Record(2));
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.ErrorCode(), ErrorCode::Resubmit);
    // The server holds version 1 and this save was sent as 2, which is newer; the refusal
    // therefore comes from the outdated secret and not from the version.
    EXPECT_EQ((*refused.reply)["ver"], "1");
    const Loaded stale = Load();
    // Loading with the old secret is refused in the same way.
    EXPECT_EQ((*stale.reply)["errorcode"], ErrorCode::Resubmit);
}

TEST_F(CloudSaveTest, StandinRefusesStaleAndMalformedSavesAndKeepsTheStore) {
    const std::string name = NewName("stale");
    LogIn(name);
    ASSERT_TRUE(Load().ok);
    ASSERT_TRUE(Save(Record(1)).ok);
    // A stale version.
    n.userdata.savever = 0;
    // From 0 the save goes out as version 1, which the server already holds.
    EXPECT_EQ(Save(Record(2)).ErrorCode(), ErrorCode::Resubmit);
    // A wrong save password.
    n.userdata.savever = 5;
    // From 5 the save goes out as 6, well above the stored 1, so the wrong password is the one
    // thing left to refuse it.
    const std::string password = n.userdata.savepwd;
    n.userdata.savepwd = "wrong";
    EXPECT_EQ(Save(Record(3)).ErrorCode(), ErrorCode::Resubmit);
    n.userdata.savepwd = password;
    // The right password must be back before this load. It shows that both refused saves left the
    // first record in place, and it brings the version back from 6 to 1.
    const Loaded back = Load();
    ASSERT_TRUE(back.record.has_value());
    EXPECT_EQ(back.record->CoinsNum, 1);
    EXPECT_EQ(n.userdata.savever, 1);
}

TEST_F(CloudSaveTest, SaveOutlastsAStandinRestartOnItsRoot) {
    const std::string root = DataFile("standin-root");
    std::filesystem::create_directories(root + "/files");
    const PlayerData record = Record(77);
    const std::string name = NewName("restart");
    {
        nettest::StandinProcess first(nettest::StandinProcess::FixtureSettings(), root);
        ASSERT_TRUE(first.Running());
        engine::HttpClient::SetConnectTo({"::127.0.0.1:" + std::to_string(first.Port())});
        LogIn(name);
        ASSERT_TRUE(Load().ok);
        ASSERT_TRUE(Save(record).ok);
    }
    // The account's save sits in a file of the store.
    bool found = false;
    // The store's file names are not assumed: it is enough that one of the files mentions the
    // blob's field.
    for (const auto& entry : std::filesystem::directory_iterator(root + "/store")) {
        std::stringstream text;
        text << std::ifstream(entry.path()).rdbuf();
        found = found || text.str().find("gamedata_data") != std::string::npos;
    }
    EXPECT_TRUE(found);
    nettest::StandinProcess second(nettest::StandinProcess::FixtureSettings(), root);
    ASSERT_TRUE(second.Running());
    // The second process has a port of its own, so the redirection has to be renewed before the
    // login.
    engine::HttpClient::SetConnectTo({"::127.0.0.1:" + std::to_string(second.Port())});
    // Starts a fresh session on the client, so the record has to come from the store.
    ResetSession();
    LogIn(name);  // the account exists: its registration answers -2
    const Loaded back = Load();
    ASSERT_TRUE(back.record.has_value());
    EXPECT_TRUE(SameBits(*back.record, record));
}

}  // namespace
}  // namespace VerumoFW
