// 100 hollow-out masks, each over its own target that moves every frame: the frame (each mask
// measures its target and stores the hole) and the meshes rebuilt after it.
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "WidgetBenchSupport.h"
#include "engine/ui/Image.h"
#include "widgets/HollowOutMask.h"

namespace {

constexpr int kMasks = 100;

struct MaskedScene {
    widgetbench::HeadlessCanvas scene;
    std::vector<engine::RectTransform*> targets;
    std::vector<widgets::HollowOutMask*> masks;

    MaskedScene() {
        for (int i = 0; i < kMasks; ++i) {
            engine::RectTransform* target = scene.Centred("Target", {120, 80});
            target->gameObject()->AddComponent<engine::Image>()->SetSprite(engine::Image::WhiteSprite());
            // A child that widens the measured bounds, as a label on a button does.
            widgetbench::MakeRect("Label", target, {0, 0}, {1, 1}, {0.5f, 0.5f}, {20, 0});
            auto* mask = scene.Centred("Mask", {1000, 1600})->gameObject()->AddComponent<widgets::HollowOutMask>();
            mask->SetTarget(target);
            targets.push_back(target);
            masks.push_back(mask);
        }
        scene.host->RunFrame(widgetbench::kFrame);
    }
};

void BM_HundredMasksOverMovingTargets(benchmark::State& state) {
    MaskedScene masked;
    long long frame = 0;
    for (auto _ : state) {
        ++frame;
        for (int i = 0; i < kMasks; ++i) {
            const float phase = static_cast<float>(frame) * 0.05f + static_cast<float>(i);
            masked.targets[static_cast<std::size_t>(i)]->SetAnchoredPosition(
                {300.0f * std::sin(phase), 500.0f * std::cos(phase * 0.7f)});
        }
        masked.scene.host->RunFrame(widgetbench::kFrame);
        for (widgets::HollowOutMask* mask : masked.masks) {
            benchmark::DoNotOptimize(mask->mesh().vertices.data());
        }
    }
    state.counters["masks"] = kMasks;
}
BENCHMARK(BM_HundredMasksOverMovingTargets)->Unit(benchmark::kMicrosecond);

}  // namespace
