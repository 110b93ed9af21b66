// Cost of the frame-rate overlay per frame on a headless 540 x 960 target: the frame with the
// overlay's measuring and its immediate GUI pass gathered and drawn, beside the same frame
// without the overlay.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/base/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiHost.h"
#include "net/FPSCounter.h"

namespace {

void RunDrawnFrames(benchmark::State& state, bool withOverlay) {
    engine::FrameLoop loop;
    const bool wasDebug = engine::Application::isDebugBuild();
    engine::Application::SetDebugBuild(true);
    engine::UiHostOptions options;
    options.headless = true;
    options.drawHeadlessFrames = true;
    auto host = engine::UiHost::Create(options);
    if (!host) {
        state.SkipWithError(host.error().c_str());
        return;
    }
    if (withOverlay) {
        engine::GameObject::Create("FPSCounter")->AddComponent<VerumoFW::FPSCounter>();
    }
    for (auto _ : state) {
        // A 1/30 s step changes the shown rate now and then, as a real run does.
        host.value()->RunFrame(1.0 / 30.0);
    }
    state.counters["drawn"] = static_cast<double>(host.value()->framesDrawn());
    host.value().reset();
    engine::Application::SetDebugBuild(wasDebug);
}

void BM_FrameWithoutOverlay(benchmark::State& state) {
    RunDrawnFrames(state, false);
}
void BM_FrameWithOverlay(benchmark::State& state) {
    RunDrawnFrames(state, true);
}

BENCHMARK(BM_FrameWithoutOverlay);
BENCHMARK(BM_FrameWithOverlay);

}  // namespace

BENCHMARK_MAIN();
