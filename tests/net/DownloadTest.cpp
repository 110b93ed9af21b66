#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/base/Files.h"
#include "engine/http/HttpClient.h"
#include "net/Network.h"
#include "tests/net/support/NetworkFixture.h"

namespace VerumoFW {
namespace {

using Report = std::pair<std::int64_t, std::int64_t>;

struct Progress {
    std::vector<std::pair<std::int64_t, std::int64_t>> reports;
    bool Complete() const { return !reports.empty() && reports.back().first >= reports.back().second; }
};

class DownloadTest : public nettest::NetworkFixture {
protected:
    void SetUp() override {
        NetworkFixture::SetUp();
        file_ = nettest::PatternBytes(1000);
        server_->PutFile("uploadfiles/bundle.bin", file_);
    }
    static std::string Url() { return "http://qov.verumo.example/uploadfiles/bundle.bin"; }
    Network::ProgressCallback Record(Progress& p) {
        return [&p](std::int64_t present, std::int64_t total) { p.reports.emplace_back(present, total); };
    }
    void WriteLocal(const std::string& bytes) {
        ASSERT_TRUE(engine::Files::WriteAtomic(DataFile("bundle.bin"), bytes).ok());
    }
    std::string Local() { return engine::Files::ReadAll(DataFile("bundle.bin")).value_or("<missing>"); }
    std::vector<std::string> Methods() {
        std::vector<std::string> out;
        for (const auto& r : server_->Requests("/uploadfiles/bundle.bin")) {
            out.push_back(r["method"].get<std::string>() + " " + r["range"].get<std::string>());
        }
        return out;
    }

    std::string file_;
};

TEST_F(DownloadTest, ResumesFromTheBytesOnDisk) {
    WriteLocal(file_.substr(0, 400));
    Progress p;
    Network::instance().DownloadFile(Url(), DataFile("bundle.bin"), Record(p));
    ASSERT_TRUE(RunUntil([&] { return p.Complete(); }));
    EXPECT_EQ(p.reports.back(), (Report{1000, 1000}));
    EXPECT_EQ(Local(), file_);
    EXPECT_EQ(Methods(), (std::vector<std::string>{"HEAD ", "GET bytes=400-1000"}));
    for (const auto& [present, total] : p.reports) {
        EXPECT_EQ(total, 1000);
        EXPECT_GE(present, 400);
    }
}

TEST_F(DownloadTest, StartsAFreshFileInAMissingFolder) {
    Progress p;
    const std::string path = DataFile("sub/dir/bundle.bin");
    Network::instance().DownloadFile(Url(), path, Record(p));
    ASSERT_TRUE(RunUntil([&] { return p.Complete(); }));
    EXPECT_EQ(engine::Files::ReadAll(path).value_or(""), file_);
    EXPECT_EQ(Methods(), (std::vector<std::string>{"HEAD ", "GET bytes=0-1000"}));
}

TEST_F(DownloadTest, CompleteFileSendsHeadOnlyAndReportsOnce) {
    WriteLocal(file_);
    Progress p;
    Network::instance().DownloadFile(Url(), DataFile("bundle.bin"), Record(p));
    ASSERT_TRUE(RunUntil([&] { return !p.reports.empty(); }));
    RunFrames(20);
    EXPECT_EQ(p.reports, (std::vector<std::pair<std::int64_t, std::int64_t>>{{1000, 1000}}));
    EXPECT_EQ(Methods(), (std::vector<std::string>{"HEAD "}));
}

TEST_F(DownloadTest, FullReplyToARangedRequestStartsTheFileOver) {
    WriteLocal(file_.substr(0, 400));
    server_->Fault("/uploadfiles/bundle.bin", "none");  // the HEAD
    server_->Fault("/uploadfiles/bundle.bin", "fullrange");
    Progress p;
    Network::instance().DownloadFile(Url(), DataFile("bundle.bin"), Record(p));
    ASSERT_TRUE(RunUntil([&] { return p.Complete(); }));
    EXPECT_EQ(Local(), file_);
    EXPECT_EQ(p.reports.back(), (Report{1000, 1000}));
}

// Bytes on disk that go on at another place than where they end (a repeat, a gap) are never
// appended; a part from the first byte starts the file over.
TEST_F(DownloadTest, OnlyARangeThatContinuesTheFileIsAppended) {
    struct Case {
        std::size_t sentFrom;  // the first byte of the part the server answers with
        bool complete;
    };
    const Case cases[] = {{0, true}, {200, false}, {600, false}};
    for (const Case& c : cases) {
        server_->Reset();
        WriteLocal(file_.substr(0, 400));
        server_->Fault("/uploadfiles/bundle.bin", "none");  // the HEAD
        server_->Fault("/uploadfiles/bundle.bin", "shiftrange", 1, 0, c.sentFrom);
        log_.clear();
        Progress p;
        Network::instance().DownloadFile(Url(), DataFile("bundle.bin"), Record(p));
        const auto refused = [&] {
            const auto errors = Errors();
            return std::any_of(errors.begin(), errors.end(),
                               [](const std::string& e) { return e.find("does not continue") != std::string::npos; });
        };
        ASSERT_TRUE(RunUntil([&] { return p.Complete() || refused(); })) << c.sentFrom;
        RunFrames(10);
        EXPECT_EQ(p.Complete(), c.complete) << c.sentFrom;
        EXPECT_EQ(refused(), !c.complete) << c.sentFrom;
        EXPECT_EQ(Local(), c.complete ? file_ : file_.substr(0, 400)) << c.sentFrom;
        for (const auto& [present, total] : p.reports) {
            EXPECT_LE(present, total) << c.sentFrom;
        }
    }
}

// More bytes than the file has cannot be a part of it: the file is fetched anew from byte 0.
TEST_F(DownloadTest, AFileLongerThanTheTotalStartsOver) {
    WriteLocal(nettest::PatternBytes(2000, 7));
    Progress p;
    Network::instance().DownloadFile(Url(), DataFile("bundle.bin"), Record(p));
    ASSERT_TRUE(RunUntil([&] { return p.Complete(); }));
    EXPECT_EQ(Local(), file_);
    EXPECT_EQ(Methods(), (std::vector<std::string>{"HEAD ", "GET bytes=0-1000"}));
    for (const auto& [present, total] : p.reports) {
        EXPECT_LE(present, total);
    }
}

// A second download of a file that one is writing (the same path, however spelled) ends at once
// without a report and sends nothing; once the first has ended the file is free again.
TEST_F(DownloadTest, AFileBeingDownloadedHasOneWriter) {
    const std::string big = nettest::PatternBytes(16 * 1024, 4);
    server_->PutFile("uploadfiles/bundle.bin", big);
    server_->Fault("/uploadfiles/bundle.bin", "none");  // the HEAD
    server_->Fault("/uploadfiles/bundle.bin", "slow", 1, 20);
    Network& net = Network::instance();
    Progress first, sameFrame, later;
    net.DownloadFile(Url(), DataFile("bundle.bin"), Record(first));
    net.DownloadFile(Url(), (data_ / "." / "bundle.bin").string(), Record(sameFrame));
    RunFrames(4);  // 0.2 s of game time
    net.DownloadFile(Url(), DataFile("bundle.bin"), Record(later));
    ASSERT_TRUE(RunUntil([&] { return first.Complete(); }));
    RunFrames(10);
    EXPECT_EQ(Local(), big);
    EXPECT_TRUE(sameFrame.reports.empty());
    EXPECT_TRUE(later.reports.empty());
    EXPECT_EQ(Methods(), (std::vector<std::string>{"HEAD ", "GET bytes=0-16384"}));
    const auto refusals = std::count_if(log_.begin(), log_.end(), [](const nettest::LoggedLine& l) {
        return l.type == engine::LogType::Warning && l.text.find("another download is writing") != std::string::npos;
    });
    EXPECT_EQ(refusals, 2);

    Progress again;
    net.DownloadFile(Url(), DataFile("bundle.bin"), Record(again));
    ASSERT_TRUE(RunUntil([&] { return !again.reports.empty(); }));
    EXPECT_EQ(again.reports, (std::vector<Report>{{16384, 16384}}));
}

TEST_F(DownloadTest, PauseStopsWithoutReportAndACallAgainContinues) {
    const std::string big = nettest::PatternBytes(48 * 1024, 3);
    server_->PutFile("uploadfiles/bundle.bin", big);
    server_->Fault("/uploadfiles/bundle.bin", "none");
    server_->Fault("/uploadfiles/bundle.bin", "slow", 1, 10);
    Progress p;
    Network& net = Network::instance();
    net.DownloadFile(Url(), DataFile("bundle.bin"), Record(p));
    ASSERT_TRUE(RunUntil([&] { return !p.reports.empty() && p.reports.back().first >= 4096; }));
    net.Pause = true;
    const std::size_t reportsAtPause = p.reports.size();
    RunFrames(30);
    EXPECT_EQ(p.reports.size(), reportsAtPause);
    const auto onDisk = static_cast<std::int64_t>(Local().size());
    EXPECT_GT(onDisk, 0);
    EXPECT_LT(onDisk, static_cast<std::int64_t>(big.size()));
    EXPECT_EQ(Local(), big.substr(0, static_cast<std::size_t>(onDisk)));

    net.Pause = false;
    net.DownloadFile(Url(), DataFile("bundle.bin"), Record(p));
    ASSERT_TRUE(RunUntil([&] { return p.Complete(); }));
    EXPECT_EQ(Local(), big);
    const auto methods = Methods();
    ASSERT_EQ(methods.size(), 4u);
    EXPECT_EQ(methods[3], "GET bytes=" + std::to_string(onDisk) + "-" + std::to_string(big.size()));
}

TEST_F(DownloadTest, ProgressIsReportedEveryFrameOnceBytesFlow) {
    const std::string file = nettest::PatternBytes(8 * 1024, 5);
    server_->PutFile("uploadfiles/bundle.bin", file);
    server_->Fault("/uploadfiles/bundle.bin", "none");
    server_->Fault("/uploadfiles/bundle.bin", "slow", 1, 100);  // 1 KiB every 100 ms
    Progress p;
    Network::instance().DownloadFile(Url(), DataFile("bundle.bin"), Record(p));
    ASSERT_TRUE(RunUntil([&] { return p.Complete(); }));
    EXPECT_EQ(Local(), file);
    // Nothing is reported before the first byte; afterwards frames that brought no new bytes
    // report again what is present.
    EXPECT_GT(p.reports.front().first, 0);
    bool repeated = false;
    for (std::size_t i = 1; i < p.reports.size(); ++i) {
        repeated = repeated || p.reports[i] == p.reports[i - 1];
        EXPECT_GE(p.reports[i].first, p.reports[i - 1].first);
    }
    EXPECT_TRUE(repeated);
}

TEST_F(DownloadTest, FailuresBeforeTheTransferEndWithoutAReport) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> faults;  // kind and uses, in request order
        bool getSent;
    };
    // Dropped connections are scripted for every use: libcurl resends once on a reused
    // connection that died before any answer.
    const Case cases[] = {
        {"HEAD fails", {{"status500", 1}}, false},
        {"HEAD without a length", {{"nolength", 1}}, false},
        {"HEAD connection dropped", {{"drop", -1}}, false},
        {"GET answers an error", {{"none", 1}, {"status500", 1}}, true},
        {"GET connection dropped", {{"none", 1}, {"drop", -1}}, true},
    };
    for (const auto& c : cases) {
        server_->Reset();
        WriteLocal(file_.substr(0, 400));
        for (const auto& [kind, uses] : c.faults) {
            server_->Fault("/uploadfiles/bundle.bin", kind, uses);
        }
        Progress p;
        Network::instance().DownloadFile(Url(), DataFile("bundle.bin"), Record(p));
        RunFrames(60);
        EXPECT_TRUE(p.reports.empty()) << c.name;
        const auto methods = Methods();
        ASSERT_FALSE(methods.empty()) << c.name;
        EXPECT_EQ(methods.front(), "HEAD ") << c.name;
        const bool getSent = std::find(methods.begin(), methods.end(), "GET bytes=400-1000") != methods.end();
        EXPECT_EQ(getSent, c.getSent) << c.name;
        EXPECT_EQ(Local(), file_.substr(0, 400)) << c.name;
    }
}

// A transfer that goes silent (no byte for the time-out, 1 s here) or is cut off ends without a
// report instead of polling for ever; what came stays on disk and the next call resumes from it.
TEST_F(DownloadTest, ASilentOrCutTransferEndsAndTheNextCallResumes) {
    const std::string big = nettest::PatternBytes(8 * 1024, 9);
    struct Case {
        const char* kind;
        int ms;
        std::size_t kept;  // bytes the broken transfer leaves on disk
    };
    const Case cases[] = {{"stall", 4000, 1024}, {"truncate", 0, 4096}};
    for (const auto& c : cases) {
        server_->Reset();
        std::filesystem::remove(DataFile("bundle.bin"));
        server_->PutFile("uploadfiles/bundle.bin", big);
        server_->Fault("/uploadfiles/bundle.bin", "none");  // the HEAD
        server_->Fault("/uploadfiles/bundle.bin", c.kind, 1, c.ms);
        log_.clear();
        Progress p;
        Network::instance().DownloadFile(Url(), DataFile("bundle.bin"), Record(p));
        const auto brokeOff = [&] {
            for (const auto& e : Errors()) {
                if (e.rfind("download broke off at ", 0) == 0) {
                    return true;
                }
            }
            return false;
        };
        ASSERT_TRUE(RunUntil(brokeOff)) << c.kind;
        EXPECT_FALSE(p.Complete()) << c.kind;
        const std::size_t reports = p.reports.size();
        RunFrames(10);
        EXPECT_EQ(p.reports.size(), reports) << c.kind;
        EXPECT_EQ(Local(), big.substr(0, c.kept)) << c.kind;

        Network::instance().DownloadFile(Url(), DataFile("bundle.bin"), Record(p));
        ASSERT_TRUE(RunUntil([&] { return p.Complete(); })) << c.kind;
        EXPECT_EQ(Local(), big) << c.kind;
        EXPECT_EQ(Methods().back(), "GET bytes=" + std::to_string(c.kept) + "-8192") << c.kind;
    }
}

// The HEAD waits no longer than the time-out (1 s here) and stops when the download is paused.
TEST_F(DownloadTest, TheHeadTakesTheTimeOutAndHonoursPause) {
    const auto headEnded = [] { return engine::HttpClient::ActiveCount() == 0; };

    server_->Fault("/uploadfiles/bundle.bin", "delay", 1, 8000);
    Progress timedOut;
    Network::instance().DownloadFile(Url(), DataFile("bundle.bin"), Record(timedOut));
    ASSERT_TRUE(RunUntil(headEnded, 0.05, std::chrono::seconds(5)));
    RunFrames(10);
    EXPECT_TRUE(timedOut.reports.empty());
    EXPECT_EQ(Methods(), (std::vector<std::string>{"HEAD "}));

    server_->Reset();
    server_->Fault("/uploadfiles/bundle.bin", "delay", 1, 8000);
    Progress paused;
    Network& net = Network::instance();
    net.DownloadFile(Url(), DataFile("bundle.bin"), Record(paused));
    ASSERT_TRUE(RunUntil([&] { return !server_->Requests("/uploadfiles/bundle.bin").empty(); }));
    net.Pause = true;
    RunFrames(2);
    EXPECT_TRUE(headEnded());
    net.Pause = false;
    RunFrames(10);
    EXPECT_TRUE(paused.reports.empty());
    EXPECT_FALSE(std::filesystem::exists(DataFile("bundle.bin")));
}

TEST_F(DownloadTest, PathsThatClimbOutAreRefused) {
    Progress p;
    Network::instance().DownloadFile(Url(), DataFile("../escaped.bin"), Record(p));
    RunFrames(20);
    EXPECT_TRUE(p.reports.empty());
    EXPECT_TRUE(Methods().empty());
    EXPECT_FALSE(std::filesystem::exists(data_.parent_path() / "escaped.bin"));
    EXPECT_FALSE(Network::DataFilePath("../escaped.bin").has_value());
    EXPECT_EQ(Network::DataFilePath("a.bin"), DataFile("a.bin"));
}

}  // namespace
}  // namespace VerumoFW
