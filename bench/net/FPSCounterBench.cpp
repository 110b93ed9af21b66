// Cost of the frame-rate overlay per frame on a headless 540 x 960 target, beside the same
// frames without it: frames as the loop runs them (measuring, the GUI pass gathered, a picture
// drawn only when the shown numbers changed), and a picture drawn every time (the labels'
// rasterising included).

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/base/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiHost.h"
#include "net/FPSCounter.h"

namespace {

void RunFrames(benchmark::State& state, bool withOverlay, bool drawEveryFrame) {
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
        if (drawEveryFrame) {
            host.value()->DrawNow();
        }
    }
    state.counters["drawn"] = static_cast<double>(host.value()->framesDrawn());
    host.value().reset();
    engine::Application::SetDebugBuild(wasDebug);
}

void BM_FrameWithoutOverlay(benchmark::State& state) {
    RunFrames(state, false, false);
}
void BM_FrameWithOverlay(benchmark::State& state) {
    RunFrames(state, true, false);
}
void BM_DrawnFrameWithoutOverlay(benchmark::State& state) {
    RunFrames(state, false, true);
}
void BM_DrawnFrameWithOverlay(benchmark::State& state) {
    RunFrames(state, true, true);
}

BENCHMARK(BM_FrameWithoutOverlay);
BENCHMARK(BM_FrameWithOverlay);
BENCHMARK(BM_DrawnFrameWithoutOverlay);
BENCHMARK(BM_DrawnFrameWithOverlay);

}  // namespace

BENCHMARK_MAIN();
