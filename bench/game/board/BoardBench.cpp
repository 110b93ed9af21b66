// The board's costs: a frame of the headless UI while a route is dragged back and forth across a
// 9 x 9 board, the route rules alone for the same drag, and loading the shipped level file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiHost.h"
#include "engine/ui/UiRegistry.h"
#include "game/board/BoardComponents.h"
#include "game/board/BoardShell.h"
#include "game/board/GameContent.h"
#include "game/level/BoardSize.h"
#include "game/level/Map.h"
#include "shell/DataManager.h"

namespace {

// Keeps the level to itself: the benchmark runs without the screen manager.
class QuietShell : public BoardShell {
public:
    double GetCurLevel() override { return level; }
    void SetCurLevel(double value) override { level = value; }
    void ReportPass(engine::Vector3, float) override {}
    void DestroyScreen(const std::string&) override {}
    double level = 0;
};

// The longest stored solution route of a 9 x 9 level, from its start endpoint.
std::vector<int> LongestRoute(const ObjectMap& level) {
    const int columns = 9;
    std::map<int, std::vector<int>> ends;
    std::map<int, std::vector<std::pair<int, int>>> cells;
    for (int i = 0; i < static_cast<int>(level.listPath.size()); ++i) {
        const int v = level.listPath[static_cast<std::size_t>(i)];
        if (v >= 1) {
            ends[v].push_back(i);
        } else if (v <= -100) {
            cells[-v / 100].emplace_back(-v % 100, i);
        }
    }
    std::vector<int> best;
    for (auto& [colour, list] : cells) {
        std::sort(list.begin(), list.end());
        const std::vector<int>& e = ends[colour];
        if (e.size() != 2 || list.empty()) {
            continue;
        }
        const int first = list.front().second;
        const bool firstStarts =
            (e[0] / columns == first / columns && std::abs(e[0] % columns - first % columns) == 1) ||
            (e[0] % columns == first % columns && std::abs(e[0] / columns - first / columns) == 1);
        std::vector<int> route{firstStarts ? e[0] : e[1]};
        for (const auto& [order, cell] : list) {
            route.push_back(cell);
        }
        route.push_back(firstStarts ? e[1] : e[0]);
        if (route.size() > best.size()) {
            best = route;
        }
    }
    return best;
}

bool LoadLevels(benchmark::State& state) {
    engine::Resources::SetRoot(BENCH_ASSETS_DIR);
    if (!Map::LoadMap().ok() || Map::listObjectMap.size() < 900) {
        state.SkipWithError("the shipped level file cannot be loaded");
        return false;
    }
    return true;
}

// The in-game board of the last 9 x 9 level under a headless UI host; `drawn` draws every
// changed frame into the 540 x 960 target, as a window would.
struct BoardScene {
    engine::FrameLoop loop;
    std::unique_ptr<engine::UiHost> host;
    GameContent* board = nullptr;
    std::vector<engine::Vector2> points;  // the centres of the longest route's cells
};

bool MakeBoardScene(benchmark::State& state, bool drawn, BoardScene& scene) {
    engine::RegisterUiComponents();
    RegisterBoardComponents();
    if (!LoadLevels(state)) {
        return false;
    }
    engine::EventSystem::current().Reset();
    engine::UiHostOptions options;
    options.headless = true;
    options.drawHeadlessFrames = drawn;
    auto host = engine::UiHost::Create(options);
    if (!host) {
        state.SkipWithError(host.error().c_str());
        return false;
    }
    scene.host = std::move(host.value());
    auto shell = std::make_shared<QuietShell>();
    BoardShell::Set(shell);
    DataManager::Instance().playerData.UnlockHightestLevel = 900;

    engine::GameObject* canvasGo = engine::GameObject::Create("Canvas");
    canvasGo->AddComponent<engine::RectTransform>();
    canvasGo->AddComponent<engine::Canvas>();
    canvasGo->AddComponent<engine::CanvasScaler>()->Apply();
    engine::GameObject* go = engine::Object::Instantiate("Prefabs/Game/Board", canvasGo->transform());
    GameContent* board = go != nullptr ? go->GetComponent<GameContent>() : nullptr;
    if (board == nullptr || board->createNumber != 81) {
        state.SkipWithError("no 9 x 9 board");
        BoardShell::Set(nullptr);
        return false;
    }
    scene.board = board;
    scene.host->RunFrame();
    for (int cell : LongestRoute(Map::listObjectMap[899])) {
        scene.points.push_back(board->list_pipe[static_cast<std::size_t>(cell)]->transform()->position().xy());
    }
    return true;
}

// One frame per pointer move while the route is dragged to its end and back again.
void BM_DragFrame9x9(benchmark::State& state) {
    BoardScene scene;
    if (!MakeBoardScene(state, state.range(0) != 0, scene)) {
        return;
    }
    engine::UiHost& host = *scene.host;
    const std::vector<engine::Vector2>& points = scene.points;
    // Out along the route but short of its last endpoint, then back to the start.
    std::vector<engine::Vector2> path(points.begin(), points.end() - 1);
    path.insert(path.end(), points.rbegin() + 2, points.rend() - 1);

    host.InjectPointerDown(points.front());
    host.RunFrame();
    const int drawnBefore = host.framesDrawn();
    std::size_t next = 0;
    for (auto _ : state) {
        host.InjectPointerMove(path[next]);
        host.RunFrame();
        next = (next + 1) % path.size();
    }
    state.SetLabel(std::to_string(points.size()) + "-cell route" + (state.range(0) != 0 ? ", drawn" : ", not drawn"));
    state.counters["frames_drawn"] = host.framesDrawn() - drawnBefore;
    host.InjectPointerUp(points.front());
    host.RunFrame();
    BoardShell::Set(nullptr);
}
BENCHMARK(BM_DragFrame9x9)->ArgName("drawn")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A frame in which nothing changed: the board at rest, drawing on.
void BM_UnchangedFrame9x9(benchmark::State& state) {
    BoardScene scene;
    if (!MakeBoardScene(state, true, scene)) {
        return;
    }
    for (int i = 0; i < 30; ++i) {
        scene.host->RunFrame();  // let whatever moves at start settle
    }
    const int drawnBefore = scene.host->framesDrawn();
    for (auto _ : state) {
        scene.host->RunFrame();
    }
    state.counters["frames_drawn"] = scene.host->framesDrawn() - drawnBefore;
    BoardShell::Set(nullptr);
}
BENCHMARK(BM_UnchangedFrame9x9)->Unit(benchmark::kMicrosecond);

// The route rules alone: one drag step per iteration along the same kind of route.
void BM_RouteStep9x9(benchmark::State& state) {
    if (!LoadLevels(state)) {
        return;
    }
    const ObjectMap& level = Map::listObjectMap[899];
    const std::vector<int> route = LongestRoute(level);
    RouteBoard board;
    board.Build(level.listMap, BoardSize::ForCellCount(81).columns);
    std::vector<int> path(route.begin() + 1, route.end() - 1);
    path.insert(path.end(), route.rbegin() + 2, route.rend());
    board.Press(route.front());
    std::size_t next = 0;
    for (auto _ : state) {
        board.Drag(path[next]);
        next = (next + 1) % path.size();
        benchmark::DoNotOptimize(board.route().data());
    }
}
BENCHMARK(BM_RouteStep9x9);

// Parsing the whole shipped level file, warm (its text already read and kept by the resources)
// and cold (read from disk first, as at start-up).
void BM_LoadLevelFile(benchmark::State& state) {
    const bool cold = state.range(0) != 0;
    engine::Resources::SetRoot(BENCH_ASSETS_DIR);
    for (auto _ : state) {
        if (cold) {
            engine::Resources::ClearCache();
        }
        if (!Map::LoadMap().ok()) {
            state.SkipWithError("the shipped level file cannot be loaded");
            return;
        }
        benchmark::DoNotOptimize(Map::listObjectMap.data());
    }
    state.SetLabel(std::to_string(Map::listObjectMap.size()) + " levels");
}
BENCHMARK(BM_LoadLevelFile)->ArgName("cold")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
