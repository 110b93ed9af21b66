// The level file maker's costs, single-threaded: levels with one solution made per second by its
// generator and solver for the larger boards, and the solver's time to prove one shipped 9 x 9
// level has a single solution. The pipe level generator's own rate is in PipeLevelGeneratorBench.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "game/generator/SeededRandom.h"
#include "game/level/Map.h"
#include "tools/levelgen/LevelPlan.h"
#include "tools/levelgen/LevelSolver.h"
#include "tools/levelgen/UniqueLevelMaker.h"

namespace {

// One try per iteration; the rate of tries that give a level is the figure that counts.
void BM_UniqueLevel(benchmark::State& state) {
    const LevelPlan::Stage& stage = LevelPlan::StageOfSide(static_cast<int>(state.range(0)));
    SeededRandom random(1);
    std::int64_t made = 0;
    for (auto _ : state) {
        const int routes = random.Range(stage.pipeNumberMin, stage.pipeNumberMax + 1);
        std::optional<UniqueLevelMaker::Made> level = UniqueLevelMaker::TryMake(stage.side, routes, random);
        made += level ? 1 : 0;
        benchmark::DoNotOptimize(level);
    }
    state.counters["unique levels/s"] = benchmark::Counter(static_cast<double>(made), benchmark::Counter::kIsRate);
    state.counters["tries/level"] =
        benchmark::Counter(made > 0 ? static_cast<double>(state.iterations()) / static_cast<double>(made) : 0.0);
}
BENCHMARK(BM_UniqueLevel)->DenseRange(7, 9)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The solver over the shipped 9 x 9 levels in turn, each proved to have one solution.
void BM_Solve9x9(benchmark::State& state) {
    engine::Resources::SetRoot(BENCH_ASSETS_DIR);
    if (!Map::LoadMap().ok()) {
        state.SkipWithError("the shipped level file cannot be loaded");
        return;
    }
    std::vector<const ObjectMap*> levels;
    for (const ObjectMap& level : Map::listObjectMap) {
        if (level.listMap.size() == 81) {
            levels.push_back(&level);
        }
    }
    if (levels.empty()) {
        state.SkipWithError("no 9 x 9 level");
        return;
    }
    std::size_t next = 0;
    for (auto _ : state) {
        const LevelSolver::Outcome outcome = LevelSolver::Solve(levels[next]->listMap);
        if (outcome.solutions != 1) {
            state.SkipWithError("a shipped level without exactly one solution");
            return;
        }
        next = (next + 1) % levels.size();
    }
    state.SetLabel(std::to_string(levels.size()) + " levels");
}
BENCHMARK(BM_Solve9x9)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
