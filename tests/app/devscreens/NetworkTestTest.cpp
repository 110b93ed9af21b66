// The network test screen against the stand-in: its template, what each button logs, the file
// download with pause and resume, and the image grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Files.h"
#include "engine/bundle/ZipWriter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiRegistry.h"
#include "net/ABManager.h"
#include "net/CloudBlob.h"
#include "net/Network.h"
#include "net/protocol/ErrorCode.h"
#include "net/protocol/Protocol.h"
#include "app/devscreens/NetScreens.h"
#include "app/devscreens/NetworkRecord.h"
#include "app/devscreens/NetworkTest.h"
#include "tests/net/support/SessionFixture.h"

namespace VerumoFW {
namespace {

using nettest::Answer;

const std::string kLogin = "/user.html?act=login";
const std::string kSave = "/data.html?act=save4";

// Builds the real template and takes the live NetworkTest component from it. The tests then work
// by log position: they note log_.size() as a mark, press a button, run frames, and read what was
// logged from the mark on through the helpers below. The mark has to be taken before the press,
// because a handler may log inside it.
class NetworkTestTest : public nettest::SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so without this
        // check the code below would go on with a half-built session.
        if (HasFatalFailure()) {
            return;
        }
        engine::RegisterUiComponents();
        RegisterNetScreens();
        const std::string file = std::string(TEST_ASSETS_DIR) + "/Prefabs/Dev/NetworkTest.json";
        const auto text = engine::Files::ReadAll(file);
        ASSERT_TRUE(text.ok()) << file;
        auto tpl = engine::Template::Parse(text.value(), file);
        ASSERT_TRUE(tpl) << tpl.error();
        root_ = engine::Object::Instantiate(*tpl);
        ASSERT_NE(root_, nullptr);
        screen = root_->GetComponent<NetworkTest>();
        ASSERT_NE(screen, nullptr);
        RunFrames(1);  // Start
    }

    // Invokes the button's click event directly, with no pointer input. The handler runs within
    // the call: the pause test reads the new label right after it, with no frame between. A
    // missing button fails the test but returns from Press alone, so the caller runs on.
    static void Press(const engine::Ref<engine::Button>& button) {
        ASSERT_NE(button.get(), nullptr);
        button.get()->onClick().Invoke();
    }
    static void Type(const engine::Ref<engine::InputField>& field, const std::string& text) {
        ASSERT_NE(field.get(), nullptr);
        field.get()->SetText(text);
    }
    // The lines logged from `from` on, at the information level.
    std::vector<std::string> LinesSince(std::size_t from) const {
        std::vector<std::string> out;
        for (std::size_t i = from; i < log_.size(); ++i) {
            // Warnings and errors are left out, so tests that compare the exact lines are not
            // upset by them; errors are counted separately through Errors().
            if (log_[i].type == engine::LogType::Log) {
                out.push_back(log_[i].text);
            }
        }
        return out;
    }
    // Compares whole lines, so a line with a varying tail has to be given in full; Among takes a
    // prefix instead.
    bool Logged(std::size_t from, const std::string& line) const {
        for (const std::string& l : LinesSince(from)) {
            if (l == line) {
                return true;
            }
        }
        return false;
    }
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string out;
        for (const std::string& l : lines) {
            out += l + "\n";
        }
        return out;
    }
    // Whether a reply's JSON text holding `key` was logged from `from` on.
    bool ReplyLogged(std::size_t from, const std::string& key) const {
        for (const std::string& l : LinesSince(from)) {
            // The empty check must come first, as front() on an empty string is undefined. The key
            // is searched as plain text, so its quotes and the missing space after the colon
            // matter, as in "code":1.
            if (!l.empty() && l.front() == '{' && l.find(key) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // The lines among `wanted` that were logged from `from` on, in the order logged.
    std::vector<std::string> Among(std::size_t from, const std::vector<std::string>& wanted) const {
        std::vector<std::string> out;
        for (const std::string& l : LinesSince(from)) {
            for (const std::string& w : wanted) {
                // An entry ending in '*' stands for a prefix, and rfind with position 0 tests the
                // start of the line only. The entry itself is collected, not the line, so "创角成功:
                // *" comes back the same whatever nickname follows. Entries must not be empty
                // because of back(). A line logged twice is returned twice, which is how tests
                // notice repeats.
                if (l == w || (w.back() == '*' && l.rfind(w.substr(0, w.size() - 1), 0) == 0)) {
                    out.push_back(w);
                }
            }
        }
        return out;
    }
    // What the screen logged from `from` on, one entry per answer, sorted (answers of one press
    // may arrive in any order): a title line (or the data folder) with the reply after it as
    // "title {code=N}", a
    // reply alone as "{code=N}" ("{errorcode=N}" for an error object), a message alone as itself.
    std::vector<std::string> Entries(std::size_t from) const {
        // Built anew on each call because the data folder, logged ahead of a reply by the sheet
        // and level data buttons, is known only at run time.
        const std::vector<std::string> titles = {
            "查询国家排行榜", "查询七大州排行榜", "查询全球排行榜", "查询分组赛排行榜", "获取邮件内容",
            "获取公告内容",   "请先获取服务器时间", "请先获取服务器列表", "当前区服没有档案", data_.string()};
        std::vector<std::string> out;
        // True while the last entry is a title still waiting for its reply. "获取邮件内容" followed by a
        // reply with code 1 becomes the one entry "获取邮件内容 {code=1}". Lines that are neither title
        // nor reply are skipped and leave the flag as it is.
        bool titled = false;
        for (const std::string& l : LinesSince(from)) {
            if (!l.empty() && l.front() == '{') {
                // The last argument turns exceptions off: text that is not valid JSON gives a
                // discarded value that contains no key, so it is shown as "{}" instead of ending
                // the test.
                const Json reply = Json::parse(l, nullptr, false);
                std::string shown = "{}";
                if (reply.contains("code")) {
                    shown = "{code=" + reply["code"].dump() + "}";
                } else if (reply.contains("errorcode")) {
                    shown = "{errorcode=" + reply["errorcode"].dump() + "}";
                }
                if (titled) {
                    out.back() += " " + shown;
                } else {
                    out.push_back(shown);
                }
                // Cleared after each reply, so a second reply in a row becomes an entry of its own
                // instead of being added to the same title.
                titled = false;
            } else if (std::find(titles.begin(), titles.end(), l) != titles.end()) {
                out.push_back(l);
                titled = true;
            }
        }
        // The order is by bytes, which for UTF-8 follows the code points. Expected lists must be
        // written in that order: 七, 全, 分, 国 for the four boards.
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string PauseLabel() const {
        auto* text = screen->pauseBtn.get()->GetComponentInChildren<engine::Text>();
        // The placeholder makes a button without a text fail the comparison with a readable value
        // instead of dereferencing null.
        return text != nullptr ? text->text() : "<none>";
    }

    engine::GameObject* root_ = nullptr;
    NetworkTest* screen = nullptr;
};

TEST_F(NetworkTestTest, TemplateSetsEveryControlAndTheStartState) {
    for (const engine::Ref<engine::Button>* b :
         {&screen->startBtn, &screen->pauseBtn, &screen->loginBtn, &screen->regBtn, &screen->serlistBtn,
          &screen->btnlogser, &screen->btnNickname, &screen->btnGetTime, &screen->btnuploadpm, &screen->btngetpm,
          &screen->btnappstore, &screen->btncheckversion, &screen->btnGetMail, &screen->btnLibaoCard,
          &screen->btngetexcel, &screen->btngethuodong, &screen->btndownloadab, &screen->btngetlevel}) {
        EXPECT_NE(b->get(), nullptr);
    }
    for (const engine::Ref<engine::InputField>* f :
         {&screen->userField, &screen->pwdField, &screen->inNickname, &screen->inLibaoCard}) {
        EXPECT_NE(f->get(), nullptr);
    }
    ASSERT_NE(screen->ProgressBar.get(), nullptr);
    ASSERT_NE(screen->SliderValue.get(), nullptr);
    EXPECT_FLOAT_EQ(screen->ProgressBar.get()->value(), 0.0f);
    // This is the template's own text. PercentText would give "0%" for the same value, so the
    // label has not been rewritten at this point.
    EXPECT_EQ(screen->SliderValue.get()->text(), "0.0%");
    EXPECT_EQ(screen->imgList.size(), 8u);
    EXPECT_EQ(screen->imgIndex, 0);
    EXPECT_EQ(screen->net, &Network::instance());
    // The label names what the next press will do, so a screen with nothing paused offers the
    // pause.
    EXPECT_EQ(PauseLabel(), "暂停下载");
    EXPECT_NE(screen->Url.find("testfiles/sample.mp4"), std::string::npos);
}

TEST_F(NetworkTestTest, PercentTextIsTheWholeNumberFloor) {
    // Rounding down keeps "100%" for a finished download: 0.999 gives 99.9 and shows "99%". The
    // download tests rely on this when they wait for "100%". NaN, the result of dividing zero by
    // zero, has to show as "0%".
    const std::pair<double, const char*> cases[] = {
        {0.0, "0%"}, {0.5, "50%"}, {0.999, "99%"}, {1.0, "100%"}, {0.0049, "0%"}, {std::nan(""), "0%"}};
    for (const auto& [fraction, text] : cases) {
        EXPECT_EQ(NetworkTest::PercentText(fraction), text) << fraction;
    }
}

// Each login answer and what the screen logs for it.
TEST_F(NetworkTestTest, LoginButtonLogsByReplyCode) {
    const std::string known = NewName("nt");
    Answer reg;
    // Registered past the screen, so that the name already has an account when the first case logs
    // in with it.
    Network::instance().Register(known, "pw", Into(reg));
    Await(reg);
    ASSERT_TRUE(reg.ok);

    struct Case {
        const char* what;
        std::string name, pwd, scripted;  // scripted: the stand-in's next login reply
        std::vector<std::string> lines;
    };
    // All the possible outcomes are watched, not just the expected ones, so a wrong extra message
    // also fails a case.
    const std::vector<std::string> all = {"登陆成功", "登陆失败", "注册并登陆成功", "密码不正确", "网络失败"};
    const Case cases[] = {
        {"known account", known, "pw", "", {"登陆成功"}},
        {"new account: registered", NewName("nt"), "pw", "", {"登陆失败", "注册并登陆成功"}},
        {"no account, name taken meanwhile", known, "pw", R"({"code":-1})", {"登陆失败", "密码不正确"}},
        // A reply with the session keys but another code is no success.
        {"other code", known, "pw", R"({"code":0,"t":"tok","sid":"8","scode":"s1","country":"DE","continent":"EU"})",
         {}},
    };
    for (const Case& c : cases) {
        ResetSession();
        if (!c.scripted.empty()) {
            // The account really exists, so after a scripted -1 the screen tries to register the
            // name and finds it taken. That is how "密码不正确" comes after "登陆失败".
            server_->Reply(kLogin, c.scripted);
        }
        Type(screen->userField, c.name);
        Type(screen->pwdField, c.pwd);
        const std::size_t mark = log_.size();
        Press(screen->loginBtn);
        const std::size_t wanted = c.lines.size();
        // The result is not asserted; a time-out shows up in the comparison below, with the case's
        // name. For the case that expects no lines, wanted is 0 and the first half holds at once,
        // so only the request half can make it wait.
        RunUntil([&] { return Among(mark, all).size() >= wanted && !server_->Requests(kLogin).empty(); });
        // Extra frames give a surplus message time to arrive, so the comparison can catch it.
        RunFrames(10);
        EXPECT_EQ(Among(mark, all), c.lines) << c.what;
    }
}

TEST_F(NetworkTestTest, LoginWithoutNetworkLogsTheFailure) {
    server_->Fault(kLogin, "status500", -1);
    Type(screen->userField, "nobody");
    Type(screen->pwdField, "pw");
    const std::size_t mark = log_.size();
    Press(screen->loginBtn);
        // Every failed attempt waits the time-out (1 s of game time): frames of a second each.
    ASSERT_TRUE(RunUntil([&] { return Logged(mark, "网络失败"); }, 1.0));
    // "登陆失败" is watched too: a server that cannot be reached must not be taken for a missing
    // account, which would lead on to a registration.
    EXPECT_EQ(Among(mark, {"登陆成功", "登陆失败", "网络失败"}), (std::vector<std::string>{"网络失败"}));
}

TEST_F(NetworkTestTest, ServerLoginBeforeTheListLogsOnlyTheHint) {
    const std::size_t mark = log_.size();
    Press(screen->btnlogser);
    RunFrames(10);
    // Compares all information lines, so any message besides the hint fails the test.
    EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{"请先获取服务器列表"}));
    EXPECT_TRUE(server_->Requests("/server.html?act=login").empty());
}

// The list, the server login and the time each log their reply.
TEST_F(NetworkTestTest, SessionButtonsLogTheirReplies) {
    const std::string name = NewName("nt");
    Answer reg, login;
    Network& net = Network::instance();
    net.Register(name, name, Into(reg));
    Await(reg);
    net.Login(name, name, Into(login));
    Await(login);
    ASSERT_EQ(login.Code(), 1);

    struct Row {
        engine::Ref<engine::Button> NetworkTest::*button;
        const char* key;  // a key of the logged reply
    };
    // The order matters: the server login needs the list, and without it the button logs just a
    // hint. Each reply is therefore awaited before the next press.
    const Row rows[] = {{&NetworkTest::serlistBtn, "\"list\""},
                        {&NetworkTest::btnlogser, "\"code\":1"},
                        {&NetworkTest::btnGetTime, "\"systime\""}};
    for (const Row& row : rows) {
        const std::size_t mark = log_.size();
        Press(screen->*row.button);
        EXPECT_TRUE(RunUntil([&] { return ReplyLogged(mark, row.key); })) << row.key;
    }
    EXPECT_FALSE(net.server_list.is_null());
    EXPECT_GT(net.week_end, 0);
    // The logged replies keep the session's secrets masked.
    ASSERT_FALSE(net.userdata.secret.empty());
    // Goes through the whole log at every level, including the lines from the registration and
    // login made before the first press.
    for (const nettest::LoggedLine& line : log_) {
        EXPECT_EQ(line.text.find(net.userdata.secret), std::string::npos) << line.text;
    }
    EXPECT_TRUE(ReplyLogged(0, "\"secret\":\"***\""));
}

// A first press saves the client's record (with no secret in it) and names the player; the next
// press finds the save and only logs it, leaving the client as it was.
TEST_F(NetworkTestTest, NicknameButtonSavesOnceThenFindsTheSave) {
    const std::string name = NewName("nt");
    LogIn(name);
    Network& net = Network::instance();
    // Distinct marker values, so that finding one in the saved record or in the log points to the
    // field it came from.
    net.token = "token-secret-1";
    net.userdata.pwd = "pwd-secret-2";
    // An empty value has to be replaced, since searching for an empty string succeeds at position
    // 0 of any text and the checks below would fail for no reason.
    net.userdata.secret = net.userdata.secret.empty() ? "session-secret-3" : net.userdata.secret;
    net.userdata.savepwd = net.userdata.savepwd.empty() ? "save-secret-4" : net.userdata.savepwd;
    net.storeid = "com.example.saved";

    const std::string nickname = NewName("Nick");
    Type(screen->inNickname, nickname);
    std::size_t mark = log_.size();
    Press(screen->btnNickname);
    // The naming message is the last of the three steps, so once it is there the whole sequence
    // can be compared.
    ASSERT_TRUE(RunUntil([&] { return !Among(mark, {"创角成功: *"}).empty(); }));
    EXPECT_EQ(Among(mark, {"当前区服没有档案", "存档成功:*", "创角成功: *"}),
              (std::vector<std::string>{"当前区服没有档案", "存档成功:*", "创角成功: *"}));
    EXPECT_EQ(net.userdata.nickname, nickname);

    const Json saves = server_->Requests(kSave);
    ASSERT_EQ(saves.size(), 1u);
    const std::string body = saves[0]["body"].get<std::string>();
    const std::string field = "gamedata_data=";
    ASSERT_EQ(body.rfind(field, 0), 0u) << body;
    // Cuts the value out before decoding, because the decoded bytes may contain '&' themselves.
    // The field name takes 14 characters, so with the first '&' at 19 the value is the 5
    // characters from 14 to 18. Without any '&' the length is far too large and substr stops at
    // the end of the body.
    const std::string blob = Protocol::UrlDecodeBytes(body.substr(field.size(), body.find('&') - field.size()));
    ASSERT_FALSE(blob.empty());
    const auto entry = CloudBlob::Unpack(blob);
    ASSERT_TRUE(entry.ok()) << entry.error();
    for (const std::string& secret :
         {net.token, net.userdata.pwd, net.userdata.secret, net.userdata.savepwd}) {
        // Searches the unpacked text rather than the parsed fields, so a secret stored under any
        // name would be found.
        EXPECT_EQ(entry.value().find(secret), std::string::npos) << secret;
    }
    const auto record = CloudBlob::UnpackRecord<NetworkRecord>(blob);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->userdata.username, name);
    EXPECT_EQ(record->storeid, "com.example.saved");

    // Changed after the save, so the two differ. If the second press loaded the save into the
    // client, this would turn back into "com.example.saved".
    net.storeid = "com.example.kept";
    mark = log_.size();
    Press(screen->btnNickname);
    ASSERT_TRUE(RunUntil([&] { return ReplyLogged(mark, "\"code\":1"); }));
    // Leaves time for an unwanted second save or naming to show before its absence is checked.
    RunFrames(10);
    EXPECT_TRUE(Among(mark, {"当前区服没有档案", "存档成功:*", "创角成功: *"}).empty());
    EXPECT_TRUE(ReplyLogged(mark, "\"gamedata_pwd\":\"***\""));
    for (const std::string& line : LinesSince(0)) {
        EXPECT_EQ(line.find(net.userdata.savepwd), std::string::npos) << line;
        EXPECT_EQ(line.find(net.token), std::string::npos) << line;
    }
    EXPECT_EQ(net.storeid, "com.example.kept");
    EXPECT_EQ(net.token, "token-secret-1");
}

TEST_F(NetworkTestTest, NicknameButtonBeforeServerLoginLogsTheError) {
    const std::size_t mark = log_.size();
    Press(screen->btnNickname);
    EXPECT_TRUE(RunUntil([&] { return ReplyLogged(mark, "\"errorcode\""); }));
    // An error reply is not the same as a missing save: taking it for one would start a save with
    // no server login behind it.
    EXPECT_TRUE(Among(mark, {"当前区服没有档案", "存档成功:*"}).empty());
}

// The server buttons on a logged-in session: what each press logs.
TEST_F(NetworkTestTest, ServerButtonsLogTheirTitlesAndReplies) {
    LogIn(NewName("nt"));
    Network& net = Network::instance();
    struct Row {
        const char* what;
        engine::Ref<engine::Button> NetworkTest::*button;
        bool withServerTime;
        std::vector<std::string> entries;  // sorted
    };
    // The rows run in order on one session. The first clears the server time, and the next one
    // fetches it again for the rest.
    const Row rows[] = {
        {"uploads without a server time", &NetworkTest::btnuploadpm, false,
         {"请先获取服务器时间", "请先获取服务器时间"}},
        {"uploads", &NetworkTest::btnuploadpm, true, {"{code=1}", "{code=1}"}},
        {"boards", &NetworkTest::btngetpm, true,
         {"查询七大州排行榜 {code=1}", "查询全球排行榜 {code=1}", "查询分组赛排行榜 {code=1}", "查询国家排行榜 {code=1}"}},
        {"mail and notices", &NetworkTest::btnGetMail, true, {"获取公告内容 {code=1}", "获取邮件内容 {code=1}"}},
        {"events (none yet)", &NetworkTest::btngethuodong, true, {"{code=-1}"}},
        {"unknown gift code", &NetworkTest::btnLibaoCard, true, {"{errorcode=" + std::to_string(ErrorCode::NotExist) + "}"}},
        {"sheet", &NetworkTest::btngetexcel, true, {data_.string() + " {code=1}"}},
        {"level data", &NetworkTest::btngetlevel, true, {data_.string() + " {code=1}"}},
        {"update check", &NetworkTest::btncheckversion, true, {}},
    };
    for (const Row& row : rows) {
        // Fetched before the mark is taken, so nothing logged for it counts towards the row.
        if (row.withServerTime && net.week_end == 0) {
            Answer time;
            net.GetServerTime(Into(time));
            Await(time);
            ASSERT_GT(net.week_end, 0);
        } else if (!row.withServerTime) {
            // Zero stands for no server time yet; both uploads must then give the hint instead of
            // sending.
            net.week_end = 0;
        }
        Type(screen->inLibaoCard, "NO-SUCH-CODE");
        const std::size_t mark = log_.size();
        const std::size_t requests = server_->Requests().size();
        Press(screen->*row.button);
        // Until the whole row is there: a title is logged at once, its reply whenever it comes.
        RunUntil([&] { return Entries(mark) == row.entries; });
        RunFrames(10);
        EXPECT_EQ(Entries(mark), row.entries) << row.what << ":\n" << Joined(LinesSince(mark));
        if (!row.withServerTime) {
            EXPECT_EQ(server_->Requests().size(), requests) << row.what;
        }
    }
}

// Left as the template leaves it, the download fetches the stand-in's own sample file.
TEST_F(NetworkTestTest, DefaultAddressDownloadsTheStandinsSampleFile) {
    Press(screen->startBtn);
    ASSERT_TRUE(RunUntil([&] { return screen->SliderValue.get()->text() == "100%"; }));
    const auto served = engine::Files::ReadAll(server_->Root() + "/files/testfiles/sample.mp4");
    ASSERT_TRUE(served.ok());
    // 1,048,576 bytes. Fixing the size also rules out an empty served file, which would equal the
    // empty string that stands for a missing download below.
    EXPECT_EQ(served.value().size(), 1u << 20);
    EXPECT_EQ(engine::Files::ReadAll(DataFile("sample.mp4")).value_or(""), served.value());
}

TEST_F(NetworkTestTest, UpdateReportsMoveTheBarAndLogEachStep) {
    struct Case {
        Network::DownloadData report;
        float bar;
        const char* percent;
        const char* line;
    };
    // The rows share one screen and depend on their order. 50 of 100 gives 0.5, and 1 of 3 gives
    // 0.333, shown as "33%". The two finishing reports log their line but leave bar and label at
    // the values of the second row.
    const Case cases[] = {
        {{1, 2, "b.ab", 50, 100}, 0.5f, "50%", "下载中: b.ab  50/100"},
        {{1, 2, "b.ab", 1, 3}, 1.0f / 3.0f, "33%", "下载中: b.ab  1/3"},
        {{1, 2, "b.ab", 100, 100}, 1.0f / 3.0f, "33%", "b.ab 下载完毕"},  // the bar stays
        {{2, 2, "", 0, 0}, 1.0f / 3.0f, "33%", "全部下载完毕"},
    };
    for (const Case& c : cases) {
        const std::size_t mark = log_.size();
        screen->OnUpdateProgress(c.report);
        EXPECT_NEAR(screen->ProgressBar.get()->value(), c.bar, 1e-6f) << c.line;
        EXPECT_EQ(screen->SliderValue.get()->text(), c.percent) << c.line;
        EXPECT_EQ(LinesSince(mark), (std::vector<std::string>{c.line}));
    }
}

// The update download fetches the bundle the stand-in lists under "updatetest".
TEST_F(NetworkTestTest, DownloadBundleButtonFetchesTheListedBundle) {
    const std::size_t mark = log_.size();
    Press(screen->btndownloadab);
    ASSERT_TRUE(RunUntil([&] { return Logged(mark, "全部下载完毕"); }));
    EXPECT_EQ(Among(mark, {"sorrelgate.ab 下载完毕", "全部下载完毕"}),
              (std::vector<std::string>{"sorrelgate.ab 下载完毕", "全部下载完毕"}));
    EXPECT_FALSE(engine::Files::ReadAll(DataFile("sorrelgate.ab")).value_or("").empty());
    // No partial file may be left beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(DataFile("sorrelgate.ab.temp")));
    // The bundle's four pictures fill the first four images.
    EXPECT_EQ(screen->imgIndex, 4);
    for (int i = 0; i < 4; ++i) {
        // The white sprite is what an image without a picture shows, so a different one means that
        // a picture was set.
        EXPECT_NE(screen->imgList[i].get()->sprite(), engine::Image::WhiteSprite()) << i;
    }
    // ABManager is reached through static calls and not through the screen, so the test clears it
    // itself before another test loads a bundle.
    ABManager::Reset();
}

// A second press while the bundle is still coming does not write it a second time: the bundle
// is whole and reported done once.
TEST_F(NetworkTestTest, DownloadBundleButtonPressedTwiceFetchesTheBundleOnce) {
    const std::string served = "/uploadfiles/com.pipepuzzle.game/sorrelgate.ab";
    const auto bundle = engine::Files::ReadAll(server_->Root() + "/files" + served);
    ASSERT_TRUE(bundle.ok());
    server_->Fault(served, "none");  // the HEAD
    // Faults are used up one per request. The harmless one above goes to the HEAD, so that this
    // one slows the download itself and the second press falls in the middle of it.
    server_->Fault(served, "slow", 1, 20);
    const std::size_t mark = log_.size();
    Press(screen->btndownloadab);
    RunFrames(4);  // 0.2 s
    Press(screen->btndownloadab);
    ASSERT_TRUE(RunUntil([&] { return Logged(mark, "全部下载完毕"); }));
    // One more second of frames, in which a second download would report itself or rewrite the
    // file.
    RunFrames(20);
    EXPECT_EQ(engine::Files::ReadAll(DataFile("sorrelgate.ab")).value_or(""), bundle.value());
    EXPECT_EQ(Among(mark, {"sorrelgate.ab 下载完毕", "全部下载完毕"}),
              (std::vector<std::string>{"sorrelgate.ab 下载完毕", "全部下载完毕"}));
    ABManager::Reset();
}

class NetworkTestDownload : public NetworkTestTest {
protected:
    void SetUp() override {
        NetworkTestTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        // 49,152 bytes, enough for the pause test to stop after the first 4,096 with most of the
        // file still to come.
        file_ = nettest::PatternBytes(48 * 1024, 11);
        server_->PutFile("testfiles/clip.mp4", file_);
        screen->Url = "http://qov.verumo.example/testfiles/clip.mp4?v=2";
    }
    // A file that does not exist yet reads as empty, so a test can poll the size from the moment
    // the download starts.
    std::string Local() const { return engine::Files::ReadAll(DataFile("clip.mp4")).value_or(""); }

    std::string file_;
};

TEST_F(NetworkTestDownload, StartFillsTheBarAndTheFile) {
    const std::size_t mark = log_.size();
    Press(screen->startBtn);
    ASSERT_TRUE(RunUntil([&] { return screen->SliderValue.get()->text() == "100%"; }));
    EXPECT_EQ(Local(), file_);
    EXPECT_FLOAT_EQ(screen->ProgressBar.get()->value(), 1.0f);
    EXPECT_TRUE(Logged(mark, "已接收数据: " + std::to_string(file_.size())));
}

TEST_F(NetworkTestDownload, PauseTwiceStopsThenResumesFromTheBytesOnDisk) {
    server_->Fault("/testfiles/clip.mp4", "none");  // the HEAD
    server_->Fault("/testfiles/clip.mp4", "slow", 1, 10);
    Press(screen->startBtn);
    // Some bytes must be on disk before the pause; otherwise the resumed request could start at 0
    // and prove nothing.
    ASSERT_TRUE(RunUntil([&] { return Local().size() >= 4096; }));

    std::size_t mark = log_.size();
    Press(screen->pauseBtn);
    EXPECT_EQ(PauseLabel(), "继续下载");
    EXPECT_TRUE(Network::instance().Pause);
    // The log names the action just taken while the label already names the next one, so after
    // this press the two differ.
    EXPECT_EQ(Among(mark, {"暂停下载", "继续下载"}), (std::vector<std::string>{"暂停下载"}));
    // Bytes already on their way may still be written after the pause. The size is taken once they
    // have settled, and ten further frames must not change it.
    RunFrames(30);
    const std::size_t onDisk = Local().size();
    RunFrames(10);
    EXPECT_EQ(Local().size(), onDisk);
    // With the whole file on disk there would be nothing to resume.
    ASSERT_LT(onDisk, file_.size());

    mark = log_.size();
    Press(screen->pauseBtn);
    EXPECT_EQ(PauseLabel(), "暂停下载");
    EXPECT_FALSE(Network::instance().Pause);
    EXPECT_EQ(Among(mark, {"暂停下载", "继续下载"}), (std::vector<std::string>{"继续下载"}));
    ASSERT_TRUE(RunUntil([&] { return screen->SliderValue.get()->text() == "100%"; }));
    EXPECT_EQ(Local(), file_);
    const Json requests = server_->Requests("/testfiles/clip.mp4");
    ASSERT_FALSE(requests.empty());
    // The last request is the resumed one, and it must start at the first byte not yet on disk:
    // with 8,192 bytes stored it reads "bytes=8192-49152". The end is the file's size, one past
    // the last index 49,151; HTTP lets a range end lie beyond the content, which then stops at its
    // last byte.
    EXPECT_EQ(requests.back()["range"].get<std::string>(),
              "bytes=" + std::to_string(onDisk) + "-" + std::to_string(file_.size()));
}

TEST_F(NetworkTestDownload, AnAddressWithoutAFileNameDownloadsNothing) {
    // An empty last segment, a last segment that means the parent folder, and no address at all:
    // none of them gives a name to store the file under. Each press must log exactly one error.
    for (const char* url : {"http://qov.verumo.example/", "http://qov.verumo.example/testfiles/..", ""}) {
        screen->Url = url;
        const std::size_t errors = Errors().size();
        Press(screen->startBtn);
        RunFrames(5);
        EXPECT_EQ(Errors().size(), errors + 1) << url;
    }
    EXPECT_TRUE(server_->Requests("/testfiles/clip.mp4").empty());
}

// A finished update whose bundle holds more pictures than the grid has images: the first eight
// fill the grid, the rest are left out; the bundle's other entries are no pictures.
TEST_F(NetworkTestTest, BundleWithMorePicturesThanImagesFillsTheGrid) {
    const auto png = engine::Files::ReadAll(std::string(TEST_ASSETS_DIR) + "/Sprites/IconStar.png");
    ASSERT_TRUE(png.ok());
    engine::ZipWriter zip;
    // Three pictures more than the eight images, so the end of the grid is really reached.
    for (int i = 0; i < 11; ++i) {
        ASSERT_TRUE(zip.Add("assets/pictures/p" + std::to_string(i) + ".png", png.value()).ok());
    }
    ASSERT_TRUE(zip.Add("assets/prefabs/panel.json", R"({"name":"Panel"})").ok());
    ASSERT_TRUE(zip.WriteFile(DataFile("many.ab")).ok());
    // Cleared before the report as well, so the pictures shown can come only from the bundle just
    // written.
    ABManager::Reset();

    // Hands the screen a finished report directly. The bundle already lies in the data folder, so
    // no download is needed.
    screen->OnUpdateProgress({1, 1, "many.ab", 0, 0});
    ASSERT_EQ(screen->imgList.size(), 8u);
    EXPECT_EQ(screen->imgIndex, 8);
    for (std::size_t i = 0; i < screen->imgList.size(); ++i) {
        const auto& sprite = screen->imgList[i].get()->sprite();
        // Checked first because null also differs from the white sprite and would pass the next
        // line.
        ASSERT_NE(sprite, nullptr) << i;
        EXPECT_NE(sprite, engine::Image::WhiteSprite()) << i;
    }
    ABManager::Reset();
}

TEST_F(NetworkTestTest, MorePicturesThanImagesFillEveryImageOnce) {
    std::vector<std::shared_ptr<const engine::Sprite>> pictures;
    for (int i = 0; i < 11; ++i) {
        pictures.push_back(std::make_shared<engine::Sprite>(
            "picture" + std::to_string(i), engine::Texture::Filled(2, 2, engine::Color32{255, 0, 0, 255}),
            engine::RectI{0, 0, 2, 2}));
        screen->ShowImage(pictures.back());
    }
    ASSERT_EQ(screen->imgList.size(), 8u);
    EXPECT_EQ(screen->imgIndex, 8);
    for (std::size_t i = 0; i < screen->imgList.size(); ++i) {
        // Compares pointers: image i must hold picture i itself. Had the index wrapped round,
        // pictures 8 to 10 would have replaced the first three.
        EXPECT_EQ(screen->imgList[i].get()->sprite(), pictures[i]) << i;
    }
}

}  // namespace
}  // namespace VerumoFW
