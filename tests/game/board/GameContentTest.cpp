/*
 * Puts real board screens through simulated frames and pointer input, then checks the grid,
 * sprites, routes and what the shell was told. A screen test loads level text first, creates the
 * board from its prefab, runs a frame so the cells are laid out, and only then asks the cells for
 * the canvas points to drag over. Level text and the unlocked level are shared state that the
 * board reads while it is being built, so both must be set before it is created. The later tests
 * call the level choice and the list-to-text functions directly, without a board.
 */
#include "game/board/GameContent.h"

#include <cmath>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Object.h"
#include "game/board/ItemDrags.h"
#include "game/board/LevelChoice.h"
#include "tests/game/board/BoardTestSupport.h"

namespace {

using ::testing::ElementsAre;

// 3 x 3: yellow across the top row, red from the middle left to the bottom right.
//   1 0 1
//   2 0 0
//   0 0 2
constexpr const char* kTwoColours = "1 0 1 2 0 0 0 0 2 \n";

// Gives a level line with no endpoints, in the same format as kTwoColours: ZeroLine(4) is "0 0 0 0
// " plus a newline.
std::string ZeroLine(int cells) {
    std::string line;
    for (int i = 0; i < cells; ++i) {
        line += "0 ";
    }
    return line + "\n";
}

class GameContentTest : public boardtest::BoardScreenTest {
protected:
    // Uses EXPECT because a gtest ASSERT cannot return from a function that has a result. A failed
    // load therefore comes back as null, and callers must assert on the pointer before using it.
    GameContent* MakeBoard() {
        engine::GameObject* go = engine::Object::Instantiate("Prefabs/Game/Board", canvas->transform());
        EXPECT_NE(go, nullptr);
        GameContent* board = go != nullptr ? go->GetComponent<GameContent>() : nullptr;
        host->RunFrame();  // layout
        return board;
    }
    // Canvas point of a cell's centre.
    static engine::Vector2 At(GameContent& board, int cell) {
        // Reads the live transform, so the board must exist and have had its layout frame.
        return board.list_pipe[static_cast<std::size_t>(cell)]->transform()->position().xy();
    }
    // Looks up all the points before the drag begins. The drag includes the release, so a complete
    // route is already finished when this returns.
    void DragCells(GameContent& board, const std::vector<int>& cells) {
        std::vector<engine::Vector2> points;
        for (int cell : cells) {
            points.push_back(At(board, cell));
        }
        host->DragAlong(points, 3);
        host->RunFrame();
    }
    // A null image and an image without a sprite both give an empty string, so a check against ""
    // means "nothing painted" and does not prove that the image exists.
    static std::string SpriteOf(const engine::Ref<engine::Image>& image) {
        return image && image->sprite() ? image->sprite()->name() : std::string();
    }
};

TEST_F(GameContentTest, LaysTheGridOutByTheBoardSizeTable) {
    struct Case {
        int cells;
        int columns;
        float scale;
    };
    // Boards are square, so the column count is the root of the cell count. Up to 5 columns share
    // the scale 1.7; from 6 columns on it shrinks.
    const Case cases[] = {{9, 3, 1.7f},  {16, 4, 1.7f}, {25, 5, 1.7f}, {36, 6, 1.4f},
                          {49, 7, 1.2f}, {64, 8, 1.1f}, {81, 9, 1.0f}};
    for (const Case& c : cases) {
        UseLevels(ZeroLine(c.cells));
        GameContent* board = MakeBoard();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->createNumber, c.cells);
        EXPECT_EQ(board->gd->constraintCount(), c.columns) << c.cells << " cells";
        EXPECT_FLOAT_EQ(board->gr->localScale().x, c.scale) << c.cells << " cells";
        EXPECT_FLOAT_EQ(board->gr->localScale().y, c.scale) << c.cells << " cells";
        // Must stop the test on a mismatch, because back() on an empty list is undefined.
        ASSERT_EQ(board->blockList.size(), static_cast<std::size_t>(c.cells));
        const PipeAttribute& last = *board->blockList.back();
        // With 16 cells in 4 columns the last index is 15, which gives row 15 / 4 = 3 and column
        // 15 % 4 = 3.
        EXPECT_EQ(last.row, (c.cells - 1) / c.columns);
        EXPECT_EQ(last.col, (c.cells - 1) % c.columns);
        EXPECT_EQ(last.indexid, c.cells - 1);
        EXPECT_EQ(last.gameObject()->name(), std::to_string(c.cells - 1));
        // Row 0 is the top row and columns run left to right on screen.
        if (c.cells >= 9) {
            // Canvas y grows upwards, so cell 0 must have a larger y than the first cell of the
            // second row.
            EXPECT_GT(At(*board, 0).y, At(*board, c.columns).y);
            EXPECT_LT(At(*board, 0).x, At(*board, 1).x);
        }
        // The whole board fits on the 1080-unit-wide reference screen.
        const float width = static_cast<float>(c.columns) * 110.0f * c.scale;
        // The widest case is 9 columns: 9 * 110 * 1.0 = 990. Five columns at 1.7 come to 935.
        EXPECT_LE(width, 1040.0f);
        // Removes this case's board at once, so that it does not share the canvas with the next
        // one.
        engine::Object::DestroyImmediate(board->gameObject());
    }
}

TEST_F(GameContentTest, MarksEndpointsAndTellsTheShellTheLevel) {
    UseLevels(kTwoColours);
    GameContent* board = MakeBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_THAT(shell->levelsSet, ElementsAre(1.0));
    // Cell 3 holds a 2 in the level line, and 2 is red; cell 4 holds a 0 and so gets no endpoint
    // sprite below.
    EXPECT_EQ(board->blockList[3]->color, ItemType::Red);
    EXPECT_EQ(SpriteOf(board->blockList[0]->imgPoint), "yellow_init");
    EXPECT_FLOAT_EQ(board->blockList[0]->imgPoint->color().a, 1.0f);
    EXPECT_EQ(SpriteOf(board->blockList[8]->imgPoint), "red_init");
    EXPECT_EQ(SpriteOf(board->blockList[4]->imgPoint), "");
}

// A drag across the top row on screen finishes the yellow route: caps at both ends, a straight
// piece between, and the yellow tint on all three cells.
TEST_F(GameContentTest, DraggingOnScreenPaintsAndFinishesARoute) {
    UseLevels(kTwoColours);
    GameContent* board = MakeBoard();
    ASSERT_NE(board, nullptr);
    DragCells(*board, {0, 1, 2});

    // Finished routes are keyed by the colour number from the level line, so 1 is yellow.
    ASSERT_EQ(board->board().finishedRoutes().count(1), 1u);
    struct Expected {
        int cell;
        const char* sprite;
        float rotation;
    };
    // Both caps use the "yellow_middle" sprite and differ only by half a turn, so that each faces
    // the cell between them. The straight piece is "yellow_zhi", turned by 90 to lie along the
    // row.
    const Expected pipes[] = {{0, "yellow_middle", 180}, {1, "yellow_zhi", 90}, {2, "yellow_middle", 0}};
    for (const Expected& e : pipes) {
        const engine::Ref<engine::Image>& pipe = board->list_inner_img[static_cast<std::size_t>(e.cell)];
        EXPECT_EQ(SpriteOf(pipe), e.sprite) << "cell " << e.cell;
        EXPECT_FLOAT_EQ(pipe->transform()->localEulerAngles().z, e.rotation) << "cell " << e.cell;
        EXPECT_FLOAT_EQ(pipe->color().a, 1.0f) << "cell " << e.cell;
        // The tint sits in a separate image from the pipe, so both lists have to be checked here
        // and again after the erase.
        EXPECT_EQ(SpriteOf(board->list_pipe_img[static_cast<std::size_t>(e.cell)]), "yellow_bg");
    }
    EXPECT_EQ(board->blockList[1]->color, ItemType::Yellow);

    // A tap on the route's middle cell keeps the route; the colour's endpoints are listed all the same.
    board->list_target.clear();
    // The target list was emptied just above, so the two entries found below can only come from
    // this tap.
    host->Tap(At(*board, 1));
    host->RunFrame();
    EXPECT_EQ(board->board().finishedRoutes().count(1), 1u);
    ASSERT_EQ(board->list_target.size(), 2u);
    EXPECT_EQ(board->list_target[0].get(), board->blockList[0].get());
    EXPECT_EQ(board->list_target[1].get(), board->blockList[2].get());
    EXPECT_EQ(board->list_otherTarget.size(), 2u) << "the red endpoints";

    // A tap on an endpoint erases the route, pipes and tints.
    host->Tap(At(*board, 2));
    host->RunFrame();
    EXPECT_EQ(board->board().finishedRoutes().count(1), 0u);
    for (int cell : {0, 1, 2}) {
        EXPECT_EQ(SpriteOf(board->list_inner_img[static_cast<std::size_t>(cell)]), "") << "cell " << cell;
        EXPECT_FLOAT_EQ(board->list_inner_img[static_cast<std::size_t>(cell)]->color().a, 0.0f);
        EXPECT_EQ(SpriteOf(board->list_pipe_img[static_cast<std::size_t>(cell)]), "") << "cell " << cell;
    }
    EXPECT_EQ(board->blockList[1]->color, ItemType::None);
}

TEST_F(GameContentTest, ReleaseOffTheBoardStillFinishesTheRoute) {
    UseLevels(kTwoColours);
    GameContent* board = MakeBoard();
    ASSERT_NE(board, nullptr);
    // The last point lies outside the grid. It must add no cell, and releasing there must still
    // finish the route from the three cells already entered.
    host->DragAlong({At(*board, 0), At(*board, 1), At(*board, 2), engine::Vector2{0, 800}}, 3);
    host->RunFrame();
    EXPECT_THAT(board->board().finishedRoutes().at(1), ElementsAre(0, 1, 2));
}

TEST_F(GameContentTest, CoveringEveryCellReportsThePassOnceAndPausesTheBoard) {
    UseLevels(kTwoColours);
    GameContent* board = MakeBoard();
    ASSERT_NE(board, nullptr);
    DragCells(*board, {0, 1, 2});
    EXPECT_TRUE(shell->passDelays.empty());
    // Yellow covers 3 cells and this red route the other 6, which makes all 9 and triggers the
    // pass.
    DragCells(*board, {3, 6, 7, 4, 5, 8});
    EXPECT_THAT(shell->passDelays, ElementsAre(1.0f));
    EXPECT_TRUE(board->isPass);
    EXPECT_FALSE(board->canvasGroup->blocksRaycasts());

    // The paused board ignores further drags, so the pass is never reported twice.
    DragCells(*board, {2, 1, 0});
    // On a board that still took input, this tap on an endpoint would erase yellow, and the drag
    // after it would cover all nine cells a second time.
    host->Tap(At(*board, 0));
    DragCells(*board, {0, 1, 2});
    EXPECT_THAT(shell->passDelays, ElementsAre(1.0f));
}

// Showing the board again keeps its one grid: a second set of cells would make the level
// unpassable.
TEST_F(GameContentTest, ShowingTheBoardAgainKeepsItsGrid) {
    UseLevels(kTwoColours);
    GameContent* board = MakeBoard();
    ASSERT_NE(board, nullptr);
    board->gameObject()->SetActive(false);
    board->gameObject()->SetActive(true);
    host->RunFrame();
    EXPECT_EQ(board->blockList.size(), 9u);
    // Counts the scene children as well, since the list alone could be right while old cells were
    // still parented to the area.
    EXPECT_EQ(board->pipeArea->transform()->childCount(), 9);
}

// Cells may still take events in the frame their board goes; they must not reach it then.
TEST_F(GameContentTest, CellsOfAGoneBoardIgnoreEvents) {
    UseLevels(kTwoColours);
    GameContent* board = MakeBoard();
    ASSERT_NE(board, nullptr);
    // The points must be taken now, because At reads them through the board that is about to be
    // destroyed.
    engine::Vector2 a = At(*board, 0);
    engine::Vector2 b = At(*board, 1);
    engine::Vector2 c = At(*board, 2);
    // Destroys the component, not its game object, so the cells stay on the canvas and the drag
    // can still hit them.
    engine::Object::DestroyImmediate(board);
    host->DragAlong({a, b, c}, 3);
    host->RunFrame();
    // There is no value to compare: the test passes by getting here without a cell calling into
    // the destroyed board.
    SUCCEED();
}

TEST_F(GameContentTest, PastTheLastLevelTheBoardPlaysARandomLine) {
    struct Case {
        int lines;
        double unlocked;
        int lowest;
        int highest;
    };
    const Case cases[] = {
        {3, 3, 1, 3},  // a short file: any of its lines
        {3, 9, 1, 3},
        {3, 2, 2, 2},  // still inside the file
    };
    for (const Case& c : cases) {
        std::string text;
        for (int i = 0; i < c.lines; ++i) {
            text += kTwoColours;
        }
        UseLevels(text);
        DataManager::Instance().playerData.UnlockHightestLevel = c.unlocked;
        // The level is drawn at random, so a single board could land in range by luck. All lines
        // hold the same text, so whichever is drawn must build nine cells.
        for (int draw = 0; draw < 20; ++draw) {
            GameContent* board = MakeBoard();
            ASSERT_NE(board, nullptr);
            EXPECT_GE(board->level(), c.lowest);
            EXPECT_LE(board->level(), c.highest);
            EXPECT_TRUE(board->isBuilt());
            EXPECT_EQ(board->blockList.size(), 9u);
            engine::Object::DestroyImmediate(board->gameObject());
        }
    }
}

// A level the file does not hold, or one whose line was left out as unplayable, leaves the
// board empty with an error saying why.
TEST_F(GameContentTest, AMissingLevelLeavesTheBoardEmptyWithAnError) {
    struct Case {
        const char* text;  // null: no level file loaded
        double unlocked;
        double level;
        const char* error;
    };
    // The bad line stands between two good ones so that unlocked level 2 is below the last line
    // and is chosen exactly, not at random. In the second case three cells hold a 1, where a
    // colour needs two.
    const Case cases[] = {
        {nullptr, 1, 0, "level 0 is not in the level file (0 lines)"},
        {"1 0 1 2 0 0 0 0 2 \n1 0 0 0 1 0 0 0 1 \n1 0 1 2 0 0 0 0 2 \n", 2, 2,
         "level 2 was left out of the level file (line 2: colour 1 has 3 endpoints"},
        {"1 0 1 2 0 0 0 0 2 \n0 0 0 0 \n1 0 1 2 0 0 0 0 2 \n", 2, 2,
         "level 2 was left out of the level file (line 2: 4 cells"},
    };
    for (const Case& c : cases) {
        // The level list is static and the null case loads nothing, so lines kept from earlier
        // would give the board a level to play.
        Map::listObjectMap.clear();
        if (c.text != nullptr) {
            UseLevels(c.text);
        }
        DataManager::Instance().playerData.UnlockHightestLevel = c.unlocked;
        std::vector<std::string> errors;
        // Has to be in place before the board is created, since the error is logged during the
        // build.
        const int hook =
            engine::Log::AddHook([&](const std::string& text, const std::string&, engine::LogType type) {
                if (type == engine::LogType::Error) {
                    errors.push_back(text);
                }
            });
        GameContent* board = MakeBoard();
        // Delivers waiting messages while the hook is still there; removing it first would lose
        // them.
        engine::Log::DeliverPending();
        // The hook writes to a vector that ends with this loop pass, so it is removed before the
        // ASSERT below can leave the test early.
        engine::Log::RemoveHook(hook);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->level(), c.level);
        EXPECT_FALSE(board->isBuilt());
        EXPECT_TRUE(board->blockList.empty());
        // The expected texts are only the start of the message, some cut off inside the bracket,
        // hence the substring match.
        EXPECT_THAT(errors, ::testing::Contains(::testing::HasSubstr(c.error)));
        host->Tap({0, 0});
        engine::Object::DestroyImmediate(board->gameObject());
    }
}

TEST(LevelChoice, ChoosesTheUnlockedLevelThenRandomOnes) {
    // A fixed seed makes the draws the same on each run, so a failure can be repeated.
    engine::Random::InitState(7);
    struct Case {
        double unlocked;
        std::size_t lines;
        double lowest;
        double highest;
    };
    // An unlocked level below the line count is returned as it is. From the line count on, a
    // random one is drawn: from 500 to the line count less one in files of more than 500 lines,
    // which leaves just 500 for 501 lines, and from the whole file in shorter ones. No lines at
    // all gives level 0.
    const Case cases[] = {
        {1, 1000, 1, 1},        {999, 1000, 999, 999},  // the second-to-last line
        {1000, 1000, 500, 999},                         // never the last line
        {4000, 1000, 500, 999}, {501, 501, 500, 500},  {500, 500, 1, 500}, {42, 10, 1, 10}, {1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        for (int draw = 0; draw < 200; ++draw) {
            const double level = LevelChoice::Choose(c.unlocked, c.lines);
            ASSERT_GE(level, c.lowest) << c.unlocked << " of " << c.lines;
            ASSERT_LE(level, c.highest) << c.unlocked << " of " << c.lines;
        }
    }
}

TEST(LevelChoice, LineLookupIsBoundsChecked) {
    const std::vector<ObjectMap> lines(3);
    // Levels count from 1, so level 3 is lines[2]. Comparing addresses shows that the result
    // points into the caller's vector and is valid only as long as that is.
    EXPECT_EQ(LevelChoice::Line(lines, 1), &lines[0]);
    EXPECT_EQ(LevelChoice::Line(lines, 3), &lines[2]);
    // 1e300 and NaN cannot be converted to an index without undefined behaviour, so the range has
    // to be checked on the double. NaN also fails every ordered comparison, so a test for "too
    // small or too large" alone would let it through.
    for (double level : {0.0, -1.0, 4.0, 1e300, std::nan("")}) {
        EXPECT_EQ(LevelChoice::Line(lines, level), nullptr) << level;
    }
}

TEST(GameContentTexts, ListsJoinEachItemFollowedByASpace) {
    EXPECT_EQ(GameContent::StringListToString({"上", "右", "右"}), "上 右 右 ");
    EXPECT_EQ(GameContent::StringListToString({}), "");
    EXPECT_EQ(GameContent::OnenumListToString({3, -305, 0}), "3 -305 0 ");
    // Nested lists are flattened, and an empty inner list adds nothing, not even a space.
    EXPECT_EQ(GameContent::numListToString({{1, 2}, {}, {3}}), "1 2 3 ");
    engine::FrameLoop loop;
    engine::GameObject* a = engine::GameObject::Create("a");
    engine::GameObject* b = engine::GameObject::Create("Block0x1");
    EXPECT_EQ(GameContent::TranformListToString({a->transform(), b->transform()}), "a Block0x1 ");
    EXPECT_EQ(GameContent::TwoTranformListToString({{a->transform()}, {b->transform(), a->transform()}}),
              "a Block0x1 a ");
}

class GameContentDragArea : public boardtest::BoardScreenTest {};

TEST_F(GameContentDragArea, MakesCellBackgroundsTakePointerHits) {
    UseLevels(kTwoColours);
    engine::GameObject* go = engine::Object::Instantiate("Prefabs/Game/Board", canvas->transform());
    ASSERT_NE(go, nullptr);
    GameContent* board = go->GetComponent<GameContent>();
    host->RunFrame();
    // Reads the flags afresh on each call, so the same lambda serves before and after each change
    // of drag area.
    auto hits = [&] {
        std::vector<int> out;
        for (std::size_t i = 0; i < board->list_pipe_img.size(); ++i) {
            if (board->list_pipe_img[i]->raycastTarget()) {
                out.push_back(static_cast<int>(i));
            }
        }
        return out;
    };
    EXPECT_TRUE(hits().empty());
    host->DragAlong(
        {board->list_pipe[0]->transform()->position().xy(), board->list_pipe[1]->transform()->position().xy(),
         board->list_pipe[2]->transform()->position().xy()},
        3);
    board->setDragArea(3);
    // After setDragArea(3) only the cells of the route just drawn take hits; setDragArea(1) below
    // opens all nine.
    EXPECT_THAT(hits(), ElementsAre(0, 1, 2));
    board->setDragArea(1);
    EXPECT_EQ(hits().size(), 9u);
}

}  // namespace
