// Leaderboard queries against the local stand-in server: 100-row board reads per second
// through the whole client (signing, request chain, stand-in ranking, reply check), beside the
// score upload that fills the board.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <string>

#include "net/Network.h"
#include "net/ServerConfig.h"
#include "tests/net/support/StandinRig.h"

namespace {

using VerumoFW::Network;

constexpr int kRows = 100;

struct Rig : nettest::StandinRig {
    // Taken from the process id, so it lies between 90000 and 90999: process 12345 uses 90345.
    const std::int32_t kind = 90000 + static_cast<std::int32_t>(::getpid() % 1000);
    // 604,800 seconds ahead, so the board does not end during the run. The base class is
    // constructed before this member is initialised.
    const std::int64_t end = Network::GetCurTime() + 7 * 86400;

    Rig() : StandinRig("net-board-bench", NET_TEST_FIXTURES) {
        // The server address and the player's fields are filled in by hand, in place of a login.
        VerumoFW::ServerConfig::cur_serverurl = "http://s2.qov.verumo.example/";
        Network& n = Network::instance();
        n.userdata.scode = "s2";
        n.userdata.country = "DE";
        n.userdata.continent = "EU";
        for (int i = 0; i < kRows; ++i) {
            n.userdata.uid = "player-" + std::to_string(i);
            n.userdata.nickname = "Player " + std::to_string(i);
            // The product is taken modulo 101 before 1000 is added: player 15 gets 105 % 101 = 4,
            // so 1004. As 101 is prime, the 100 players get different scores. A row that went
            // missing here shows up in the row check of BM_Board100Rows.
            Call([&](auto cb) { n.UploadPM(kind, 1000 + i * 7 % 101, end, "ext", std::move(cb)); });
        }
    }

    // One awaited call of the client; false on failure or when it takes more than 10 s.
    template <class Start>
    bool Call(Start start) {
        bool done = false;
        bool ok = false;
        start([&](bool success, const Network::Reply&) {
            done = true;
            ok = success;
        });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Runs frames while waiting, since the client shares this thread with the benchmark. The
        // loop ends on the callback or on the deadline, so the result below needs both flags.
        while (!done && std::chrono::steady_clock::now() < deadline) {
            Frame();
        }
        return done && ok;
    }
};

Rig& TheRig() {
    // The 100 uploads happen once, on first use, and both benchmarks then work on the same board.
    static Rig rig;
    return rig;
}

void BM_Board100Rows(benchmark::State& state) {
    Rig& rig = TheRig();
    Network& n = Network::instance();
    std::size_t rows = 0;
    for (auto _ : state) {
        bool ok = rig.Call([&](auto cb) {
            // Wraps the awaiting callback so that the rows are counted before cb marks the call as
            // done.
            n.GetPM(rig.kind, "", "", [cb, &rows](bool success, const Network::Reply& reply) {
                // A reply without a list gives 0, so the count of an earlier iteration cannot pass
                // the check below.
                rows = reply && reply->contains("list") ? (*reply)["list"].size() : 0;
                cb(success, reply);
            });
        });
        if (!ok || rows != kRows) {
            state.SkipWithError("the board query failed or did not bring 100 rows");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_Board100Rows)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScoreUpload(benchmark::State& state) {
    Rig& rig = TheRig();
    Network& n = Network::instance();
    // Filling the board left the last player's uid in place; the uploads here go out under the
    // first player's.
    n.userdata.uid = "player-0";
    std::int64_t score = 0;
    for (auto _ : state) {
        if (!rig.Call([&](auto cb) { n.UploadPM(rig.kind, ++score, rig.end, std::move(cb)); })) {
            state.SkipWithError("the upload failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScoreUpload)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
