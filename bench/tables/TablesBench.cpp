// The text lookup per call, the tables' fill, and what the tables cost in the binary and in
// resident memory (reported as counters: bytes of text in the constant rows, bytes the filled
// dictionaries add to the resident set).
#include <benchmark/benchmark.h>

#include <fstream>
#include <unistd.h>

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

}  // namespace

BENCHMARK_MAIN();
