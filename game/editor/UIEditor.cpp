/*
 * Fills a visible grid of cells with random pipe routes, repeating tries until the routes cover
 * it. SetUp builds the cells and lookup tables once; Do then drives the run, and for each try
 * clears the cells, starts the GetBlock coroutine and waits for the end of the frame. GetBlock has
 * the generator make a try, and TakeTry copies the outcome into the cells, dic_CreateLevel and
 * curUseBlockNum, which Do compares with the cell count. The generator's cell indices and the
 * positions in blockList must agree, so a run needs the side the grid was made with.
 */
#include "game/editor/UIEditor.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LineRenderer.h"
#include "game/editor/EditorBlock.h"
#include "game/editor/EditorPipeTpl.h"
#include "game/generator/SharedRandom.h"
#include "game/level/PipeShape.h"

namespace {

GridPos PosOf(const EditorBlock& block) {
    return {block.row, block.column};
}

}  // namespace

UIEditor::UIEditor() : random_(std::make_shared<SharedRandom>()) {}

void UIEditor::Start() {
    SetUp();
    BindButton("btnGenLevel");
    BindButton("btnBackTracking");
}

void UIEditor::BindButton(const char* path) {
    const engine::Transform* child = transform()->Find(path);
    engine::Button* button = child != nullptr ? child->gameObject()->GetComponent<engine::Button>() : nullptr;
    if (button != nullptr) {
        button->onClick().AddListener(this, [this] { StartRun(); });
    }
}

// Start and Do both call this, so a run begun ahead of Start still finds its grid. The flag is set
// before the work, so a failed set-up is not repeated; its reason stays in gridError_ for later
// runs to report.
void UIEditor::SetUp() {
    if (setUp_) {
        return;
    }
    setUp_ = true;
    layoutGroup = layerBlock ? layerBlock->GetComponent<engine::GridLayoutGroup>() : nullptr;

    blockList.clear();
    blockDic.clear();
    const int side = maxColumn;
    const engine::Status grid = PipeLevelGenerator::CheckSettings({.maxColumn = side});
    if (!grid) {
        gridError_ = grid.error();
    } else if (!blockItem || !layerBlock) {
        gridError_ = "the cell template or the grid's container is not set";
    } else {
        for (int i = 0; i < side * side; ++i) {
            engine::GameObject* copy =
                engine::Object::Instantiate(blockItem->gameObject(), layerBlock->transform());
            copy->SetName("Block" + std::to_string(i));
            copy->SetActive(true);  // the template may be kept hidden
            blockList.emplace_back(copy->GetComponent<EditorBlock>());
        }
        // Stays 0 when no cells were made, which is how Do recognises a missing grid.
        gridColumns_ = side;
        if (layoutGroup) {
            layoutGroup->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
            layoutGroup->SetConstraintCount(side);
        }
    }
    if (!gridError_.empty()) {
        Fail("UIEditor: no grid made: " + gridError_);
    }

    tplList.clear();
    for (EditorPipeTpl* tpl : GetComponentsInChildren<EditorPipeTpl>()) {
        tplList.emplace_back(tpl);
    }
    // Indices are row-major: with a side of 5, k = 13 gives row 2, column 3 and the name Block2x3
    // in place of Block13. Without a grid the list is empty, so nothing is divided by side.
    for (int k = 0; k < static_cast<int>(blockList.size()); ++k) {
        EditorBlock& block = *blockList[static_cast<std::size_t>(k)];
        block.row = k / side;
        block.column = k % side;
        block.indexid = k;
        block.gameObject()->SetName("Block" + std::to_string(block.row) + "x" + std::to_string(block.column));
        blockDic[block.row][block.column] = &block;
    }
    tplDic.clear();
    for (const engine::Ref<EditorPipeTpl>& tpl : tplList) {
        // Two templates of one name would make the drawing depend on their order: keep the first.
        if (!tplDic.emplace(tpl->name(), tpl).second) {
            engine::Log::Warning("UIEditor: a second image template is named \"" + tpl->name() +
                                 "\"; it is not used");
        }
    }
}

void UIEditor::GenLevel() {
    StartRun();
}

void UIEditor::BackTracking() {
    StartRun();
}

void UIEditor::StartRun() {
    if (isRunning()) {
        engine::Log::Warning("UIEditor: a run is going; the new start is ignored");
        return;
    }
    run_ = StartCoroutine(Do());
}

void UIEditor::Fail(std::string error) {
    lastError_ = std::move(error);
    engine::Log::Error(lastError_);
}

void UIEditor::SetRandom(std::shared_ptr<RandomSource> random) {
    random_ = random ? std::move(random) : std::make_shared<SharedRandom>();
}

engine::Routine UIEditor::Do() {
    engine::Log::Info("开始执行");
    SetUp();
    // Cleared after SetUp, which may just have set it; a missing grid is reported again below from
    // gridError_.
    lastError_.clear();
    levelsMade_ = 0;
    if (gridColumns_ == 0) {
        Fail("UIEditor: there is no grid to fill: " + gridError_);
        co_return;
    }
    // maxColumn can change after set-up, but the cells are made once, and TakeTry indexes them by
    // the generator's cell numbers.
    if (maxColumn != gridColumns_) {
        Fail("UIEditor: the grid was made with " + std::to_string(gridColumns_) + " columns, not maxColumn " +
             std::to_string(maxColumn));
        co_return;
    }
    engine::Result<PipeLevelGenerator> made = PipeLevelGenerator::Create({.maxColumn = gridColumns_,
                                                                          .pipeNumberMin = pipeNumberMin,
                                                                          .pipeNumberMax = pipeNumberMax,
                                                                          .maxTries = maxTries});
    if (!made) {
        Fail("UIEditor: " + made.error());
        co_return;
    }
    generator_.emplace(std::move(made.value()));
    const int cells = gridColumns_ * gridColumns_;

    for (int t = 0; t < TODOLevelNumber; ++t) {
        listCreateLevel.clear();
        dic_CreateLevel.clear();
        // Drawn once per level, so all tries of a level aim for the same number of routes; the
        // value read in Deserialize is overwritten here.
        pipeNumber = generator_->DrawPipeNumber(*random_);
        curUseBlockNum = 0;
        for (int tries = 0; curUseBlockNum != cells; ++tries) {
            if (tries == maxTries) {
                Fail("UIEditor: level " + std::to_string(t + 1) + ": no cover of the " +
                     std::to_string(gridColumns_) + " x " + std::to_string(gridColumns_) + " grid with " +
                     std::to_string(pipeNumber) + " routes in " + std::to_string(maxTries) + " tries");
                co_return;
            }
            listCreateLevel.clear();
            dic_CreateLevel.clear();
            ResetCells();
            curUseBlockNum = 0;
            // GetBlock stores the outcome before its first wait, and the loop condition reads
            // curUseBlockNum after the wait below.
            StartCoroutine(GetBlock());
            co_await engine::WaitForEndOfFrame{};
        }
        // GetBlock draws only after its own wait, so the covering try is drawn here as well,
        // before the level's 0.5 s begin.
        for (const auto& [index, route] : dic_CreateLevel) {
            SetPicture(route);
        }
        ++levelsMade_;
        co_await engine::WaitForSeconds{0.5};
    }
}

engine::Routine UIEditor::GetBlock() {
    totalBlockCount = gridColumns_ * gridColumns_;
    // Sets aside three cells per route, the shortest that SetPicture draws: a side of 5 with 4
    // routes leaves 25 - 12 = 13.
    freeBlockCount = totalBlockCount - 3 * pipeNumber;
    generator_->TryOnce(pipeNumber, *random_);
    TakeTry();
    co_await engine::NextFrame{};
    // A newer try may have replaced the table meanwhile; its routes are drawn then.
    const std::map<int, std::vector<engine::Ref<EditorBlock>>> routes = dic_CreateLevel;
    for (const auto& [index, route] : routes) {
        SetPicture(route);
    }
}

// Copies state without redrawing; SetPicture does that for each route. Cells are matched by index,
// and the route loop relies on Do creating the generator with gridColumns_, the side blockList was
// built with.
void UIEditor::TakeTry() {
    const std::vector<EditorCell>& cells = generator_->blockList();
    for (std::size_t k = 0; k < cells.size() && k < blockList.size(); ++k) {
        if (EditorBlock* block = blockList[k].get()) {
            block->color = cells[k].color;
            block->pipeType = cells[k].pipeType;
            block->pipeDir = cells[k].pipeDir;
        }
    }
    dic_CreateLevel.clear();
    const PipeLevel level = generator_->Level();
    for (std::size_t i = 0; i < level.routes.size(); ++i) {
        std::vector<engine::Ref<EditorBlock>>& route = dic_CreateLevel[static_cast<int>(i)];
        for (int index : level.routes[i].cells) {
            route.push_back(blockList[static_cast<std::size_t>(index)]);
        }
    }
    curUseBlockNum = generator_->curUseBlockNum();
}

// Runs ahead of each try, so shapes of the last one do not linger in cells that the new routes
// leave empty.
void UIEditor::ResetCells() {
    for (const engine::Ref<EditorBlock>& ref : blockList) {
        if (EditorBlock* block = ref.get()) {
            block->pipeDir = PipeDir::none;
            block->color = ItemType::Blue;
            block->pipeType = PipeType::none;
            block->RefreshPoint();
        }
    }
}

EditorBlock* UIEditor::GetBlock(int row, int column) const {
    const auto inRow = blockDic.find(row);
    if (inRow == blockDic.end()) {
        return nullptr;
    }
    const auto cell = inRow->second.find(column);
    return cell != inRow->second.end() ? cell->second.get() : nullptr;
}

int UIEditor::GetEmptyCount() const {
    int count = 0;
    for (const engine::Ref<EditorBlock>& block : blockList) {
        count += block && block->IsEmpty() ? 1 : 0;
    }
    return count;
}

// Rebuilds the candidate list on each call, since cells may change in between. With no empty cell
// it returns before drawing, so the random sequence does not advance. Range's upper bound must be
// exclusive for the index to stay in the list.
EditorBlock* UIEditor::GetRandomEmpty() {
    GetRandomEmpty_emptyList.clear();
    for (const engine::Ref<EditorBlock>& block : blockList) {
        if (block && block->IsEmpty()) {
            GetRandomEmpty_emptyList.push_back(block);
        }
    }
    if (GetRandomEmpty_emptyList.empty()) {
        return nullptr;
    }
    GetRandomEmpty_index = random_->Range(0, static_cast<int>(GetRandomEmpty_emptyList.size()));
    return GetRandomEmpty_emptyList[static_cast<std::size_t>(GetRandomEmpty_index)].get();
}

void UIEditor::SetPicture(const std::vector<engine::Ref<EditorBlock>>& route) {
    if (route.size() < 3) {
        return;
    }
    // All cells are checked before the first is changed, so a route is drawn whole or not at all.
    for (const engine::Ref<EditorBlock>& block : route) {
        if (!block) {
            return;  // the grid is being torn down
        }
    }
    for (std::size_t k = 0; k < route.size(); ++k) {
        EditorBlock& cell = *route[k];
        // An end of the route has one neighbour, and the other side stays empty: in a route of 3
        // cells, k = 0 gets only next, k = 1 both, and k = 2 only previous.
        std::optional<GridPos> previous;
        std::optional<GridPos> next;
        if (k > 0) {
            previous = PosOf(*route[k - 1]);
        }
        if (k + 1 < route.size()) {
            next = PosOf(*route[k + 1]);
        }
        // Neighbours on a route are orthogonal, so the word always names a shape.
        cell.pipeDir =
            PipeDirFromName(PipeShape::ShapeWord(previous, PosOf(cell), next)).value_or(PipeDir::none);
        cell.pipeType = k == 0 ? PipeType::start : k + 1 == route.size() ? PipeType::end : PipeType::normal;
        cell.RefreshPoint();
    }
}

// The map's std::less<> comparator lets the string_view be looked up without building a
// std::string.
const EditorPipeTpl* UIEditor::FindTemplate(std::string_view key) const {
    const auto found = tplDic.find(key);
    return found != tplDic.end() ? found->second.get() : nullptr;
}

void UIEditor::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    ctx.ReadCopySource(fields, "blockItem", blockItem);
    ctx.Read(fields, "layerBlock", layerBlock);
    ctx.Read(fields, "maxColumn", maxColumn);
    ctx.Read(fields, "TODOLevelNumber", TODOLevelNumber);
    ctx.Read(fields, "pipeNumber", pipeNumber);
    ctx.Read(fields, "pipeNumberMin", pipeNumberMin);
    ctx.Read(fields, "pipeNumberMax", pipeNumberMax);
    ctx.Read(fields, "isTempLevelConfigFile", isTempLevelConfigFile);
    ctx.ReadRef(fields, "line", line);
    ctx.Read(fields, "maxTries", maxTries);
}

// blockList, blockDic and dic_CreateLevel hold separate references to the same cells, so each
// container is remapped by itself. A new member that holds references needs its own step here too.
void UIEditor::RemapReferences(const engine::CloneMap& map) {
    map.Remap(blockItem);
    map.Remap(layerBlock);
    map.Remap(layoutGroup);
    map.Remap(line);
    for (auto* list : {&blockList, &listCreateLevel, &GetRandomEmpty_emptyList}) {
        for (engine::Ref<EditorBlock>& block : *list) {
            map.Remap(block);
        }
    }
    for (auto& [row, columns] : blockDic) {
        for (auto& [column, block] : columns) {
            map.Remap(block);
        }
    }
    for (auto& [index, route] : dic_CreateLevel) {
        for (engine::Ref<EditorBlock>& block : route) {
            map.Remap(block);
        }
    }
    for (engine::Ref<EditorPipeTpl>& tpl : tplList) {
        map.Remap(tpl);
    }
    for (auto& [key, tpl] : tplDic) {
        map.Remap(tpl);
    }
}
