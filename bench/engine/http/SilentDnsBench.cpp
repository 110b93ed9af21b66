// Frames while the name server never answers. The game's calls go to servers whose names cannot
// be looked up: four calls with a 1 s time-out, a download paused (aborted) after half a second,
// and four more calls still waiting when the game quits (destroyed). Counters: the longest frame
// of 1.5 s of 60 Hz frames, and the time to destroy the waiting calls, each the worst of three
// rounds.
//
// A lookup function that answers after 20 s (as the system's resolver gives up on a silent name
// server with its default settings) stands in for the name server. With SILENT_DNS_SYSTEM=1 the
// system's resolver is used instead; run it so only under scripts/silent-dns.sh, whose name
// server is a silent listener on loopback:
//   scripts/silent-dns.sh env SILENT_DNS_SYSTEM=1 build/bench/engine/http/engine_http_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/http/HostResolver.h"
#include "engine/http/HttpRequest.h"

namespace {

using engine::HttpRequest;
using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::vector<std::unique_ptr<HttpRequest>> SendCalls(const std::string& prefix, int count) {
    std::vector<std::unique_ptr<HttpRequest>> calls;
    for (int i = 0; i < count; ++i) {
        auto call = std::make_unique<HttpRequest>(HttpRequest::Method::Post,
                                                  "http://" + prefix + std::to_string(i) + ".silent.example/api");
        call->SetTimeout(1);
        call->Send();
        calls.push_back(std::move(call));
    }
    return calls;
}

void BM_FramesWithASilentNameServer(benchmark::State& state) {
    const char* system = std::getenv("SILENT_DNS_SYSTEM");
    if (system == nullptr || std::string(system) != "1") {
        engine::HostResolver::SetFunction([](const std::string& host, int) -> engine::HostResolver::Addresses {
            std::this_thread::sleep_for(std::chrono::seconds(20));
            return engine::HostResolver::Addresses::Failure("Could not resolve host: " + host);
        });
    }
    int round = 0;
    double worstFrame = 0;
    double worstQuit = 0;
    for (auto _ : state) {
        const std::string tag = "r" + std::to_string(round++) + "-";
        engine::FrameLoop loop;
        double longest = 0;
        auto timed = SendCalls(tag + "call", 4);
        HttpRequest download(HttpRequest::Method::Get, "http://" + tag + "files.silent.example/big.bin");
        download.Send();
        const auto start = Clock::now();
        while (MillisecondsSince(start) < 1500) {
            const auto frame = Clock::now();
            if (MillisecondsSince(start) >= 500 && !download.IsDone()) {
                download.Abort();  // the download's pause
            }
            loop.Step(1.0 / 60);
            const double took = MillisecondsSince(frame);
            longest = std::max(longest, took);
            if (took < 1000.0 / 60) {
                std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(1000.0 / 60 - took));
            }
        }
        auto waiting = SendCalls(tag + "late", 4);
        loop.Step(1.0 / 60);
        const auto quit = Clock::now();
        waiting.clear();
        timed.clear();
        worstFrame = std::max(worstFrame, longest);
        worstQuit = std::max(worstQuit, MillisecondsSince(quit));
    }
    // The worst of the rounds.
    state.counters["longest_frame_ms"] = worstFrame;
    state.counters["quit_ms"] = worstQuit;
}
BENCHMARK(BM_FramesWithASilentNameServer)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
