// The SDK server client beside the game-server client on their shared request chain (signed
// requests per second against the local stand-in, 16 in flight, in the same run), and the
// leaderboard records: a 1,000-row board answer read into PMData, and ReSort of 10,000 rows.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <random>

#include "engine/base/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Resources.h"
#include "engine/http/HttpClient.h"
#include "net/Config.h"
#include "net/Network.h"
#include "sdk/Http.h"
#include "sdk/PMData.h"
#include "sdk/VerumoSettings.h"
#include "tests/net/support/StandinRig.h"

namespace {

using VerumoFW::Network;
using VerumoSDK::Http;

// Both targets begin with a slash for registering the replies. The game request takes its address
// from Config::gameexcelurl(), so that address has to lead to kGameTarget for the prepared answer
// to be the one received.
const std::string kGameTarget = "/servers.html?act=gameexcel";
const std::string kSdkTarget = "/api/cfgzsly.php?act=log";

// Both targets answer with the same body, so a difference between the two benchmarks does not come
// from the size or the parsing of the reply.
struct Rig : nettest::StandinRig {
    Rig() : StandinRig("sdk-bench", NET_TEST_FIXTURES) {
        server.Reply(kGameTarget, R"({"code":1,"list":[1,2,3]})");
        server.Reply(kSdkTarget, R"({"code":1,"list":[1,2,3]})");
    }
};

// Built on the first call and kept until the program ends, so both request benchmarks talk to one
// server and its start is outside the timed loops.
Rig& TheRig() {
    static Rig rig;
    return rig;
}

// `sdk`: through Http to the SDK server, else through Network to a game server.
void Requests(benchmark::State& state, bool sdk) {
    Rig& rig = TheRig();
    constexpr int kBatch = 16;
    for (auto _ : state) {
        int done = 0;
        int ok = 0;
        for (int i = 0; i < kBatch; ++i) {
            // The callback refers to the local counters and may run long after Post returns. The
            // wait below ends only when all 16 callbacks have run, so none is left to touch done
            // or ok after they go out of scope.
            const auto record = [&](bool success, const Network::Reply& reply) {
                ++done;
                // Adds 1 only for a success that also carries a reply; done counts failures too,
                // so a failed request still lets the wait end.
                ok += success && reply.has_value();
            };
            if (sdk) {
                // The time is taken once for each request and goes both into the signed parameters
                // and to Post, so the two cannot differ.
                const std::int64_t time = Http::RequestTime();
                VerumoFW::Params params{{"time", std::to_string(time)}, {"n", std::to_string(i)}};
                // substr(1) drops the target's leading slash, giving "api/cfgzsly.php?act=log", so
                // the configured address has to end with a slash of its own.
                const std::string url = VerumoSDK::VerumoSettings::Instance().正式服地址 +
                                        kSdkTarget.substr(1) + Http::instance().Form_to_Http(params);
                Http::instance().Post(url, time, 0, std::nullopt, record);
            } else {
                const std::int64_t time = Network::RequestTime();
                VerumoFW::Params params{{"time", std::to_string(time)}, {"n", std::to_string(i)}};
                const std::string url = VerumoFW::Config::gameexcelurl() + Network::Form_to_Http(params);
                Network::instance().Post(url, time, 0, std::nullopt, record);
            }
        }
        while (done < kBatch) {
            rig.Frame();
        }
        if (ok != kBatch) {
            state.SkipWithError("a request failed");
            break;
        }
    }
    // One iteration is 16 requests, so a batch that takes 10 ms is reported as 1,600 items per
    // second.
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void BM_NetworkRequests(benchmark::State& state) {
    Requests(state, false);
}
void BM_HttpRequests(benchmark::State& state) {
    Requests(state, true);
}
BENCHMARK(BM_NetworkRequests)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_HttpRequests)->Unit(benchmark::kMillisecond)->UseRealTime();

// The fixed seed gives the same rows in every run. pm_ceng is random from 0 to 99,999 while
// pm_paiming counts up from 1, so the ranks given do not follow pm_ceng.
nlohmann::json Board(int rows) {
    std::mt19937 random(7);
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < rows; ++i) {
        list.push_back({{"pm_sid", "sid" + std::to_string(i)}, {"pm_ceng", random() % 100000},
                        {"pm_paiming", i + 1}, {"pm_group", 0}, {"pm_icon", "3"}, {"pm_iconk", "4"},
                        {"pm_nickname", "player " + std::to_string(i)}, {"pm_ext1", ""}, {"pm_ext2", ""},
                        {"pm_time", 1700000000}, {"pm_type", 1}, {"pm_end", 1700600000},
                        {"pm_country", "DE"}, {"pm_continent", "EU"}});
    }
    // The player's own row is a copy of the middle one: for 1,000 rows that is index 500, with the
    // id "sid500" and pm_paiming 501.
    return {{"code", 1}, {"list", list}, {"data", list[rows / 2]}, {"sum", rows}};
}

void BM_PMDataFromReply(benchmark::State& state) {
    const nlohmann::json reply = Board(1000);
    for (auto _ : state) {
        // The JSON is parsed already, so this measures turning it into records, together with
        // freeing them at the end of each iteration.
        VerumoSDK::PMData data(reply);
        benchmark::DoNotOptimize(data.list->size());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PMDataFromReply)->Unit(benchmark::kMicrosecond);

void BM_ReSort(benchmark::State& state) {
    const VerumoSDK::PMData board(Board(10000));
    for (auto _ : state) {
        // Each iteration needs unsorted input with its original ranks, so the board is copied
        // again while the clock is stopped. The copy is freed after timing has resumed, which is
        // therefore included.
        state.PauseTiming();
        VerumoSDK::PMData copy = board;
        // Rows of their own: ReSort writes their ranks.
        for (auto& row : *copy.list) {
            row = std::make_shared<VerumoSDK::PMRank>(*row);
        }
        // myRank is a pointer of its own, so it needs a new object just as the rows do; otherwise
        // board's own record would be shared with the copy.
        copy.myRank = std::make_shared<VerumoSDK::PMRank>(*board.myRank);
        state.ResumeTiming();
        copy.ReSort();
        benchmark::DoNotOptimize(copy.myRank->pm);
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_ReSort)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
