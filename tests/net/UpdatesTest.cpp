// The update check and the bundle download against the stand-in, and the stand-in's lasting
// published data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>

#include "engine/base/Application.h"
#include "engine/base/Files.h"
#include "engine/bundle/ZipArchive.h"
#include "net/Network.h"
#include "net/protocol/ErrorCode.h"
#include "tests/net/support/SessionFixture.h"

namespace VerumoFW {
namespace {

using nettest::Answer;

const std::string kExcel = "/servers.html?act=gameexcel";
const std::string kPackage = "com.pipepuzzle.game";
const std::string kFiles = "uploadfiles/" + kPackage + "/";

struct UpdateAnswer {
    int calls = 0;
    bool ok = false;
    std::optional<std::vector<Network::UpdateList>> list;
};

class UpdatesTest : public nettest::SessionFixture {
protected:
    Network& n = Network::instance();

    void SetUp() override {
        SessionFixture::SetUp();
        engine::Application::SetIdentifier(kPackage);
        n.dicLevelData.clear();
        n.lastGetLevelTime = n.lastGetLevelCacheTime = 0;
    }

    UpdateAnswer Check(const std::string& code) {
        UpdateAnswer out;
        n.CheckUpdate(code, [&out](bool ok, const std::optional<std::vector<Network::UpdateList>>& list) {
            ++out.calls;
            out.ok = ok;
            out.list = list;
        });
        EXPECT_TRUE(RunUntil([&] { return out.calls > 0; }, 0.1));
        RunFrames(3, 0.1);
        EXPECT_EQ(out.calls, 1);
        return out;
    }

    // Runs the list to its end; every report in order.
    std::vector<Network::DownloadData> Download(const std::vector<Network::UpdateList>& list, int index = 0) {
        std::vector<Network::DownloadData> reports;
        n.DownloadUpdate(list, [&reports](const Network::DownloadData& d) { reports.push_back(d); }, index);
        EXPECT_TRUE(RunUntil([&] { return !reports.empty() && reports.back().Total == 0; }));
        return reports;
    }

    static std::string Read(const std::string& path) {
        auto bytes = engine::Files::ReadAll(path);
        return bytes ? bytes.value() : std::string("<missing>");
    }
};

TEST_F(UpdatesTest, CheckUpdateReadsTheSheetsBundles) {
    struct Case {
        std::string what;
        std::string reply;
        bool ok;
        std::vector<std::pair<int, std::string>> bundles;
    };
    const Case cases[] = {
        {"in order, ver as text or number", R"({"code":1,"data":[{"ver":"3","abname":"b.ab"},{"ver":1,"abname":"a.ab"}]})",
         true, {{3, "b.ab"}, {1, "a.ab"}}},
        {"names that are no plain file name are left out",
         R"({"code":1,"data":[{"ver":1,"abname":"../x.ab"},{"ver":2,"abname":"sub/y.ab"},{"ver":3,"abname":".."},)"
         R"({"ver":4,"abname":"ok.ab"},{"ver":5,"abname":"/etc/z"},{"ver":6,"abname":"a\\b"}]})",
         true, {{4, "ok.ab"}}},
        // Each bundle is written first as its name + ".temp", which must stay within 255 bytes.
        {"names whose \".temp\" file name would be too long are left out",
         R"({"code":1,"data":[{"ver":1,"abname":")" + std::string(247, 'n') + R"(.ab"},{"ver":2,"abname":")" +
             std::string(248, 'n') + R"(.ab"},{"ver":3,"abname":")" + std::string(252, 'n') + R"(.ab"}]})",
         true, {{1, std::string(247, 'n') + ".ab"}}},
        {"empty data", R"({"code":1,"data":[]})", true, {}},
        {"an element without ver", R"({"code":1,"data":[{"abname":"a.ab"}]})", false, {}},
        {"data not a list", R"({"code":1,"data":{"ver":1}})", false, {}},
        {"another code, no cache", R"({"code":-1})", false, {}},
    };
    for (const Case& c : cases) {
        server_->Reset();
        std::filesystem::remove(DataFile("upd"));
        server_->Reply(kExcel, c.reply);
        const UpdateAnswer out = Check("upd");
        EXPECT_EQ(out.ok, c.ok) << c.what;
        ASSERT_EQ(out.list.has_value(), c.ok) << c.what;
        if (!out.list) {
            continue;
        }
        std::vector<std::pair<int, std::string>> got;
        for (const auto& u : *out.list) {
            got.emplace_back(u.ver, u.abname);
        }
        EXPECT_EQ(got, c.bundles) << c.what;
    }
}

TEST_F(UpdatesTest, DownloadSkipsAPresentFileAndReportsTheRest) {
    const std::string second = nettest::PatternBytes(3000);
    server_->PutFile(kFiles + "a.ab", "server copy of a");
    server_->PutFile(kFiles + "b.ab", second);
    ASSERT_TRUE(engine::Files::WriteAtomic(DataFile("a.ab"), "local a").ok());

    const auto reports = Download({{1, "a.ab"}, {9, "b.ab"}});
    ASSERT_GE(reports.size(), 2u);
    const auto& done = reports[reports.size() - 2];
    EXPECT_EQ(done.index, 2);
    EXPECT_EQ(done.FileCount, 2);
    EXPECT_EQ(done.ABName, "b.ab");
    EXPECT_EQ(done.Downloaded, 3000);
    EXPECT_EQ(done.Total, 3000);
    for (const auto& r : reports) {
        EXPECT_NE(r.ABName, "a.ab");
    }
    const auto& last = reports.back();
    EXPECT_EQ(last.index, 2);
    EXPECT_EQ(last.FileCount, 2);
    EXPECT_EQ(last.ABName, "b.ab");
    EXPECT_EQ(last.Downloaded, 0);

    // The present file is kept whatever its version; the new one is whole, its ".temp" gone.
    EXPECT_EQ(Read(DataFile("a.ab")), "local a");
    EXPECT_EQ(Read(DataFile("b.ab")), second);
    EXPECT_FALSE(std::filesystem::exists(DataFile("b.ab.temp")));
    for (const auto& request : server_->Requests()) {
        EXPECT_EQ(request["path"].get<std::string>().find("a.ab"), std::string::npos);
    }
}

TEST_F(UpdatesTest, DownloadOfNothingNewReportsTheEndAtOnce) {
    struct Case {
        std::vector<Network::UpdateList> list;
        int index;
        int reportedIndex;
        std::string name;
    };
    ASSERT_TRUE(engine::Files::WriteAtomic(DataFile("have.ab"), "x").ok());
    const Case cases[] = {
        {{}, 0, 0, ""},
        {{{1, "have.ab"}}, 0, 1, "have.ab"},
        // Entries before `index` are not looked at.
        {{{1, "missing.ab"}, {1, "have.ab"}}, 1, 2, "have.ab"},
    };
    for (const Case& c : cases) {
        std::vector<Network::DownloadData> reports;
        n.DownloadUpdate(c.list, [&reports](const Network::DownloadData& d) { reports.push_back(d); }, c.index);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].index, c.reportedIndex);
        EXPECT_EQ(reports[0].FileCount, static_cast<int>(c.list.size()));
        EXPECT_EQ(reports[0].ABName, c.name);
        EXPECT_EQ(reports[0].Total, 0);
    }
    RunFrames(5);
    EXPECT_TRUE(server_->Requests().empty());
}

TEST_F(UpdatesTest, APausedDownloadResumesFromItsTempFile) {
    const std::string bytes = nettest::PatternBytes(64 * 1024, 3);
    server_->PutFile(kFiles + "big.ab", bytes);
    server_->Fault("/" + kFiles + "big.ab", "none");  // the HEAD
    server_->Fault("/" + kFiles + "big.ab", "slow", 1, 10);

    std::vector<Network::DownloadData> first;
    n.DownloadUpdate({{1, "big.ab"}}, [&first](const Network::DownloadData& d) { first.push_back(d); });
    ASSERT_TRUE(RunUntil([&] { return !first.empty(); }, 0.02));
    n.Pause = true;
    RunFrames(5);
    const std::size_t reportsWhilePaused = first.size();
    RunFrames(5);
    EXPECT_EQ(first.size(), reportsWhilePaused);
    const auto partial = std::filesystem::file_size(DataFile("big.ab.temp"));
    EXPECT_GT(partial, 0u);
    EXPECT_LT(partial, bytes.size());
    EXPECT_FALSE(std::filesystem::exists(DataFile("big.ab")));

    n.Pause = false;
    const auto second = Download({{1, "big.ab"}});
    EXPECT_EQ(Read(DataFile("big.ab")), bytes);
    EXPECT_FALSE(std::filesystem::exists(DataFile("big.ab.temp")));
    const Json gets = server_->Requests("/" + kFiles + "big.ab");
    ASSERT_FALSE(gets.empty());
    EXPECT_EQ(gets.back()["range"].get<std::string>().rfind("bytes=" + std::to_string(partial) + "-", 0), 0u)
        << gets.back()["range"];
}

// A bundle whose file cannot be named, opened or written is logged and left out; the run goes
// on to the next bundle and ends with its final report.
TEST_F(UpdatesTest, ABundleThatCannotBeWrittenIsLoggedAndTheRunGoesOn) {
    struct Case {
        const char* what;
        std::string name;
        std::function<void(const std::string& temp)> prepare;
    };
    const Case cases[] = {
        {"its \".temp\" name is too long", std::string(251, 'n'), [](const std::string&) {}},
        {"its \".temp\" is a folder", "folder.ab",
         [](const std::string& temp) { std::filesystem::create_directory(temp); }},
        {"its \".temp\" cannot be written", "full.ab",
         [](const std::string& temp) { std::filesystem::create_symlink("/dev/full", temp); }},
    };
    const std::string good = nettest::PatternBytes(2000, 6);
    for (const Case& c : cases) {
        server_->Reset();
        std::filesystem::remove(DataFile("good.ab"));
        server_->PutFile(kFiles + c.name, nettest::PatternBytes(1500, 2));
        server_->PutFile(kFiles + "good.ab", good);
        c.prepare(DataFile(c.name + ".temp"));
        log_.clear();
        const auto reports = Download({{1, c.name}, {1, "good.ab"}});
        if (reports.empty()) {
            ADD_FAILURE() << c.what << ": no report";
            continue;
        }
        EXPECT_EQ(reports.back().index, 2) << c.what;
        EXPECT_EQ(reports.back().ABName, "good.ab") << c.what;
        for (const auto& r : reports) {
            EXPECT_NE(r.ABName, c.name) << c.what;
        }
        EXPECT_EQ(Read(DataFile("good.ab")), good) << c.what;
        EXPECT_FALSE(std::filesystem::exists(DataFile(c.name))) << c.what;
        EXPECT_FALSE(Errors().empty()) << c.what;
    }
}

// A leftover ".temp" with more bytes than the bundle has is no part of it: fetched afresh.
TEST_F(UpdatesTest, ALeftoverTempLongerThanTheBundleIsFetchedAfresh) {
    const std::string bundle = nettest::PatternBytes(4000, 8);
    server_->PutFile(kFiles + "good4.ab", bundle);
    ASSERT_TRUE(engine::Files::WriteAtomic(DataFile("good4.ab.temp"), nettest::PatternBytes(5000, 1)).ok());
    const auto reports = Download({{1, "good4.ab"}});
    EXPECT_EQ(Read(DataFile("good4.ab")), bundle);
    for (const auto& r : reports) {
        EXPECT_LE(r.Downloaded, r.Total);
        EXPECT_LE(r.Total, 4000);
    }
    ASSERT_GE(reports.size(), 2u);
    EXPECT_EQ(reports[reports.size() - 2].Downloaded, 4000);
}

TEST_F(UpdatesTest, ANameThatWouldLeaveTheDataFolderIsNeverWritten) {
    std::vector<Network::DownloadData> reports;
    n.DownloadUpdate({{1, "../escape.ab"}}, [&reports](const Network::DownloadData& d) { reports.push_back(d); });
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].Total, 0);
    RunFrames(5);
    EXPECT_TRUE(server_->Requests().empty());
    EXPECT_FALSE(std::filesystem::exists(data_.parent_path() / "escape.ab.temp"));
    EXPECT_FALSE(Errors().empty());
}

// The stand-in's own store: seeded at first start, answering with its reply codes, and kept
// across a restart.
class PublishedStoreTest : public UpdatesTest {};

TEST_F(PublishedStoreTest, SeedsAnswerTheTestScreensCalls) {
    Answer sheet;
    n.GetExcel("sorrelgatev101", Into(sheet));
    Await(sheet);
    ASSERT_TRUE(sheet.ok);
    EXPECT_EQ(sheet.Code(), 1);
    EXPECT_FALSE((*sheet.reply)["data"].empty());

    Answer unknown;
    n.GetExcel("nosuchsheet", Into(unknown));
    Await(unknown);
    EXPECT_FALSE(unknown.ok);
    EXPECT_EQ(unknown.ErrorCode(), ErrorCode::Fail);

    Answer levels;
    n.GetLevelData("leveldata", 300, Into(levels));
    Await(levels);
    ASSERT_TRUE(levels.ok);
    EXPECT_EQ(levels.Code(), 1);

    const UpdateAnswer update = Check("updatetest");
    ASSERT_TRUE(update.ok);
    ASSERT_EQ(update.list->size(), 1u);
    const auto reports = Download(*update.list);
    ASSERT_FALSE(reports.empty());
    auto bundle = engine::ZipArchive::OpenFile(DataFile(update.list->front().abname));
    ASSERT_TRUE(bundle) << bundle.error();
    EXPECT_TRUE(bundle.value()->Contains("assets/sprites/iconstar.png"));
}

TEST_F(PublishedStoreTest, WindowsAnswerOnlyWhatTheClientLacks) {
    Answer first;
    n.GetLevelConfig("classic", 1, 10, Into(first));
    Await(first);
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.reply->at("list").size(), 10u);

    // The same window again: nothing new (-1), the store answers.
    Answer again;
    n.GetLevelConfig("classic", 1, 10, Into(again));
    Await(again);
    ASSERT_TRUE(again.ok);
    EXPECT_EQ(again.reply->at("list").size(), 10u);
    EXPECT_EQ(server_->Requests("/api/level.php?act=getlevel").back()["query"]["laststart"], "1");

    // The next window drops all but the two before it and brings ten more.
    Answer next;
    n.GetLevelConfig("classic", 11, 10, Into(next));
    Await(next);
    ASSERT_TRUE(next.ok);
    EXPECT_EQ(next.reply->at("list").size(), 12u);
    ASSERT_TRUE(n.GetLevelByNum("classic", 20));
    EXPECT_FALSE(n.GetLevelByNum("classic", 8));
}

TEST_F(PublishedStoreTest, ControlAddressesPublishAndRefuseBadInput) {
    const char* bad[] = {
        "kind=other&code=x&json={}",
        "kind=sheet&code=&json={}",
        "kind=sheet&code=x&json=[1]",
        "kind=sheet&code=x&json={broken",
    };
    for (const char* form : bad) {
        EXPECT_THROW(server_->Control("publish", form), std::runtime_error) << form;
    }
    EXPECT_THROW(server_->Control("levels", "mode=m&json={}"), std::runtime_error);
    EXPECT_THROW(server_->Control("levels", "mode=&json=[]"), std::runtime_error);

    server_->Control("publish", "kind=sheet&code=upd2&json=" +
                                    std::string(R"({"data":[{"ver":7,"abname":"new.ab"}]})"));
    const UpdateAnswer update = Check("upd2");
    ASSERT_TRUE(update.ok);
    ASSERT_EQ(update.list->size(), 1u);
    EXPECT_EQ(update.list->front().ver, 7);

    server_->Control("levels", "mode=m&json=" + std::string(R"([{"levelnum":4,"updtime":1}])"));
    Answer window;
    n.GetLevelConfig("m", 1, 10, Into(window));
    Await(window);
    ASSERT_TRUE(window.ok);
    ASSERT_TRUE(n.GetLevelByNum("m", 4));

    Answer config;
    n.GetLevelConfig(Into(config));
    Await(config);
    ASSERT_TRUE(config.ok);
    std::set<std::string> modes;
    for (const Json& mode : config.reply->at("list")) {
        modes.insert(mode.value("mode", ""));
    }
    EXPECT_EQ(modes, (std::set<std::string>{"classic", "m"}));
}

TEST_F(PublishedStoreTest, SavedLevelsOutlastARestart) {
    const auto root = std::filesystem::temp_directory_path() / ("published-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    {
        nettest::StandinProcess own(nettest::StandinProcess::FixtureSettings(), root.string());
        ASSERT_TRUE(own.Running());
        engine::HttpClient::SetConnectTo({"::127.0.0.1:" + std::to_string(own.Port())});
        Answer saved;
        n.SaveLevel("mine-1", "1 2 3 ", Network::Fields{{"name", "first"}}, Into(saved));
        Await(saved);
        ASSERT_TRUE(saved.ok);
        EXPECT_EQ(saved.Code(), 1);

        ASSERT_TRUE(own.Restart());
        engine::HttpClient::SetConnectTo({"::127.0.0.1:" + std::to_string(own.Port())});
        Answer loaded;
        n.LoadLevel("mine-1", Into(loaded));
        Await(loaded);
        ASSERT_TRUE(loaded.ok);
        EXPECT_EQ(loaded.Code(), 1);
        EXPECT_EQ(loaded.reply->value("ldata", ""), "1 2 3 ");
        EXPECT_EQ(loaded.reply->value("name", ""), "first");

        Answer missing;
        n.LoadLevel("mine-2", Into(missing));
        Await(missing);
        EXPECT_TRUE(missing.ok);
        EXPECT_EQ(missing.Code(), -1);
    }
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace VerumoFW
