// The text lookup per call, the tables' fill, and what the tables cost in the binary and in
// memory (reported as counters: bytes of text in the constant rows; bytes a refill adds to the
// resident set of a heap that already held the tables once; heap and resident bytes the first
// fill adds in a fresh process, which is what a game that touches the tables pays).
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/DataManager.h"
#include "shell/Tool.h"
#include "tables/AllLevelConfig.h"
#include "tables/LanguageTable.h"
#include "tables/TableData.h"

namespace {

long ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

void BM_GetLanguageStrHit(benchmark::State& state) {
    DataManager::Instance().playerData.curLanguage = static_cast<std::int32_t>(state.range(0));
    LanguageTable::list();
    const double ids[] = {1, 30, 250, 605, 10100, 10234};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Tool::GetLanguageStr(ids[i++ % std::size(ids)]).size());
    }
    DataManager::Instance().playerData = PlayerData{};
}
BENCHMARK(BM_GetLanguageStrHit)->Arg(1)->Arg(0)->Arg(9);

void BM_FillLanguageTable(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(LanguageTable::Build().size());
    }
}
BENCHMARK(BM_FillLanguageTable)->Unit(benchmark::kMicrosecond);

void BM_FillLevelTable(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(AllLevelConfig::Build().size());
    }
}
BENCHMARK(BM_FillLevelTable)->Unit(benchmark::kMicrosecond);

void BM_TableMemory(benchmark::State& state) {
    std::size_t textBytes = 0;
    for (std::size_t r = 0; r < tables::data::kLanguageRowCount; ++r) {
        for (std::string_view cell : tables::data::kLanguageRows[r].cells) textBytes += cell.size() + 1;
    }
    const std::size_t arrayBytes = tables::data::kLanguageRowCount * sizeof(tables::data::LanguageRowData) +
                                   tables::data::kLevelRowCount * sizeof(tables::data::LevelRowData);
    long added = 0;
    for (auto _ : state) {
        const long before = ResidentBytes();
        auto texts = LanguageTable::Build();
        auto levels = AllLevelConfig::Build();
        added = ResidentBytes() - before;
        benchmark::DoNotOptimize(texts.size() + levels.size());
    }
    state.counters["binary_text_bytes"] = static_cast<double>(textBytes);
    state.counters["binary_array_bytes"] = static_cast<double>(arrayBytes);
    state.counters["resident_bytes_added"] = static_cast<double>(added);
}
BENCHMARK(BM_TableMemory)->Iterations(1);

constexpr const char* kFirstFillProbe = "--first-fill-probe";

// Run as its own process (before the benchmark library starts): the first fill of both tables,
// printed as "HEAP_BYTES RESIDENT_BYTES" added by it.
int FirstFillProbe() {
    const long heapBefore = static_cast<long>(mallinfo2().uordblks);
    const long residentBefore = ResidentBytes();
    const std::size_t rows = LanguageTable::list().size() + AllLevelConfig::list().size();
    const long heapAdded = static_cast<long>(mallinfo2().uordblks) - heapBefore;
    const long residentAdded = ResidentBytes() - residentBefore;
    std::printf("%ld %ld %zu\n", heapAdded, residentAdded, rows);
    return 0;
}

// The first fill in a fresh process: this binary started again as the probe.
void BM_FirstFillMemory(benchmark::State& state) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    long heapAdded = 0, residentAdded = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        FILE* probe = popen(("'" + self + "' " + kFirstFillProbe).c_str(), "r");
        if (probe == nullptr || std::fscanf(probe, "%ld %ld %zu", &heapAdded, &residentAdded, &rows) != 3) {
            if (probe != nullptr) pclose(probe);
            state.SkipWithError("the first-fill probe gave no answer");
            return;
        }
        if (pclose(probe) != 0) {
            state.SkipWithError("the first-fill probe failed");
            return;
        }
    }
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["heap_bytes_added"] = static_cast<double>(heapAdded);
    state.counters["resident_bytes_added"] = static_cast<double>(residentAdded);
}
BENCHMARK(BM_FirstFillMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], kFirstFillProbe) == 0) {
        return FirstFillProbe();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
