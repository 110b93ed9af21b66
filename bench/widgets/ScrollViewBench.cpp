// Frame cost of a scroll list of 10,000 entries on a headless UI host (no drawing): a glide at
// 3,000 units per second in one and three columns, an eased scroll over 5,000 lines, and a
// reset of a pool of 9,999 items. Heap
// allocations are counted per frame, those made inside the item-render handler apart.
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiHost.h"
#include "widgets/ScrollView.h"
#include "WidgetBenchSupport.h"

namespace {

std::atomic<long long> g_allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
// The replaced new above takes its memory from malloc; the compiler's check pairs it with the
// built-in new.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

using engine::RectTransform;
using engine::Vector2;
using widgetbench::kFrame;
using widgetbench::MakeRect;

// A 900 x 1300 list of 10,000 labelled entries, `columns` a line.
struct List {
    widgetbench::HeadlessCanvas scene;
    engine::UiHost* host = scene.host.get();
    widgets::ScrollView* view = nullptr;
    RectTransform* content = nullptr;
    long long handlerAllocations = 0;
    long long rendered = 0;

    explicit List(int columns) : List(columns, columns == 1 ? Vector2{860, 120} : Vector2{280, 280}) {}

    List(int columns, Vector2 cell) {
        RectTransform* root = scene.Centred("List", {900, 1300});
        RectTransform* viewport = MakeRect("Viewport", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        content = MakeRect("Content", viewport, {0, 1}, {0, 1}, {0, 1}, {0, 0});
        RectTransform* item = MakeRect("Item", content, {0, 1}, {0, 1}, {0.5f, 0.5f}, cell);
        item->gameObject()->AddComponent<engine::Image>()->SetSprite(engine::Image::WhiteSprite());
        RectTransform* label = MakeRect("Label", item, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
        label->gameObject()->AddComponent<engine::Text>();

        root->gameObject()->SetActive(false);
        view = root->gameObject()->AddComponent<widgets::ScrollView>();
        view->SetContent(content);
        view->SetPrefab(item);
        view->SetFixedCount(static_cast<std::uint32_t>(columns));
        view->SetSpace({10, 10});
        view->SetNumItems(10000);
        view->onItemRender().AddListener([this](std::int32_t entry, RectTransform* rendered) {
            const long long before = g_allocations.load(std::memory_order_relaxed);
            rendered->Find("Label")->GetComponent<engine::Text>()->SetText(std::to_string(entry));
            handlerAllocations += g_allocations.load(std::memory_order_relaxed) - before;
            ++this->rendered;
        });
        root->gameObject()->SetActive(true);
        for (int i = 0; i < 5; ++i) {
            host->RunFrame(kFrame);
        }
        if (!view->hasInit()) {
            throw std::runtime_error("the list was not built");
        }
    }
};

void Report(benchmark::State& state, const List& list, long long allocations, long long handler) {
    const auto frames = static_cast<double>(state.iterations());
    state.counters["allocs/frame"] = static_cast<double>(allocations - handler) / frames;
    state.counters["handler allocs/frame"] = static_cast<double>(handler) / frames;
    state.counters["rendered/frame"] = static_cast<double>(list.rendered) / frames;
}

// A glide held at 3,000 units per second; back to the top when the end comes near.
void BM_GlideAt3000(benchmark::State& state) {
    List list(static_cast<int>(state.range(0)));
    list.view->SetInertia(true);
    list.view->SetDecelerationRate(1.0f);  // no decay: the speed holds
    list.view->SetVelocity({0, 3000});
    for (int i = 0; i < 120; ++i) {  // warm-up: every pool item has shown a few entries
        list.host->RunFrame(kFrame);
    }
    const float end = list.content->rect().height - 3000.0f;
    list.rendered = 0;
    list.handlerAllocations = 0;
    const long long start = g_allocations.load();
    for (auto _ : state) {
        if (list.content->anchoredPosition().y > end) {
            state.PauseTiming();
            list.content->SetAnchoredPosition({0, 0});
            list.view->SetVelocity({0, 3000});
            state.ResumeTiming();
        }
        list.host->RunFrame(kFrame);
    }
    Report(state, list, g_allocations.load() - start, list.handlerAllocations);
}
BENCHMARK(BM_GlideAt3000)->Arg(1)->Arg(3)->ArgName("columns");

// The same list at rest: what a frame of the host costs without the list moving.
void BM_RestingFrame(benchmark::State& state) {
    List list(1);
    list.rendered = 0;
    list.handlerAllocations = 0;
    const long long start = g_allocations.load();
    for (auto _ : state) {
        list.host->RunFrame(kFrame);
    }
    Report(state, list, g_allocations.load() - start, list.handlerAllocations);
}
BENCHMARK(BM_RestingFrame);

// An eased scroll of half a second from the top to entry 5,000 and back, every frame of it.
void BM_ScrollTo5000Lines(benchmark::State& state) {
    List list(1);
    list.rendered = 0;
    list.handlerAllocations = 0;
    const long long start = g_allocations.load();
    long long frames = 0;
    bool down = true;
    for (auto _ : state) {
        list.view->ScrollTo(down ? 5000 : 0, 0.5f);
        while (list.view->autoScroll().Enable) {
            list.host->RunFrame(kFrame);
            ++frames;
        }
        down = !down;
    }
    state.counters["frames/scroll"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["allocs/scroll"] =
        static_cast<double>(g_allocations.load() - start - list.handlerAllocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ScrollTo5000Lines)->Unit(benchmark::kMicrosecond);

// ResetList on a pool of 9,999 items (99 small cells across 101 lines): every item destroyed
// and made again, in the frame that runs the build.
void BM_ResetListOf9999Items(benchmark::State& state) {
    List list(99, {9, 3});
    for (auto _ : state) {
        list.view->ResetList();
        list.host->RunFrame(kFrame);
    }
    state.counters["pool"] = static_cast<double>(list.view->virtualItems().size());
}
BENCHMARK(BM_ResetListOf9999Items)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
