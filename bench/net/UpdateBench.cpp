// The bundle download of the update run against the local stand-in, next to the curl command
// fetching the same files from the same server: eight bundles of 4 MiB, from an empty data folder
// each time, and the same list when every bundle is already there (no request at all).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Application.h"
#include "net/Network.h"
#include "tests/net/support/SpawnCommand.h"
#include "tests/net/support/StandinRig.h"

namespace {

using VerumoFW::Network;

constexpr int kBundles = 8;
constexpr std::size_t kBundleSize = 4 * 1024 * 1024;
const std::string kPackage = "com.pipepuzzle.game";

struct Rig : nettest::StandinRig {
    std::vector<Network::UpdateList> list;

    Rig() : StandinRig("update-bench", NET_TEST_FIXTURES) {
        engine::Application::SetIdentifier(kPackage);
        for (int i = 0; i < kBundles; ++i) {
            const std::string name = "bundle" + std::to_string(i) + ".ab";
            server.PutFile("uploadfiles/" + kPackage + "/" + name,
                           nettest::PatternBytes(kBundleSize, static_cast<unsigned>(i + 1)));
            list.push_back({1, name});
        }
    }
    void ClearBundles() const {
        for (const auto& entry : list) {
            std::filesystem::remove(data / entry.abname);
        }
    }
    // Runs one DownloadUpdate to its final report.
    void RunUpdate() {
        bool done = false;
        Network::instance().DownloadUpdate(list, [&done](const Network::DownloadData& d) { done = d.Total == 0; });
        while (!done) {
            Frame();
        }
    }
};

Rig& TheRig() {
    static Rig rig;
    return rig;
}

void BM_DownloadUpdate(benchmark::State& state) {
    Rig& rig = TheRig();
    for (auto _ : state) {
        state.PauseTiming();
        rig.ClearBundles();
        state.ResumeTiming();
        rig.RunUpdate();
    }
    for (const auto& entry : rig.list) {
        std::error_code ec;
        if (std::filesystem::file_size(rig.data / entry.abname, ec) != kBundleSize) {
            state.SkipWithError("a bundle is incomplete");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kBundles * kBundleSize);
}
BENCHMARK(BM_DownloadUpdate)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every bundle present: the walk checks the files and reports the end.
void BM_DownloadUpdateAllPresent(benchmark::State& state) {
    Rig& rig = TheRig();
    rig.RunUpdate();
    for (auto _ : state) {
        rig.RunUpdate();
    }
}
BENCHMARK(BM_DownloadUpdateAllPresent)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One curl command fetching the same eight files over one connection.
void BM_CurlCommand(benchmark::State& state) {
    Rig& rig = TheRig();
    std::vector<std::string> args = {"curl", "-s"};
    for (const auto& entry : rig.list) {
        args.push_back("-o");
        args.push_back((rig.data / ("curl-" + entry.abname)).string());
        args.push_back(rig.server.Base() + "/uploadfiles/" + kPackage + "/" + entry.abname);
    }
    for (auto _ : state) {
        const auto result = nettest::SpawnCommand(args);
        if (result != nettest::CommandResult::Ok) {
            state.SkipWithError(result == nettest::CommandResult::NotStarted ? "curl is not installed"
                                                                             : "curl failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kBundles * kBundleSize);
}
BENCHMARK(BM_CurlCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
