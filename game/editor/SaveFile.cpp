/*
 * Spreads a puzzle search over frames as a coroutine, one try per frame. Both buttons and both
 * public entry points lead to StartRun, which starts Do unless a run is going. Do builds a fresh
 * generator, calls GetBlock for each try, and after a success appends the puzzle's line to
 * puzzleText_ and redraws through Show. Fail does not end the run by itself: it records, logs and
 * shows the error, and Do then returns.
 */
#include "game/editor/SaveFile.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/LineRenderer.h"
#include "engine/ui/Text.h"
#include "game/generator/SharedRandom.h"

SaveFile::SaveFile() : random_(std::make_shared<SharedRandom>()) {}

void SaveFile::Start() {
    BindButton("btnBackTracking");
    BindButton("btnSave");
    const engine::Transform* text = transform()->Find("txtPuzzle");
    txtPuzzle_ = text != nullptr ? text->gameObject()->GetComponent<engine::Text>() : nullptr;
}

void SaveFile::BindButton(const char* path) {
    const engine::Transform* child = transform()->Find(path);
    engine::Button* button = child != nullptr ? child->gameObject()->GetComponent<engine::Button>() : nullptr;
    if (button != nullptr) {
        button->onClick().AddListener(this, [this] { StartRun(); });
    }
}

void SaveFile::BackTracking() {
    StartRun();
}

void SaveFile::Save() {
    StartRun();
}

void SaveFile::StartRun() {
    if (isRunning()) {
        engine::Log::Warning("SaveFile: a run is going; the new start is ignored");
        return;
    }
    run_ = StartCoroutine(Do());
}

// A null source falls back to a new SharedRandom, so GetBlock can dereference random_ without a
// test. Each try reads random_ afresh, so a source set during a run serves from the next try on.
void SaveFile::SetRandom(std::shared_ptr<RandomSource> random) {
    random_ = random ? std::move(random) : std::make_shared<SharedRandom>();
}

void SaveFile::Fail(std::string error) {
    lastError_ = std::move(error);
    engine::Log::Error(lastError_);
    Show();
}

std::vector<Vec2> SaveFile::InsertNumber(const std::vector<Vec2>& listVec2, int lenghtNumber,
                                         RandomSource& random) {
    return OneStrokeGenerator::InsertNumber(listVec2, lenghtNumber, random);
}

// Copies the step count and path length before testing the result, so they describe failed tries
// too. lastPuzzle_ changes only on success, which leaves the last good puzzle in place while later
// tries fail.
bool SaveFile::GetBlock() {
    // A generator allowed one try per call: the frame loop, not the generator, repeats the tries.
    engine::Result<OneStrokePuzzle> puzzle = generator_->Generate(*random_);
    demNext = generator_->demNext();
    indexA = static_cast<int>(generator_->path().size());
    if (!puzzle) {
        return false;
    }
    lastPuzzle_ = std::move(puzzle.value());
    return true;
}

engine::Routine SaveFile::Do() {
    lastError_.clear();
    puzzleText_.clear();
    puzzlesMade_ = 0;
    lastPuzzle_.reset();
    engine::Result<OneStrokeGenerator> made =
        OneStrokeGenerator::Create({.maxColumn = maxColumn, .maxTries = 1});
    if (!made) {
        Fail("SaveFile: " + made.error());
        co_return;
    }
    // The generator is created with a budget of one, so its own check does not see this field. A
    // negative value would never equal tries_, which counts up from 0, and the loop below would
    // have no limit.
    if (maxTries < 1) {
        Fail("SaveFile: the try budget must be at least 1, not " + std::to_string(maxTries));
        co_return;
    }
    generator_.emplace(std::move(made.value()));
    row = col = maxColumn;
    numberBlock = generator_->counts().numberBlock;
    numberNumber = generator_->counts().numberNumber;
    maxNumber = generator_->maxNumber();

    for (int t = 0; t < kRounds; ++t) {
        bool found = false;
        for (tries_ = 0; !found; ++tries_) {
            // Tested ahead of the try, so with maxTries = 3 the tries run at 0, 1 and 2 and the
            // error comes at 3.
            if (tries_ == maxTries) {
                Fail("SaveFile: puzzle " + std::to_string(t + 1) +
                     ": no path through the open cells of the " + std::to_string(maxColumn) + " x " +
                     std::to_string(maxColumn) + " grid in " + std::to_string(maxTries) + " tries");
                co_return;
            }
            found = GetBlock();
            co_await engine::WaitForEndOfFrame{};
        }
        puzzleText_ += lastPuzzle_->Line();
        ++puzzlesMade_;
        Show();
        co_await engine::WaitForEndOfFrame{};
    }
}

void SaveFile::Show() {
    engine::Text* text = txtPuzzle_.get();
    if (text == nullptr) {
        return;
    }
    std::string shown = std::to_string(puzzlesMade_) + " / " + std::to_string(kRounds);
    if (!lastError_.empty()) {
        shown += "\n" + lastError_;
    }
    if (lastPuzzle_) {
        const OneStrokePuzzle& puzzle = *lastPuzzle_;
        for (int r = 0; r < puzzle.side; ++r) {
            shown += "\n";
            for (int c = 0; c < puzzle.side; ++c) {
                const int value = puzzle.values[static_cast<std::size_t>(r * puzzle.side + c)];
                // Padding every value to three characters keeps the rows aligned.
                const std::string cell = value < 0 ? "#" : value == 0 ? "." : std::to_string(value);
                // For example, 7 gets two leading spaces and 12 gets one; the size test keeps the
                // unsigned subtraction from wrapping on longer text.
                shown += std::string(cell.size() < 3 ? 3 - cell.size() : 0, ' ') + cell;
            }
        }
    }
    text->SetText(shown);
}

void SaveFile::Deserialize(const nlohmann::json& fields, engine::TemplateContext& ctx) {
    ctx.ReadRef(fields, "line", line);
    ctx.Read(fields, "maxColumn", maxColumn);
    ctx.Read(fields, "maxTries", maxTries);
}

void SaveFile::RemapReferences(const engine::CloneMap& map) {
    map.Remap(line);
    map.Remap(txtPuzzle_);
}
