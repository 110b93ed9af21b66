// One paint step of the scratch card on a 512 x 512 mask: the ray cast, the paint camera's
// render of the brush, the compositing pass and the copy, with the stroke moving along the card.
#include <memory>

#include <benchmark/benchmark.h>

#include "engine/base/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/Material.h"
#include "engine/ui/Physics.h"
#include "engine/ui/RenderTexture.h"
#include "engine/ui/Shader.h"
#include "widgets/GuaCaiPiao.h"
#include "widgets/WidgetComponents.h"

namespace {

void BM_ScratchPaintStep512(benchmark::State& state) {
    engine::FrameLoop loop;
    RegisterWidgetComponents();
    engine::Application::SetScreenSize(1080, 1920);
    constexpr int kPaintLayer = 8;
    engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
    engine::GameObject* cover = engine::GameObject::Create("Cover");
    cover->transform()->SetPosition({0, 0, 10});
    cover->AddComponent<engine::BoxCollider>()->size = {4, 4, 0.2f};

    auto* paint = engine::GameObject::Create("PaintCamera")->AddComponent<engine::Camera>();
    paint->SetOrthographicSize(2);
    paint->SetCullingMask(engine::Layers::Mask(kPaintLayer));
    paint->SetBackgroundColor(engine::Color::black());
    paint->SetTargetTexture(std::make_shared<engine::RenderTexture>(512, 512));
    engine::GameObject* brushGo = engine::GameObject::Create("Brush");
    brushGo->SetLayer(kPaintLayer);
    auto* brush = brushGo->AddComponent<engine::LineRenderer>();

    auto* card = engine::GameObject::Create("Card")->AddComponent<widgets::GuaCaiPiao>();
    card->rtCamera = engine::Ref<engine::Camera>(paint);
    card->lineBrush = engine::Ref<engine::LineRenderer>(brush);
    card->currentRT = std::make_shared<engine::RenderTexture>(512, 512);
    card->previrousRT = std::make_shared<engine::RenderTexture>(512, 512);
    card->blitMaterial = std::make_shared<engine::Material>(engine::Shader::Find("Scratch/Composite"));
    card->renderMaterial = std::make_shared<engine::Material>(engine::Shader::Find("Scratch/Cover"));
    card->brushWidth = 0.3f;
    loop.Step(1.0f / 60.0f);  // the set-up
    card->MouseDown();

    const engine::Camera* main = engine::Camera::main();
    int i = 0;
    for (auto _ : state) {
        // A zig-zag across the card, a short segment per step as a finger makes.
        const float x = -1.8f + 0.05f * static_cast<float>(i % 72);
        const float y = (i / 72) % 2 == 0 ? -1.0f : 1.0f;
        card->MouseDrag(main->WorldToScreenPoint({x, y, 10}));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScratchPaintStep512)->Unit(benchmark::kMillisecond);

}  // namespace
