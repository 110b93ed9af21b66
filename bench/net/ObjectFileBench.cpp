// Encrypted object files (binary record under AES-128-CBC) written and read back, in MB/s of
// record bytes, beside the openssl command encrypting and decrypting the same bytes.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/base/Archive.h"
#include "engine/base/BinaryFormatter.h"
#include "engine/base/Files.h"
#include "net/Tool.h"
#include "tests/net/support/SpawnCommand.h"

namespace {

// AES-128 takes a key of exactly 16 bytes, which is the length of this text without its
// terminating zero.
constexpr char kKey[] = "K3y-of/16_chars!";
// The bytes of kKey as hexadecimal, two digits for each byte, because the openssl command takes -K
// and -iv in that form. A change to kKey has to be repeated here, or the two sides no longer work
// under the same key.
constexpr char kKeyHex[] = "4b33792d6f662f31365f636861727321";

// Nearly all the bytes of a record are in blob, so its length sets the size of the file under
// test; coins adds a small field of another type.
struct SaveRecord {
    static constexpr std::string_view kTypeName = "SaveRecord";
    std::int64_t coins = 0;
    std::string blob;
    void Serialize(engine::Archive& ar) {
        ar.Field("coins", coins);
        ar.Field("blob", blob);
    }
};

// A scratch directory that lives as long as the benchmark call. The process id in its name keeps
// two runs at the same time out of each other's files. The path is initialised before the
// constructor body runs, so the directory can be created there.
struct Folder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("object-file-bench-" + std::to_string(::getpid()));
    Folder() { std::filesystem::create_directories(path); }
    ~Folder() {
        std::error_code ec;
        // The overload with an error code is used because an exception leaving a destructor would
        // end the program; a failed removal just leaves the directory behind.
        std::filesystem::remove_all(path, ec);
    }
    std::string File(const std::string& name) const { return (path / name).string(); }
};

SaveRecord RecordOf(std::int64_t bytes) {
    SaveRecord record;
    record.coins = 1234;
    record.blob.resize(static_cast<std::size_t>(bytes));
    for (std::size_t i = 0; i < record.blob.size(); ++i) {
        // The cast keeps the low eight bits. The product alone would repeat every 256 bytes; the
        // shifted index alters it from one 128-byte stretch to the next, so index 0 gives 0 while
        // index 256 gives 0 ^ 2 = 2.
        record.blob[i] = static_cast<char>((i * 131) ^ (i >> 7));
    }
    return record;
}

void BM_ObjectFileWrite(benchmark::State& state) {
    Folder folder;
    // Built ahead of the loop, so filling the blob is not part of the measured time.
    const SaveRecord record = RecordOf(state.range(0));
    const std::string file = folder.File("save.bin");
    for (auto _ : state) {
        if (!VerumoFW::Tool::SerializeObjectToFile(file, record, kKey).ok()) {
            // SkipWithError does not leave a range-based loop by itself, so the break has to
            // follow it.
            state.SkipWithError("the object file was not written");
            break;
        }
    }
    // Counts the blob's length only; coins and what the format and the cipher add are left out of
    // the rate.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_ObjectFileRead(benchmark::State& state) {
    Folder folder;
    const std::string file = folder.File("save.bin");
    // One file is written before timing starts and each iteration reads that same file, so the
    // result holds reading, decryption and parsing but no writing.
    if (!VerumoFW::Tool::SerializeObjectToFile(file, RecordOf(state.range(0)), kKey).ok()) {
        state.SkipWithError("the object file was not written");
        return;
    }
    for (auto _ : state) {
        auto back = VerumoFW::Tool::DeserializeObjectFromFile<SaveRecord>(file, kKey);
        if (!back.ok()) {
            state.SkipWithError("the object file did not read back");
            break;
        }
        benchmark::DoNotOptimize(back.value().blob.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// The openssl command on the same record bytes: one encryption and one decryption a round, so
// compare it with a write plus a read (the command's own start-up is part of its cost).
void BM_OpensslCommandRoundTrip(benchmark::State& state) {
    Folder folder;
    const std::string plain = folder.File("plain.bin");
    const std::string sealed = folder.File("sealed.bin");
    const std::string back = folder.File("back.bin");
    // The plain file holds the serialized record and not just the blob, so openssl gets the
    // record's format bytes as well.
    if (!engine::Files::WriteAtomic(plain, engine::BinaryFormatter::Serialize(RecordOf(state.range(0)))).ok()) {
        state.SkipWithError("the record bytes were not written");
        return;
    }
    for (auto _ : state) {
        const auto encrypted = nettest::SpawnCommand(
            {"openssl", "enc", "-e", "-aes-128-cbc", "-K", kKeyHex, "-iv", kKeyHex, "-in", plain, "-out", sealed});
        const auto decrypted = nettest::SpawnCommand(
            {"openssl", "enc", "-d", "-aes-128-cbc", "-K", kKeyHex, "-iv", kKeyHex, "-in", sealed, "-out", back});
        // Both results are looked at after both commands have run. The first one tells a missing
        // program from a failing one, as it is the first to need openssl.
        if (encrypted != nettest::CommandResult::Ok || decrypted != nettest::CommandResult::Ok) {
            state.SkipWithError(encrypted == nettest::CommandResult::NotStarted ? "openssl is not installed"
                                                                                : "openssl failed");
            break;
        }
    }
    // The size is counted once although the bytes pass through openssl twice, which makes this a
    // rate for the pair, as in BM_ObjectFileRoundTrip.
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_ObjectFileRoundTrip(benchmark::State& state) {
    Folder folder;
    const SaveRecord record = RecordOf(state.range(0));
    const std::string file = folder.File("save.bin");
    for (auto _ : state) {
        // The read is skipped when the write fails, because || stops at the first true operand.
        if (!VerumoFW::Tool::SerializeObjectToFile(file, record, kKey).ok() ||
            !VerumoFW::Tool::DeserializeObjectFromFile<SaveRecord>(file, kKey).ok()) {
            state.SkipWithError("the object file did not make the round trip");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

constexpr std::int64_t kSmall = 64 * 1024;
constexpr std::int64_t kLarge = 16 * 1024 * 1024;

// Wall time is used for all four, since the openssl processes do their work outside this one and
// its own CPU time would miss it.
BENCHMARK(BM_ObjectFileWrite)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ObjectFileRead)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ObjectFileRoundTrip)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpensslCommandRoundTrip)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
