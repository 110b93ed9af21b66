// The stand-in's resident memory over a long run: 500,000 signed requests from 16 clients on
// kept-alive connections, then twelve 50 MiB posts to an unknown path. Resident memory is read
// from /proc after every 50,000 requests; once the record window is full it stays flat.

#include <benchmark/benchmark.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "net/protocol/Protocol.h"
#include "net/protocol/QovFWSettings.h"
#include "tests/net/support/StandinProcess.h"

namespace {

using nettest::StandinProcess;

// The resident memory of process `pid` in MiB, or -1.
double ResidentMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    // The wanted line looks like "VmRSS:   20480 kB". Cutting six characters drops the label, stod
    // skips the blanks and stops before the unit, and 20480 / 1024 gives 20 MiB.
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    // Reached when the process is gone, as the file then does not open and the loop never runs, or
    // when it has no such line.
    return -1;
}

void BM_StandinMemory(benchmark::State& state) {
    constexpr int kClients = 16;
    constexpr int kRounds = 10;
    // 50000 / 16 is exactly 3125, so ten rounds make 10 * 16 * 3125 = 500,000 requests. A client
    // count that does not divide 50,000 would make each round smaller than the counter names say.
    constexpr int kPerClientRound = 50000 / kClients;
    constexpr int kPosts = 12;
    constexpr std::size_t kPostBytes = 50 * 1024 * 1024;
    const auto settings = VerumoFW::QovFWSettings::LoadFile(StandinProcess::FixtureSettings()).value();
    for (auto _ : state) {
        StandinProcess server(StandinProcess::FixtureSettings());
        if (!server.Running()) {
            state.SkipWithError("the stand-in did not start");
            return;
        }
        const std::int64_t time = VerumoFW::Protocol::CurTime() + settings.TimeOffset;
        VerumoFW::Params params{{"time", std::to_string(time)}, {"pid", "11"}, {"log", "a line of the game's log"}};
        // Signed once and then only read by the client threads, so they share it without a lock
        // and spend no time on signing.
        const std::string target =
            "/api/vade.php?act=log" + VerumoFW::Protocol::SignedQuery(params, nullptr, settings.Key);
        std::vector<double> samples;
        // Atomic because all client threads may add to it. A failure does not stop the running
        // round; it keeps the next round and the posts from starting.
        std::atomic<int> failed{0};
        for (int round = 0; round < kRounds && failed == 0; ++round) {
            std::vector<std::thread> clients;
            for (int i = 0; i < kClients; ++i) {
                // The lambda captures by reference, which holds because every thread is joined
                // before the round ends. Each thread has its own client, and so its own connection
                // for that round.
                clients.emplace_back([&] {
                    httplib::Client client("127.0.0.1", server.Port());
                    client.set_keep_alive(true);
                    // The target is already an encoded and signed query; encoding it again could
                    // change the text the signature was made for.
                    client.set_url_encode(false);
                    for (int n = 0; n < kPerClientRound; ++n) {
                        auto res = client.Post(target.c_str(), "", "application/x-www-form-urlencoded");
                        if (!res || res->status != 200) {
                            ++failed;
                        }
                    }
                });
            }
            for (auto& t : clients) {
                t.join();
            }
            // Taken after the joins, so no client request is still in flight when memory is read.
            samples.push_back(ResidentMiB(server.Pid()));
        }
        const std::string big(kPostBytes, 'x');
        httplib::Client client("127.0.0.1", server.Port());
        for (int i = 0; i < kPosts && failed == 0; ++i) {
            auto res = client.Post("/nowhere", big, "application/octet-stream");
            // Here 404 is the expected answer, since the path is unknown to the server; any other
            // status counts as a failure.
            if (!res || res->status != 404) {
                ++failed;
            }
        }
        if (failed != 0) {
            state.SkipWithError("a request was lost or refused");
            return;
        }
        std::string label = "rss MiB per 50k:";
        for (const double mib : samples) {
            label += " " + std::to_string(static_cast<int>(mib + 0.5));
        }
        state.SetLabel(label);
        // samples cannot be empty here: failed starts at 0, so at least one round has run.
        state.counters["rss_mib_at_50k"] = samples.front();
        state.counters["rss_mib_at_500k"] = samples.back();
        state.counters["rss_mib_max"] = *std::max_element(samples.begin(), samples.end());
        state.counters["rss_mib_after_posts"] = ResidentMiB(server.Pid());
        std::error_code ec;
        state.counters["log_mib"] =
            static_cast<double>(std::filesystem::file_size(server.Root() + "/requests.jsonl", ec)) / (1024.0 * 1024.0);
        // Only the signed requests are counted, while the measured time also covers the server's
        // start and the large posts.
        state.SetItemsProcessed(static_cast<std::int64_t>(kRounds) * kClients * kPerClientRound);
    }
}
// One iteration is the complete long run; more would repeat it against a newly started server.
BENCHMARK(BM_StandinMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
