// Levels per second of the pipe level generator, single-threaded, for each board size from
// 5 x 5 to 9 x 9 with the route counts the shipped level file uses for that size.
#include <benchmark/benchmark.h>

#include "game/generator/PipeLevelGenerator.h"
#include "game/generator/SeededRandom.h"
#include "tools/levelgen/LevelPlan.h"

namespace {

void BM_PipeLevel(benchmark::State& state) {
    const LevelPlan::Stage& stage = LevelPlan::StageOfSide(static_cast<int>(state.range(0)));
    engine::Result<PipeLevelGenerator> generator = PipeLevelGenerator::Create(LevelPlan::Settings(stage));
    if (!generator) {
        state.SkipWithError(generator.error().c_str());
        return;
    }
    SeededRandom random(1);
    std::int64_t tries = 0;
    for (auto _ : state) {
        engine::Result<PipeLevel> level = generator.value().Generate(random);
        if (!level) {
            state.SkipWithError(level.error().c_str());
            return;
        }
        tries += generator.value().tries();
        benchmark::DoNotOptimize(level.value().routes.data());
    }
    state.SetLabel(std::to_string(stage.pipeNumberMin) + "-" + std::to_string(stage.pipeNumberMax) +
                   " routes");
    state.counters["levels/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["tries/level"] =
        benchmark::Counter(static_cast<double>(tries) / static_cast<double>(state.iterations()));
}

BENCHMARK(BM_PipeLevel)->DenseRange(5, 9)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
