// Frame cost of the in-game board: a 9 x 9 grid of cells, each a raycast-only cell object with
// four child images (background tint, frame, pipe, endpoint), laid out by a grid layout on a
// 1080 x 1920 reference canvas and drawn into a 540 x 960 offscreen target.
#include <sys/resource.h>

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/base/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRegistry.h"
#include "engine/ui/UiRenderer.h"

namespace {

using namespace engine;

// Draws nothing; it only takes the pointer, as board cells do.
class HitArea : public Graphic {
public:
    // An empty mesh leaves nothing to draw, while the object is still a Graphic that a ray can
    // find.
    void OnPopulateMesh(VertexHelper& vh) override { vh.Clear(); }
};

// The scene shared by the benchmarks below. The raw pointers refer to objects created through
// GameObject::Create and are not deleted here. Members are destroyed in reverse order, so the
// renderer goes before the loop.
struct Board {
    std::unique_ptr<FrameLoop> loop;
    std::unique_ptr<Renderer> renderer;
    RectTransform* grid = nullptr;
    Canvas* canvas = nullptr;
    std::vector<Image*> pipes;

    Board() {
        // Made before the first GameObject. The loop is never stepped in these benchmarks; they
        // call layout, raycast and drawing directly, so each cost can be timed alone.
        loop = std::make_unique<FrameLoop>();
        RegisterUiComponents();
        // Set before the CanvasScaler is applied below, and equal to the size of the offscreen
        // target.
        Application::SetScreenSize(540, 960);
        auto r = Renderer::CreateOffscreen(540, 960);
        if (!r) {
            throw std::runtime_error(r.error());
        }
        renderer = std::move(r.value());
        GameObject* cgo = GameObject::Create("Canvas");
        cgo->AddComponent<RectTransform>();
        canvas = cgo->AddComponent<Canvas>();
        cgo->AddComponent<CanvasScaler>()->Apply();
        GameObject* ggo = GameObject::Create("Grid", cgo->transform());
        grid = ggo->AddComponent<RectTransform>();
        // Nine cells of 108 and eight gaps of 2 take 988, so the board fits into 1000 with 6 to
        // spare on each side.
        grid->SetSizeDelta({1000, 1000});
        auto* layout = ggo->AddComponent<GridLayoutGroup>();
        layout->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
        layout->SetConstraintCount(9);
        layout->SetCellSize({108, 108});
        layout->SetSpacing({2, 2});
        layout->SetChildAlignment(TextAnchor::MiddleCenter);
        auto sprite = Image::WhiteSprite();
        const char* names[4] = {"imgBg", "imgKuang", "imgPipe", "imgPoint"};
        for (int i = 0; i < 81; ++i) {
            GameObject* cell = GameObject::Create(std::to_string(i), grid);
            cell->AddComponent<RectTransform>();
            cell->AddComponent<HitArea>();
            for (int k = 0; k < 4; ++k) {
                GameObject* part = GameObject::Create(names[k], cell->transform());
                auto* rt = part->AddComponent<RectTransform>();
                // Stretched over the whole cell, each part is then shrunk by its size delta: k = 0
                // keeps 108 x 108, k = 3 gets 96 x 96.
                rt->SetAnchors({0, 0}, {1, 1});
                rt->SetSizeDelta({-4.0f * k, -4.0f * k});
                auto* img = part->AddComponent<Image>();
                img->SetSprite(sprite);
                // Leaves the cell's HitArea as the one part meant to take the pointer.
                img->SetRaycastTarget(false);
                img->SetColor({0.2f * k, 0.5f, 1.0f - 0.2f * k, 1.0f});
                if (k == 2) {
                    // Collected in cell order, so pipes[i] belongs to cell i; BM_Frame indexes all
                    // 81 of them.
                    pipes.push_back(img);
                }
            }
        }
        // Places the cells once, so raycasting and drawing have a laid-out board even when
        // BM_Layout is filtered out.
        LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    }
};

// Built on the first call and kept until the process ends. Callers fetch it before their timed
// loop, which keeps construction out of the figures; changes one benchmark makes to the board
// remain for the next.
Board& TheBoard() {
    static Board board;
    return board;
}

// ru_maxrss is the peak of the whole process, in kilobytes on Linux, and it never falls. A later
// benchmark therefore also reports what earlier ones reached.
void ReportPeakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_Layout(benchmark::State& state) {
    Board& b = TheBoard();
    for (auto _ : state) {
        LayoutRebuilder::ForceRebuildLayoutImmediate(b.grid);
    }
    ReportPeakMemory(state);
}

void BM_Raycast(benchmark::State& state) {
    Board& b = TheBoard();
    int i = 0;
    for (auto _ : state) {
        // Walks a 9 x 9 set of points from -400 to 400 in steps of 100, column first: i = 13 gives
        // (0, -300), and i = 81 starts over at (-400, -400).
        Vector2 screen =
            b.canvas->WorldToScreen({-400.0f + (i % 9) * 100.0f, -400.0f + (i / 9 % 9) * 100.0f, 0});
        benchmark::DoNotOptimize(EventSystem::current().RaycastAll(screen));
        ++i;
    }
    ReportPeakMemory(state);
}

void BM_Render(benchmark::State& state) {
    Board& b = TheBoard();
    for (auto _ : state) {
        b.renderer->BeginFrame();
        UiRenderer::Draw(*b.renderer);
        b.renderer->EndFrame();
    }
    // The count from the last Draw call, not a sum over the iterations.
    state.counters["meshes"] = UiRenderer::lastDrawCount();
    ReportPeakMemory(state);
}

// What one frame of play costs: the layout pass, a pointer ray, a route step repainting pipes,
// and drawing the board.
void BM_Frame(benchmark::State& state) {
    Board& b = TheBoard();
    int i = 0;
    for (auto _ : state) {
        LayoutRebuilder::ForceRebuildLayoutImmediate(b.grid);
        // Only x moves here; y stays 0, so the same nine points repeat.
        Vector2 screen = b.canvas->WorldToScreen({-400.0f + (i % 9) * 100.0f, 0, 0});
        benchmark::DoNotOptimize(EventSystem::current().RaycastAll(screen));
        // Marks one pipe per iteration, before the draw, so that the repaint belongs to this
        // frame: i = 83 marks pipes[2].
        b.pipes[static_cast<size_t>(i % 81)]->SetVerticesDirty();
        b.renderer->BeginFrame();
        UiRenderer::Draw(*b.renderer);
        b.renderer->EndFrame();
        ++i;
    }
    ReportPeakMemory(state);
}

BENCHMARK(BM_Layout)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Raycast)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Render)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
