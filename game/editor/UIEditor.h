#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/generator/PipeLevelGenerator.h"
#include "game/generator/RandomSource.h"

namespace engine {
class GridLayoutGroup;
class LineRenderer;
}  // namespace engine

class EditorBlock;
class EditorPipeTpl;

// Developer tool: makes random pipe levels on a maxColumn x maxColumn grid of EditorBlock cells
// and draws them, one try per frame, each level shown for 0.5 s before the next. The walk and
// the cover test are PipeLevelGenerator's; this component owns the cells that show its grid.
// The result exists only on screen.
//
// Its object's children "btnGenLevel" and "btnBackTracking" (buttons, when present) start a run.
class UIEditor : public engine::Component {
public:
    // Set in the scene.
    engine::Ref<EditorBlock> blockItem;          // the cell template
    engine::Ref<engine::GameObject> layerBlock;  // the grid's container
    engine::Ref<engine::GridLayoutGroup> layoutGroup;
    int maxColumn = 5;
    int TODOLevelNumber = 1;  // levels of one run
    int pipeNumber = 1;       // routes of the level being made
    int pipeNumberMin = 1;
    int pipeNumberMax = 1;
    bool isTempLevelConfigFile = false;      // kept for the scene; nothing reads it
    engine::Ref<engine::LineRenderer> line;  // kept for the scene; nothing reads it
    // Tries of one level before the run stops with an error (one try per frame).
    int maxTries = PipeGeneratorSettings{}.maxTries;

    // The grid, made before the first frame.
    std::vector<engine::Ref<EditorBlock>> blockList;                  // index order
    std::map<int, std::map<int, engine::Ref<EditorBlock>>> blockDic;  // row -> column -> cell
    std::vector<engine::Ref<EditorPipeTpl>> tplList;
    std::map<std::string, engine::Ref<EditorPipeTpl>, std::less<>> tplDic;  // key -> template

    // Route i takes colour i.
    static constexpr const std::array<ItemType, 10>& listColor = PipeLevelGenerator::kColours;

    // The current try.
    int totalBlockCount = 0;
    int freeBlockCount = 0;
    int freeBlockTotalCount = 0;                            // kept for the scene; nothing reads it
    std::vector<engine::Ref<EditorBlock>> listCreateLevel;  // only ever cleared
    std::map<int, std::vector<engine::Ref<EditorBlock>>> dic_CreateLevel;  // route -> cells, start to end
    int curUseBlockNum = 0;
    int GetRandomEmpty_index = 0;
    std::vector<engine::Ref<EditorBlock>> GetRandomEmpty_emptyList;

    UIEditor();

    // Button entry points; both start Do. A start while a run is going is ignored (logged):
    // two runs on one grid would overwrite each other's routes.
    void GenLevel();
    void BackTracking();

    // The level loop: TODOLevelNumber levels, each tried once per frame until its routes cover
    // the grid (at most maxTries times), then drawn and shown for 0.5 s.
    engine::Routine Do();
    // One try: lays every route at once, then draws those of the table after the next step.
    engine::Routine GetBlock();

    // The cell at a position; null outside the grid.
    EditorBlock* GetBlock(int row, int column) const;
    // A uniformly drawn empty cell (in index order); null when none is empty.
    EditorBlock* GetRandomEmpty();
    int GetEmptyCount() const;
    // Gives the cells of one route (start to end) their roles and shapes and redraws them; a
    // route of fewer than 3 cells is left as it is.
    void SetPicture(const std::vector<engine::Ref<EditorBlock>>& route);

    // The image template of a cell kind; null when there is none.
    const EditorPipeTpl* FindTemplate(std::string_view key) const;

    // Where the draws come from (the engine's shared generator unless set).
    void SetRandom(std::shared_ptr<RandomSource> random);

    bool isRunning() const { return run_.IsRunning(); }
    // Levels the current or last run finished.
    int levelsMade() const { return levelsMade_; }
    // Why the last run stopped early; empty when it did not.
    const std::string& lastError() const { return lastError_; }
    // The generator of the current or last run (its last try); null before the first run.
    const PipeLevelGenerator* generator() const { return generator_ ? &*generator_ : nullptr; }

    // Fields: blockItem (ref to the cell template), layerBlock (ref), maxColumn,
    // TODOLevelNumber, pipeNumber, pipeNumberMin, pipeNumberMax, isTempLevelConfigFile, line (ref
    // to a line renderer), maxTries.
    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;

private:
    void StartRun();
    // Set-up of the grid and the templates, once.
    void SetUp();
    void BindButton(const char* path);
    void Fail(std::string error);
    // Empties every cell and redraws it.
    void ResetCells();
    // Takes the cells' state and the routes of the generator's last try.
    void TakeTry();

    std::shared_ptr<RandomSource> random_;
    std::optional<PipeLevelGenerator> generator_;
    engine::RoutineHandle run_;
    bool setUp_ = false;
    int gridColumns_ = 0;
    std::string gridError_;  // why set-up made no grid
    int levelsMade_ = 0;
    std::string lastError_;
};
