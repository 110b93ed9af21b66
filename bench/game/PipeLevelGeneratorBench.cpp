// Levels per second of the pipe level generator, single-threaded, for each board size from
// 5 x 5 to 9 x 9, with the route counts it made the shipped level file with before that file
// got a generator of its own.
#include <benchmark/benchmark.h>

#include "game/generator/PipeLevelGenerator.h"
#include "game/generator/SeededRandom.h"

namespace {

struct RouteCounts {
    int side;
    int pipeNumberMin;
    int pipeNumberMax;
};
constexpr RouteCounts kRouteCounts[] = {{5, 3, 4}, {6, 3, 5}, {7, 4, 6}, {8, 5, 7}, {9, 6, 9}};

void BM_PipeLevel(benchmark::State& state) {
    RouteCounts stage = kRouteCounts[0];
    for (const RouteCounts& counts : kRouteCounts) {
        stage = counts.side == state.range(0) ? counts : stage;
    }
    PipeGeneratorSettings settings;
    settings.maxColumn = stage.side;
    settings.pipeNumberMin = stage.pipeNumberMin;
    settings.pipeNumberMax = stage.pipeNumberMax;
    settings.maxTries = 2000000;
    engine::Result<PipeLevelGenerator> generator = PipeLevelGenerator::Create(settings);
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
