/*
 * Opens the one-stroke puzzle tool from its template, starts runs by method or button and checks
 * the puzzles, the text and the errors they leave. A run advances with the frames, so the tests
 * step it with RunWhile until isRunning is false or a frame cap is reached. The random source and
 * the settings are put in before the screen's first frame, and the fixed seed or draw list makes a
 * run repeatable.
 */
#include "game/editor/SaveFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "game/generator/SeededRandom.h"
#include "tests/game/editor/EditorTestSupport.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr const char* kScreen = "Prefabs/Editor/SaveFile";

// Hands out the same draws over and over.
class CyclingRandom final : public RandomSource {
public:
    // The list must not be empty, since Range takes the next index modulo its size.
    explicit CyclingRandom(std::vector<int> draws) : draws_(std::move(draws)) {}
    // The upper bound is exclusive, so the draw is clamped to a..b - 1: Range(0, 3) with a draw of
    // 5 gives 2. The case a == b is split off because std::clamp needs a low bound no greater than
    // the high one. A draw is used up either way.
    int Range(int a, int b) override {
        const int value = draws_[next_++ % draws_.size()];
        return a == b ? a : std::clamp(value, a, b - 1);
    }
    float Range(float a, float) override { return a; }

private:
    std::vector<int> draws_;
    std::size_t next_ = 0;
};

// Reading stops at the first token that is not an integer, so a malformed line shows up as too few
// values.
std::vector<int> Numbers(const std::string& line) {
    std::istringstream in(line);
    std::vector<int> out;
    for (int v = 0; in >> v;) {
        out.push_back(v);
    }
    return out;
}

// A puzzle is sound when its path steps between side neighbours through every open cell once,
// its values mark blocked cells, path cells and the waypoints in path order, and the waypoints
// lie at the expected path positions.
void ExpectSoundPuzzle(const OneStrokePuzzle& puzzle, int blocked,
                       const std::vector<int>& waypointPositions) {
    const int side = puzzle.side;
    // The sizes come first because the indexing below relies on them. A failed ASSERT leaves this
    // helper only; the calling test goes on.
    ASSERT_EQ(puzzle.values.size(), static_cast<std::size_t>(side * side));
    EXPECT_EQ(std::count(puzzle.values.begin(), puzzle.values.end(), -1), blocked);
    ASSERT_EQ(puzzle.path.size(), static_cast<std::size_t>(side * side - blocked));
    std::set<std::pair<int, int>> seen;
    for (std::size_t k = 0; k < puzzle.path.size(); ++k) {
        const Vec2& cell = puzzle.path[k];
        ASSERT_TRUE(cell.R >= 0 && cell.R < side && cell.C >= 0 && cell.C < side) << cell.Print();
        // insert reports false for a cell met before. Since the path has side * side - blocked
        // entries, distinct open cells must be all the open cells.
        EXPECT_TRUE(seen.insert({cell.R, cell.C}).second) << cell.Print() << " twice";
        EXPECT_GE(puzzle.values[static_cast<std::size_t>(cell.R * side + cell.C)], 0) << cell.Print();
        if (k > 0) {
            const Vec2& previous = puzzle.path[k - 1];
            // A side step changes row or column by one and gives 1; a diagonal step gives 2 and a
            // jump more.
            EXPECT_EQ(std::abs(previous.R - cell.R) + std::abs(previous.C - cell.C), 1)
                << previous.Print() << " -> " << cell.Print();
        }
    }
    ASSERT_EQ(puzzle.waypoints.size(), waypointPositions.size());
    for (std::size_t w = 0; w < waypointPositions.size(); ++w) {
        // The expected positions are path indices, and waypoint w is marked w + 1 in values. With
        // {0, 4, 10} the third waypoint is path[10] and its cell holds 3.
        const Vec2& cell = puzzle.path[static_cast<std::size_t>(waypointPositions[w])];
        EXPECT_EQ(puzzle.waypoints[w], cell);
        EXPECT_EQ(puzzle.values[static_cast<std::size_t>(cell.R * side + cell.C)], static_cast<int>(w) + 1);
    }
}

class SaveFileTest : public EditorScreenTest {
protected:
    SaveFile* OpenTool(const std::function<void(SaveFile&)>& configure = nullptr) {
        return Open<SaveFile>(kScreen, [&](SaveFile& tool) {
            tool.SetRandom(std::make_shared<SeededRandom>(11));
            // Runs after the seeded source is set, so a test can replace it with a source of its
            // own.
            if (configure) {
                configure(tool);
            }
        });
    }
};

TEST_F(SaveFileTest, RunOnAFourByFourGridMakesTwoHundredSoundPuzzles) {
    DropHost();  // hundreds of frames: pictures would only slow the run down
    SaveFile* tool = OpenTool([](SaveFile& t) { t.maxColumn = 4; });
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(Logged(engine::LogType::Error, ""), 0);
    tool->BackTracking();
    // These are known as soon as the run starts, before another frame: 16 cells less 2 blocked
    // ones leave a path of 14.
    EXPECT_EQ(tool->numberBlock, 2);
    EXPECT_EQ(tool->numberNumber, 4);
    EXPECT_EQ(tool->maxNumber, 14);

    // Each checked puzzle is the one its line was made from.
    int checked = 0;
    RunWhile(
        [&] {
            // Stands before the isRunning result, so the last puzzle is still checked in the call
            // that ends the loop.
            if (tool->puzzlesMade() > checked) {
                ExpectSoundPuzzle(*tool->lastPuzzle(), 2, {0, 4, 8, 13});
                checked = tool->puzzlesMade();
            }
            return tool->isRunning();
        },
        20000);
    ASSERT_FALSE(tool->isRunning());
    EXPECT_EQ(tool->lastError(), "");
    EXPECT_EQ(tool->puzzlesMade(), SaveFile::kRounds);

    std::istringstream lines(tool->puzzleText());
    int count = 0;
    // getline yields no extra line after the final newline, so count is the number of puzzle
    // lines.
    for (std::string line; std::getline(lines, line); ++count) {
        const std::vector<int> values = Numbers(line);
        ASSERT_EQ(values.size(), 16u) << line;
        EXPECT_EQ(std::count(values.begin(), values.end(), -1), 2) << line;
        for (int w = 1; w <= 4; ++w) {
            EXPECT_EQ(std::count(values.begin(), values.end(), w), 1) << line;
        }
    }
    EXPECT_EQ(count, SaveFile::kRounds);
    EXPECT_EQ(tool->puzzleText().back(), '\n');

    const engine::Text* shown =
        tool->transform()->Find("txtPuzzle")->gameObject()->GetComponent<engine::Text>();
    ASSERT_NE(shown, nullptr);
    EXPECT_THAT(shown->text(), StartsWith("200 / 200\n"));
}

TEST_F(SaveFileTest, DefaultGridGivesElevenPathCellsWithThreeWaypoints) {
    SaveFile* tool = OpenTool();
    ASSERT_NE(tool, nullptr);
    tool->Save();
    RunWhile([&] { return tool->puzzlesMade() == 0 && tool->isRunning(); }, 20000);
    ASSERT_EQ(tool->puzzlesMade(), 1) << tool->lastError();
    // The default grid has 25 cells; 14 blocked ones leave 11 for the path, indices 0 to 10.
    ExpectSoundPuzzle(*tool->lastPuzzle(), 14, {0, 4, 10});
    EXPECT_EQ(tool->indexA, 11);
    EXPECT_EQ(tool->puzzleText(), tool->lastPuzzle()->Line());
    // There are as many spaces as values, so the last value is followed by one too.
    EXPECT_EQ(std::count(tool->puzzleText().begin(), tool->puzzleText().end(), ' '), 25);
}

TEST_F(SaveFileTest, RunsThatCannotFinishEndWithAClearError) {
    struct Case {
        const char* what;
        std::function<void(SaveFile&)> configure;
        const char* error;
    };
    const Case cases[] = {
        // (0,1) and (1,0) blocked cut off the corner (0,0), so no path covers the open cells.
        {"a corner cut off in every try",
         [](SaveFile& t) {
             t.maxColumn = 4;
             t.maxTries = 3;
             t.SetRandom(std::make_shared<CyclingRandom>(std::vector<int>{1, 3, 5}));
         },
         "puzzle 1: no path through the open cells of the 4 x 4 grid in 3 tries"},
        {"a grid too small for its blocked cells", [](SaveFile& t) { t.maxColumn = 3; },
         "cannot hold 14 blocked cells"},
        {"no tries allowed", [](SaveFile& t) { t.maxTries = 0; }, "try budget must be at least 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The capture lives for the whole test, so without this an error from an earlier case
        // could be counted again.
        log_->Clear();
        SaveFile* tool = OpenTool(c.configure);
        ASSERT_NE(tool, nullptr);
        tool->BackTracking();
        // The cap keeps a run that never gives up from hanging the test; the next line then
        // reports it.
        RunWhile([&] { return tool->isRunning(); }, 20);
        EXPECT_FALSE(tool->isRunning());
        EXPECT_THAT(tool->lastError(), HasSubstr(c.error));
        EXPECT_EQ(Logged(engine::LogType::Error, c.error), 1);
        EXPECT_EQ(tool->puzzlesMade(), 0);
        EXPECT_EQ(tool->puzzleText(), "");
        const engine::Text* shown =
            tool->transform()->Find("txtPuzzle")->gameObject()->GetComponent<engine::Text>();
        EXPECT_THAT(shown->text(), HasSubstr(c.error));
        // The tool may sit on a child of the template, so the whole tree is destroyed from its
        // root. The frame after it lets the removal finish before the next case opens.
        engine::Object::Destroy(tool->transform()->root()->gameObject());
        RunFrame();
    }
}

TEST_F(SaveFileTest, AStartWhileARunIsGoingIsIgnored) {
    SaveFile* tool = OpenTool([](SaveFile& t) { t.maxColumn = 4; });
    ASSERT_NE(tool, nullptr);
    tool->BackTracking();
    // Two of the 200 rounds are done here, so the run is surely under way when Save is called.
    RunWhile([&] { return tool->puzzlesMade() < 2; }, 2000);
    tool->Save();
    EXPECT_EQ(Logged(engine::LogType::Warning, "a run is going"), 1);
    // The run went on: nothing was started afresh.
    EXPECT_GE(tool->puzzlesMade(), 2);
}

TEST_F(SaveFileTest, ButtonsStartARun) {
    // The taps go to fixed positions, so moving a button in the template means changing these
    // numbers. Tap also needs the host, which rules out DropHost here.
    for (const engine::Vector2 button : {engine::Vector2{-240, -760}, engine::Vector2{240, -760}}) {
        SaveFile* tool = OpenTool([](SaveFile& t) { t.maxColumn = 4; });
        ASSERT_NE(tool, nullptr);
        RunFrame();
        host_->Tap(button);
        EXPECT_TRUE(tool->isRunning()) << button.x;
        engine::Object::Destroy(tool->transform()->root()->gameObject());
        RunFrame();
    }
}

}  // namespace
