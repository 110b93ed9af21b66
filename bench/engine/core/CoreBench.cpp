#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Tween.h"

namespace {

// A typical per-frame component: a little arithmetic on its transform every frame.
class Spinner : public engine::Component {
protected:
    void Update() override {
        engine::Vector3 e = transform()->localEulerAngles();
        e.z += 90.0f * engine::Time::deltaTime();
        transform()->SetLocalEulerAngles(e);
    }
};

// One frame over 1,000 objects (100 roots with 9 children each), each with a per-frame component.
void BM_FrameStep1000Objects(benchmark::State& state) {
    engine::FrameLoop loop;
    for (int i = 0; i < 100; ++i) {
        engine::GameObject* parent = engine::GameObject::Create("Group");
        parent->AddComponent<Spinner>();
        for (int j = 0; j < 9; ++j) {
            engine::GameObject::Create("Item", parent->transform())->AddComponent<Spinner>();
        }
    }
    loop.Step(0.016);
    for (auto _ : state) {
        loop.Step(0.016);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameStep1000Objects);

// One frame with 100 running tweens (endless yoyo moves, so the count stays at 100).
void BM_FrameStep100Tweens(benchmark::State& state) {
    engine::FrameLoop loop;
    for (int i = 0; i < 100; ++i) {
        engine::GameObject* go = engine::GameObject::Create("Tweened");
        engine::DOLocalMove(go->transform(), {100.0f, 50.0f, 0.0f}, 1.0f)
            .SetEase(engine::Ease::InOutSine)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    loop.Step(0.016);
    for (auto _ : state) {
        loop.Step(0.016);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_FrameStep100Tweens);

}  // namespace

BENCHMARK_MAIN();
