#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/base/Files.h"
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
