// Throughput of the game-server client against the local stand-in server:
// signed requests per second through the request chain, and file download speed of the
// resumable download next to the curl command on the same file.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/base/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Resources.h"
#include "engine/http/HttpClient.h"
#include "net/Config.h"
#include "net/Network.h"
#include "tests/net/support/StandinProcess.h"

extern char** environ;

namespace {

using VerumoFW::Network;

constexpr std::size_t kFileSize = 32 * 1024 * 1024;

// One stand-in server, frame loop and data folder for the whole run.
struct Rig {
    nettest::StandinProcess server{nettest::StandinProcess::FixtureSettings()};
    std::unique_ptr<engine::FrameLoop> loop;
    std::filesystem::path data;

    Rig() {
        engine::Resources::SetRoot(NET_TEST_FIXTURES);
        data = std::filesystem::temp_directory_path() / ("net-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(data);
        engine::Application::SetPersistentDataPath(data.string());
        engine::HttpClient::SetConnectTo({"::127.0.0.1:" + std::to_string(server.Port())});
        loop = std::make_unique<engine::FrameLoop>();
        server.Reply("/servers.html?act=gameexcel", R"({"code":1,"list":[1,2,3]})");
        server.PutFile("uploadfiles/big.bin", nettest::PatternBytes(kFileSize));
    }
    ~Rig() {
        loop.reset();
        std::filesystem::remove_all(data);
    }
    void Frame() {
        loop->Step(1.0 / 60.0);
        engine::HttpClient::Wait(std::chrono::milliseconds(1));
    }
};

Rig& TheRig() {
    static Rig rig;
    return rig;
}

void BM_ChainRequests(benchmark::State& state) {
    Rig& rig = TheRig();
    const int batch = static_cast<int>(state.range(0));
    for (auto _ : state) {
        int done = 0;
        int ok = 0;
        for (int i = 0; i < batch; ++i) {
            const std::int64_t time = Network::RequestTime();
            VerumoFW::Params params{
                {"time", std::to_string(time)}, {"code", "bench"}, {"n", std::to_string(i)}};
            const std::string url = VerumoFW::Config::gameexcelurl() + Network::Form_to_Http(params);
            Network::instance().Post(url, time, 0, std::nullopt,
                                     [&](bool success, const Network::Reply& reply) {
                                         ++done;
                                         ok += success && reply.has_value();
                                     });
        }
        while (done < batch) {
            rig.Frame();
        }
        if (ok != batch) {
            state.SkipWithError("a request failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_ChainRequests)->Arg(1)->Arg(16)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DownloadFile(benchmark::State& state) {
    Rig& rig = TheRig();
    const std::string path = (rig.data / "big.bin").string();
    const std::string url = "http://qov.verumo.example/uploadfiles/big.bin";
    for (auto _ : state) {
        std::filesystem::remove(path);
        bool complete = false;
        Network::instance().DownloadFile(
            url, path, [&](std::int64_t present, std::int64_t total) { complete = present >= total; });
        while (!complete) {
            rig.Frame();
        }
    }
    if (std::filesystem::file_size(path) != kFileSize) {
        state.SkipWithError("download incomplete");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(BM_DownloadFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The curl command on the same file from the same server, for comparison.
void BM_CurlCommand(benchmark::State& state) {
    Rig& rig = TheRig();
    const std::string path = (rig.data / "curl.bin").string();
    const std::string url = rig.server.Base() + "/uploadfiles/big.bin";
    for (auto _ : state) {
        std::vector<std::string> args = {"curl", "-s", "-o", path, url};
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        pid_t pid = -1;
        if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("curl is not installed");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("curl failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(BM_CurlCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
