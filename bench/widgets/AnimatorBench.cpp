// The effect widgets at scale, without a host (nothing drawn): one frame of 0.02 s, which runs
// exactly one FrameController tick, over 1,000 flip-book animators, beside the same frame with
// every animator held (the rest of the frame); and the activation of 1,000 effect sequencers of
// four steps each (saving, start states, the first step's tweens), then a frame of their tweens.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/base/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistry.h"
#include "widgets/FrameAnimator.h"
#include "widgets/FrameController.h"
#include "widgets/UIAnimator.h"

namespace {

// Used both as the engine's fixed step and as the length of the measured frames; the two have to
// stay equal for one frame to mean one tick.
constexpr double kFixedStep = 0.02;
constexpr int kAnimators = 1000;

// The least scene the widgets need: components registered, the asset root set, a camera and a
// canvas. Each benchmark call builds its own, outside the timed loop. The frame loop is a member,
// so it exists before the constructor body creates the first object.
struct World {
    World() {
        engine::RegisterUiComponents();
        engine::Resources::SetRoot(BENCH_ASSETS_DIR);
        engine::Application::SetScreenSize(1080, 1920);
        engine::Time::SetFixedDeltaTime(static_cast<float>(kFixedStep));
        engine::GameObject* camera = engine::GameObject::Create("Main Camera");
        camera->AddComponent<engine::Camera>()->SetOrthographicSize(960.0f);
        engine::GameObject* root = engine::GameObject::Create("Canvas");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::Canvas>();
        root->AddComponent<engine::CanvasScaler>()->Apply();
        // Read last, after the RectTransform has been added, so it is the transform the root ends
        // up with.
        canvas = root->transform();
    }
    engine::Image* MakeImage(const std::string& name, engine::Transform* parent) const {
        auto* rect = engine::GameObject::Create(name, parent)->AddComponent<engine::RectTransform>();
        rect->SetSizeDelta({60, 60});
        auto* image = rect->gameObject()->AddComponent<engine::Image>();
        image->SetSprite(engine::Image::WhiteSprite());
        return image;
    }

    engine::FrameLoop loop;
    engine::Transform* canvas = nullptr;
};

void FrameControllerTick(benchmark::State& state) {
    const bool playing = state.range(0) != 0;
    World world;
    engine::GameObject::Create("Controller")->AddComponent<widgets::FrameController>();
    std::vector<std::shared_ptr<const engine::Sprite>> frames;
    // The nine sprites, "Atlas/AniCoin:1" to "Atlas/AniCoin:9", are loaded once. Each animator
    // copies the list of shared pointers and not the sprites themselves.
    for (int i = 1; i <= 9; ++i) {
        frames.push_back(engine::Image::LoadSpriteRef("Atlas/AniCoin:" + std::to_string(i), "bench"));
    }
    for (int i = 0; i < kAnimators; ++i) {
        engine::Image* image = world.MakeImage("Coin" + std::to_string(i), world.canvas);
        auto* ani = image->gameObject()->AddComponent<widgets::FrameAnimator>();
        ani->frameSprites = frames;
        // Different lengths, so the frames change in different ticks.
        ani->播放时长 = 0.5f + 0.001f * static_cast<float>(i);
        // Looping keeps the animators busy for as many iterations as the library chooses. The
        // longest lasts 0.5 + 0.999 = 1.499 s, about 75 ticks of 0.02 s, and would otherwise run
        // out during the measurement.
        ani->循环播放 = true;
        // The only setting that differs between the two cases, so the gap between their times is
        // the cost of playing.
        ani->自动播放 = playing;
        ani->img = engine::Ref<engine::Image>(image);
    }
    world.loop.Step(kFixedStep);  // the Starts
    for (auto _ : state) {
        world.loop.Step(kFixedStep);
    }
    // Counts one item per animator and frame, in the held case too, so the two rates can be
    // compared directly.
    state.SetItemsProcessed(state.iterations() * kAnimators);
    state.SetLabel(playing ? "1,000 animators playing" : "1,000 animators held");
}
BENCHMARK(FrameControllerTick)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void UIAnimatorActivation(benchmark::State& state) {
    World world;
    std::vector<widgets::UIAnimator*> animators;
    for (int i = 0; i < kAnimators; ++i) {
        engine::GameObject* group = engine::GameObject::Create("Intro" + std::to_string(i), world.canvas);
        group->AddComponent<engine::RectTransform>();
        engine::Image* image = world.MakeImage("Element", group->transform());
        engine::GameObject* holder = engine::GameObject::Create("Effects", group->transform());
        // Switched off before the component is added, so the sequencer is not activated while its
        // step list is still empty. The first activation is then the one in the timed loop.
        holder->SetActive(false);
        auto* animator = holder->AddComponent<widgets::UIAnimator>();
        animator->自动播放 = true;
        // All four steps act on the same image, so each sequencer has one element to save and to
        // move.
        for (auto action : {widgets::UIAnimatorType::从左淡入, widgets::UIAnimatorType::渐大,
                            widgets::UIAnimatorType::左旋转, widgets::UIAnimatorType::弹跳}) {
            // The reference is good only until the next emplace_back, which may move the list's
            // elements; it is used within this pass alone.
            widgets::UIEffect& step = animator->动作列表.emplace_back();
            step.target = engine::Ref<engine::Transform>(image->transform());
            step.action = action;
            step.dur = 0.5f;
            step.completeTime = 0.25f;
            step.data1 = 40.0f;
            step.data2 = 2.0f;
        }
        animators.push_back(animator);
    }
    for (auto _ : state) {
        for (widgets::UIAnimator* animator : animators) {
            // With 自动播放 set, switching the holder on is what starts the sequence, so this loop is
            // the activation being measured.
            animator->gameObject()->SetActive(true);
        }
        world.loop.Step(1.0 / 60);
        // The reset is not timed. The holders are switched off so that the next SetActive(true) is
        // a real change again. The tweens are then killed, because at 0.5 s they outlast the
        // single frame of 1/60 s and would pile up from one iteration to the next.
        state.PauseTiming();
        for (widgets::UIAnimator* animator : animators) {
            animator->gameObject()->SetActive(false);
        }
        engine::Tween::KillAll();
        state.ResumeTiming();
    }
    // A sequencer counts as one item, whatever its number of steps, so the rate is in activations
    // per second.
    state.SetItemsProcessed(state.iterations() * kAnimators);
    state.SetLabel("activation of 1,000 sequencers and their first frame");
}
BENCHMARK(UIAnimatorActivation)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
