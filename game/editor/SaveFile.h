#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/generator/OneStrokeGenerator.h"
#include "game/generator/RandomSource.h"
#include "game/generator/Vec2.h"

namespace engine {
class LineRenderer;
class Text;
}  // namespace engine

// Developer tool: makes 200 one-stroke path puzzles on a maxColumn x maxColumn grid, one search
// try per frame, and collects them as lines of numbers (row-major: -1 blocked, 0 on the path,
// k for the k-th waypoint). The search is OneStrokeGenerator's.
//
// Its object's children "btnBackTracking" and "btnSave" (buttons, when present) start a run; a
// child "txtPuzzle" (text, when present) shows the progress and the last puzzle's grid.
class SaveFile : public engine::Component {
public:
    static constexpr int kRounds = 200;

    engine::Ref<engine::LineRenderer> line;  // kept for the scene; nothing uses it
    int maxColumn = 5;
    // Tries of one puzzle before the run stops with an error (one try per frame).
    int maxTries = OneStrokeSettings{}.maxTries;

    // Set at the start of a run.
    int row = 0;
    int col = 0;
    int numberBlock = 0;   // cells to block
    int numberNumber = 0;  // most waypoints
    int maxNumber = 0;     // path length
    // The last try.
    int demNext = 0;  // search steps
    int indexA = 0;   // length of the path found; 0 when none

    SaveFile();

    // Button entry points; both start Do. A start while a run is going is ignored (logged):
    // two runs would interleave their puzzles.
    void BackTracking();
    void Save();

    // The round loop: kRounds puzzles, each tried once per frame until a path through every
    // open cell is found (at most maxTries times).
    engine::Routine Do();
    // One try: blocks numberBlock random cells, picks a start and searches; true when it found
    // the path (then the puzzle is made).
    bool GetBlock();

    // The waypoints of a path: the start, the end and every fourth cell, cut at random to at most
    // `lenghtNumber`.
    static std::vector<Vec2> InsertNumber(const std::vector<Vec2>& listVec2, int lenghtNumber,
                                          RandomSource& random);

    // Where the draws come from (the engine's shared generator unless set).
    void SetRandom(std::shared_ptr<RandomSource> random);

    bool isRunning() const { return run_.IsRunning(); }
    // The puzzles of the current or last run, one line each.
    const std::string& puzzleText() const { return puzzleText_; }
    int puzzlesMade() const { return puzzlesMade_; }
    // The puzzle of the last successful try.
    const std::optional<OneStrokePuzzle>& lastPuzzle() const { return lastPuzzle_; }
    // Why the last run stopped early; empty when it did not.
    const std::string& lastError() const { return lastError_; }

    // Fields: line (ref to a line renderer), maxColumn, maxTries.
    void Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void Start() override;

private:
    void StartRun();
    void BindButton(const char* path);
    void Fail(std::string error);
    void Show();

    std::shared_ptr<RandomSource> random_;
    std::optional<OneStrokeGenerator> generator_;
    std::optional<OneStrokePuzzle> lastPuzzle_;
    engine::Ref<engine::Text> txtPuzzle_;
    engine::RoutineHandle run_;
    std::string puzzleText_;
    int puzzlesMade_ = 0;
    int tries_ = 0;
    std::string lastError_;
};
