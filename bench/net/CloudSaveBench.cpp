// The login chain and the cloud save against the local stand-in server: save + load round trips
// of a player record per second (compare BM_ChainRequests/1 of net_bench, the plain request
// chain), blob packing and unpacking per record, and a new account's whole chain.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Resources.h"
#include "engine/http/HttpClient.h"
#include "net/CloudBlob.h"
#include "net/Network.h"
#include "net/ServerConfig.h"
#include "shell/PlayerData.h"
#include "tests/net/support/StandinRig.h"

namespace {

using VerumoFW::Network;

struct Rig : nettest::StandinRig {
    // Counts the accounts asked for and goes into their names; it is raised before use, so the
    // first name ends in -1.
    int accounts = 0;

    Rig() : StandinRig("net-cloud-bench", NET_TEST_FIXTURES) {}

    // Runs frames until `done`; false when an answer takes more than 10 s.
    bool Until(const bool& done) {
        // `done` comes in by reference, so the loop sees the callback's write; a copy would stay
        // false until the deadline. The flag is tested before the clock, so an answer that arrives
        // in the last frame still counts even if that frame ran past the 10 s.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            Frame();
        }
        return true;
    }
    // One call of the client, awaited: its ok.
    template <class Start>
    bool Call(Start start) {
        bool done = false;
        bool ok = false;
        start([&](bool success, const Network::Reply&) {
            done = true;
            ok = success;
        });
        // Until must come first: `ok` means something only once the callback has run.
        return Until(done) && ok;
    }
    // A new account through the whole chain: register, login, server list, server login, load.
    bool NewAccount() {
        Network& n = Network::instance();
        // Drops the previous account's data and server address, so that each chain starts from
        // nothing and the steps below have to supply them again.
        n.userdata = {};
        VerumoFW::ServerConfig::cur_serverurl.clear();
        // The process id separates runs and the counter separates accounts within a run, so
        // registration does not meet a name this run has already used. The same text serves as the
        // password.
        const std::string name = "bench-" + std::to_string(::getpid()) + "-" + std::to_string(++accounts);
        bool loaded = false;
        bool done = false;
        // The && chain keeps the order and stops at the first failure: each call is awaited before
        // the next starts, and later steps are not sent after a failed one.
        const bool ok = Call([&](auto cb) { n.Register(name, name, cb); }) &&
                        Call([&](auto cb) { n.Login(name, name, cb); }) &&
                        Call([&](auto cb) { n.GetServerList(cb); }) &&
                        Call([&](auto cb) { n.Login_Server("s2", cb); });
        if (!ok) {
            return false;
        }
        // The load's callback takes a third argument, the record, so it does not fit Call and is
        // awaited through Until directly.
        n.LoadData<PlayerData>([&](bool success, const Network::Reply&, const std::optional<PlayerData>&) {
            done = true;
            loaded = success;
        });
        return Until(done) && loaded;
    }
};

Rig& TheRig() {
    // Shared by the benchmarks that need the server. The account counter lives in it, so names
    // keep advancing when a benchmark function is run again.
    static Rig rig;
    return rig;
}

PlayerData SampleRecord() {
    PlayerData record;
    record.UserName = record.Password = "bench-player-0123456789";
    // Letters outside ASCII make the record carry multi-byte text through packing and comparison.
    record.NickName = "Ünïcødé 名前";
    record.PassHighestLevel = 120;
    record.UnlockHightestLevel = 121;
    record.CoinsNum = 4500;
    return record;
}

void BM_CloudSaveLoadRoundTrip(benchmark::State& state) {
    Rig& rig = TheRig();
    // Logging in happens once, before the timed loop, so the figure covers saves and loads only.
    if (!rig.NewAccount()) {
        state.SkipWithError("the account could not log in");
        return;
    }
    Network& n = Network::instance();
    PlayerData record = SampleRecord();
    for (auto _ : state) {
        // A new value each time, 4501, then 4502, makes a stale load visible: getting the previous
        // save back would fail the comparison.
        ++record.CoinsNum;
        bool done = false;
        bool same = false;
        if (!rig.Call([&](auto cb) { n.SaveData(record, cb); })) {
            state.SkipWithError("a save failed");
            break;
        }
        n.LoadData<PlayerData>([&](bool ok, const Network::Reply&, const std::optional<PlayerData>& back) {
            done = true;
            // Success alone is not enough: a record must be present and equal to the one just
            // saved.
            same = ok && back && *back == record;
        });
        if (!rig.Until(done) || !same) {
            state.SkipWithError("a load failed or differed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CloudSaveLoadRoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BlobPack(benchmark::State& state) {
    const PlayerData record = SampleRecord();
    for (auto _ : state) {
        // Packing alone, with no server and no frames involved.
        benchmark::DoNotOptimize(VerumoFW::CloudBlob::PackRecord(record));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BlobPack);

void BM_BlobUnpack(benchmark::State& state) {
    // Packed once outside the loop, so only unpacking is timed.
    const std::string blob = VerumoFW::CloudBlob::PackRecord(SampleRecord()).value();
    for (auto _ : state) {
        benchmark::DoNotOptimize(VerumoFW::CloudBlob::UnpackRecord<PlayerData>(blob));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BlobUnpack);

void BM_NewAccountChain(benchmark::State& state) {
    Rig& rig = TheRig();
    for (auto _ : state) {
        if (!rig.NewAccount()) {
            state.SkipWithError("the chain failed");
            break;
        }
    }
    // One item is a whole chain of five calls, not a single request.
    state.SetItemsProcessed(state.iterations());
}
// Wall-clock time, because much of a chain is spent waiting for replies, which CPU time would
// leave out.
BENCHMARK(BM_NewAccountChain)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
