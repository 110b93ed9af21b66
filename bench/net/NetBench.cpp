// Throughput of the game-server client against the local stand-in server: signed requests per
// second through the request chain (1, 16 and 64 in flight), the stand-in alone under 64 clients
// of 1,000 requests each, file download speed of the resumable download next to the curl command
// on the same file, and the longest frame while a hostile reply is refused.

#include <benchmark/benchmark.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "engine/base/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Resources.h"
#include "engine/http/HttpClient.h"
#include "net/Config.h"
#include "net/Network.h"
#include "net/protocol/Protocol.h"
#include "net/protocol/QovFWSettings.h"
#include "tests/net/support/SpawnCommand.h"
#include "tests/net/support/StandinRig.h"

namespace {

using VerumoFW::Network;

constexpr std::size_t kFileSize = 32 * 1024 * 1024;

// One stand-in server, frame loop and data folder for the whole run.
struct Rig : nettest::StandinRig {
    Rig() : StandinRig("net-bench", NET_TEST_FIXTURES) {
        server.Reply("/servers.html?act=gameexcel", R"({"code":1,"list":[1,2,3]})");
        server.PutFile("uploadfiles/big.bin", nettest::PatternBytes(kFileSize));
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
BENCHMARK(BM_ChainRequests)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

// The stand-in on its own: 64 clients on kept-alive connections, 1,000 signed requests each.
// Every request must be answered with a verified reply.
void BM_StandinLoad(benchmark::State& state) {
    Rig& rig = TheRig();
    constexpr int kClients = 64;
    constexpr int kRequestsEach = 1000;
    const std::string salt = VerumoFW::QovFWSettings::LoadFile(nettest::StandinProcess::FixtureSettings()).value().Key;
    for (auto _ : state) {
        rig.server.Reset();  // each round starts without the records of the last
        rig.server.Reply("/servers.html?act=gameexcel", R"({"code":1,"list":[1,2,3]})");
        const std::int64_t time = Network::RequestTime();
        VerumoFW::Params params{{"time", std::to_string(time)}, {"code", "load"}};
        const std::string target = "/servers.html?act=gameexcel" + VerumoFW::Protocol::SignedQuery(params, nullptr, salt);
        std::atomic<int> failed{0};
        std::vector<std::thread> clients;
        for (int i = 0; i < kClients; ++i) {
            clients.emplace_back([&] {
                httplib::Client client("127.0.0.1", rig.server.Port());
                client.set_keep_alive(true);
                client.set_url_encode(false);
                for (int n = 0; n < kRequestsEach; ++n) {
                    auto res = client.Post(target.c_str(), "", "application/x-www-form-urlencoded");
                    if (!res || res->status != 200 || !VerumoFW::Protocol::CheckReply(res->body, time, false, salt)) {
                        ++failed;
                    }
                }
            });
        }
        for (auto& t : clients) {
            t.join();
        }
        if (failed.load() != 0) {
            state.SkipWithError("a request was lost or refused");
            break;
        }
    }
    rig.server.Reset();
    rig.server.Reply("/servers.html?act=gameexcel", R"({"code":1,"list":[1,2,3]})");
    state.SetItemsProcessed(state.iterations() * kClients * kRequestsEach);
}
BENCHMARK(BM_StandinLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The longest frame of the game loop while one hostile reply is fetched and refused: none may
// report success, and no frame should take more than 50 ms. Reported as max_frame_ms.
void BM_HostileReplyFrame(benchmark::State& state) {
    Rig& rig = TheRig();
    const std::string target = "/api/vade.php?act=hostile";
    const std::size_t limit = 4 * 1024 * 1024;  // the reply limit of the fixture settings
    struct Kind {
        const char* name;
        std::string reply;
        const char* fault;
        std::size_t bytes;
    };
    const std::string entries = [&] {
        std::string list = "[";
        while (list.size() < limit - 64) {
            list += "12345678,";
        }
        list.back() = ']';
        return list;
    }();
    const Kind kinds[] = {
        {"100 MB signed reply", R"({"code":1})", "huge", 100u * 1024 * 1024},
        {"cut off", R"({"code":1})", "truncate", 0},
        {"not UTF-8, at the limit", "{\"code\":1,\"t\":\"" + std::string(limit - 64, '\xFF') + "\"}", "", 0},
        {"nested, at the limit", std::string(limit / 2 - 32, '[') + std::string(limit / 2 - 32, ']'), "", 0},
        {"a list where an object is due, at the limit", entries, "", 0},
    };
    const Kind& kind = kinds[state.range(0)];
    state.SetLabel(kind.name);
    rig.server.Reply(target, kind.reply);
    double worst = 0;
    for (auto _ : state) {
        if (*kind.fault != '\0') {
            rig.server.Fault(target, kind.fault, 1, 0, kind.bytes);
        }
        const std::int64_t time = Network::RequestTime();
        VerumoFW::Params params{{"time", std::to_string(time)}};
        const std::string url = VerumoFW::Config::onlineUrl() + target.substr(1) + Network::Form_to_Http(params);
        bool done = false;
        bool answered = false;
        Network::instance().Post(url, time, 0, std::nullopt, [&](bool ok, const Network::Reply& reply) {
            done = true;
            answered = ok && reply && reply->contains("code");
        });
        while (!done) {
            const auto start = std::chrono::steady_clock::now();
            rig.loop->Step(0.5);  // past the wait after a failed exchange in few frames
            worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            engine::HttpClient::Wait(std::chrono::milliseconds(1));
        }
        if (answered) {
            state.SkipWithError("a hostile reply counted as an answer");
            break;
        }
    }
    state.counters["max_frame_ms"] = worst;
}
BENCHMARK(BM_HostileReplyFrame)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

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
        const auto result = nettest::SpawnCommand({"curl", "-s", "-o", path, url});
        if (result != nettest::CommandResult::Ok) {
            state.SkipWithError(result == nettest::CommandResult::NotStarted ? "curl is not installed"
                                                                             : "curl failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFileSize));
}
BENCHMARK(BM_CurlCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
