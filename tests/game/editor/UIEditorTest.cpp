/*
 * Opens the level editor from its template, starts runs by method or button, and steps frames
 * until isRunning is false. Each finished level is read back from dic_CreateLevel, which maps a
 * route index to its cells, and is checked against the level format, the validator and the piece
 * table. That map holds the newest level only, so checks must keep pace with the run. Other tests
 * call SetPicture, RefreshPoint and GetRandomEmpty directly, without a run, and the last one looks
 * up sprites with no screen at all.
 */
#include "game/editor/UIEditor.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/render/AssetLoaders.h"
#include "engine/render/Sprite.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "game/editor/EditorBlock.h"
#include "game/editor/EditorPipeTpl.h"
#include "game/editor/EditorSprites.h"
#include "game/generator/LevelLine.h"
#include "game/generator/SeededRandom.h"
#include "game/level/ObjectMap.h"
#include "game/level/PipePiece.h"
#include "game/level/PipeShape.h"
#include "tests/game/editor/EditorTestSupport.h"
#include "tests/game/generator/ScriptedRandom.h"
#include "tests/game/level/LevelValidator.h"

namespace {

using ::testing::HasSubstr;

constexpr const char* kScreen = "Prefabs/Editor/UIEditor";

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // tolower is undefined for negative values other than EOF, which a plain char can hold,
        // hence the cast to unsigned char first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Gives an empty string for a null reference as well as for an image without a sprite, so cells
// with no picture can be compared with "".
std::string SpriteOf(const engine::Ref<engine::Image>& image) {
    return image && image->sprite() ? image->sprite()->name() : std::string();
}

// The level the screen's cells show, as routes of cell indices.
PipeLevel LevelOf(const UIEditor& editor) {
    PipeLevel level;
    level.columns = editor.maxColumn;
    for (const auto& [index, route] : editor.dic_CreateLevel) {
        PipeRoute drawn;
        // The colour of the first cell stands for the whole route, and front() requires that the
        // route has at least one cell.
        drawn.color = route.front()->color;
        for (const engine::Ref<EditorBlock>& block : route) {
            drawn.cells.push_back(block->indexid);
        }
        level.routes.push_back(drawn);
    }
    return level;
}

// The level must be playable, and every cell must show the piece of its shape in its route's
// colour: the end cap or the pipe by the piece table, the point on the ends only, the
// background below everything; all of it drawn in the last frame.
void ExpectDrawnLevel(const UIEditor& editor) {
    // The level goes through the text form and back, so the validator judges what a reader of the
    // level line would get. FindFault returns nullopt when it has nothing to report.
    const PipeLevel level = LevelOf(editor);
    engine::Result<std::string> line = LevelLine::Format(level);
    ASSERT_TRUE(line) << line.error();
    engine::Result<ObjectMap> map = ObjectMap::Parse(line.value());
    ASSERT_TRUE(map) << map.error();
    EXPECT_EQ(LevelValidator::FindFault(map.value()), std::nullopt) << line.value();

    for (const auto& [index, route] : editor.dic_CreateLevel) {
        for (std::size_t k = 0; k < route.size(); ++k) {
            const EditorBlock& cell = *route[k];
            const bool isEnd = k == 0 || k + 1 == route.size();
            SCOPED_TRACE("route " + std::to_string(index) + " cell " + std::to_string(cell.indexid));
            // The start is tested before isEnd, because isEnd is true for both ends. In a route of
            // 25 cells, k = 0 is the start, k = 24 the end and the rest are normal.
            EXPECT_EQ(cell.pipeType, k == 0 ? PipeType::start : isEnd ? PipeType::end : PipeType::normal);
            // An end cell opens to one side and an inner cell joins two, so each kind has its own
            // code for the same piece table.
            const int code = isEnd ? PipePiece::EndCode(cell.pipeDir) : PipePiece::InnerCode(cell.pipeDir);
            const std::optional<PipePiece> piece = PipePiece::ForCode(code);
            ASSERT_TRUE(piece) << "no piece for " << PipeDirName(cell.pipeDir);
            const std::string colour = Lower(ItemTypeName(cell.color));

            ASSERT_TRUE(cell.imgPipe);
            // The sprite name is the lower-case colour followed by the suffix from the table: red
            // and _wan give red_wan.
            EXPECT_EQ(SpriteOf(cell.imgPipe), colour + std::string(piece->suffix));
            EXPECT_FLOAT_EQ(cell.imgPipe->transform()->localEulerAngles().z,
                            static_cast<float>(piece->rotation));
            ASSERT_TRUE(cell.imgBg);
            EXPECT_EQ(SpriteOf(cell.imgBg), colour + "_bg");
            // The first sibling is drawn first and so lies below the others. The depths confirm
            // this in the drawn frame: background, then pipe, then point on the ends.
            EXPECT_EQ(cell.imgBg->transform()->GetSiblingIndex(), 0);
            EXPECT_GE(cell.imgBg->depth(), 0);
            EXPECT_LT(cell.imgBg->depth(), cell.imgPipe->depth());
            if (isEnd) {
                ASSERT_TRUE(cell.imgPoint);
                EXPECT_EQ(SpriteOf(cell.imgPoint), colour + "_init");
                EXPECT_LT(cell.imgPipe->depth(), cell.imgPoint->depth());
            } else {
                // A point image left over from an earlier level, when this cell was an end, would
                // fail here.
                EXPECT_FALSE(cell.imgPoint);
            }
        }
    }
}

class UIEditorTest : public EditorScreenTest {
protected:
    // configure runs after SetRandom, so it can replace the source, and before the first frame, in
    // which the grid is made. That is why maxColumn has to be changed here and not after the
    // screen is open.
    UIEditor* OpenEditor(const std::function<void(UIEditor&)>& configure = nullptr, std::uint32_t seed = 7) {
        return Open<UIEditor>(kScreen, [&](UIEditor& editor) {
            editor.SetRandom(std::make_shared<SeededRandom>(seed));
            if (configure) {
                configure(editor);
            }
        });
    }

    // Runs the editor's run to its end, checking every level in the frame after it was drawn.
    // The levels' route counts, in order.
    std::vector<int> RunAndCheckLevels(UIEditor& editor, int maxFrames) {
        std::vector<int> routeCounts;
        int frames = 0;
        while (editor.isRunning() && frames < maxFrames) {
            RunFrame();
            ++frames;
            // One count is added for each level checked, so the vector's size is the number of
            // levels already seen.
            if (editor.levelsMade() > static_cast<int>(routeCounts.size())) {
                // The images of a new level need a drawn frame before ExpectDrawnLevel can compare
                // their depths.
                RunFrame();
                ++frames;
                ExpectDrawnLevel(editor);
                routeCounts.push_back(static_cast<int>(editor.dic_CreateLevel.size()));
            }
        }
        // A level finished in the run's last frame is not lost, because the check above follows
        // RunFrame within the same pass of the loop. Reaching the frame cap is what fails here.
        EXPECT_FALSE(editor.isRunning()) << "the run did not end in " << maxFrames << " frames";
        return routeCounts;
    }
};

TEST_F(UIEditorTest, TemplateBuildsTheGridAndTheFourteenImageTemplates) {
    UIEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(Logged(engine::LogType::Error, ""), 0);

    ASSERT_EQ(editor->blockList.size(), 25u);
    // Blocks are stored row by row: in five columns index 13 is row 13 / 5 = 2 and column 13 % 5 =
    // 3.
    for (int k = 0; k < 25; ++k) {
        const EditorBlock& block = *editor->blockList[static_cast<std::size_t>(k)];
        EXPECT_EQ(block.row, k / 5);
        EXPECT_EQ(block.column, k % 5);
        EXPECT_EQ(block.indexid, k);
        EXPECT_EQ(block.name(), "Block" + std::to_string(k / 5) + "x" + std::to_string(k % 5));
        EXPECT_EQ(editor->GetBlock(k / 5, k % 5), &block);
        EXPECT_TRUE(block.gameObject()->activeInHierarchy());
    }
    ASSERT_TRUE(editor->layoutGroup);
    EXPECT_EQ(editor->layoutGroup->constraintCount(), 5);

    std::set<std::string> keys;
    for (const auto& [key, tpl] : editor->tplDic) {
        keys.insert(key);
        // Only the templates for route ends carry a point image; the inner shapes have a
        // background and a pipe.
        const bool isEnd = key.starts_with("start") || key.starts_with("end");
        EXPECT_TRUE(tpl->imgBg) << key;
        EXPECT_TRUE(tpl->imgPipe) << key;
        EXPECT_EQ(static_cast<bool>(tpl->imgPoint), isEnd) << key;
    }
    // A key is the role followed by the side or shape, as in startleft or normalhor. Two roles
    // with four sides give 8 keys, and six inner shapes bring them to 14.
    std::set<std::string> expected;
    for (const char* role : {"start", "end"}) {
        for (const char* side : {"left", "right", "top", "bottom"}) {
            expected.insert(std::string(role) + side);
        }
    }
    for (const char* shape : {"hor", "ver", "lefttop", "righttop", "leftbottom", "rightbottom"}) {
        expected.insert(std::string("normal") + shape);
    }
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(editor->tplList.size(), 14u);
}

TEST_F(UIEditorTest, DefaultRunDrawsOneRouteThroughEveryCell) {
    UIEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    editor->GenLevel();
    ASSERT_TRUE(editor->isRunning());
    // The message is logged once for each accepted start, so its count shows whether a further
    // start was taken or ignored.
    EXPECT_EQ(Logged(engine::LogType::Log, "开始执行"), 1);

    const std::vector<int> routes = RunAndCheckLevels(*editor, 20000);
    EXPECT_EQ(routes, std::vector<int>{1});
    EXPECT_EQ(editor->lastError(), "");
    const std::vector<engine::Ref<EditorBlock>>& route = editor->dic_CreateLevel.at(0);
    ASSERT_EQ(route.size(), 25u);
    // Ends that touch would close the route on itself. With 25 cells this also follows from
    // parity: 24 steps lead to a cell of the same checkerboard colour, and side neighbours always
    // differ in it.
    EXPECT_FALSE(PipeShape::AreNeighbours({route.front()->row, route.front()->column},
                                          {route.back()->row, route.back()->column}));
    // Route 0 takes the first entry of listColor.
    EXPECT_EQ(route.front()->color, ItemType::Blue);
    // Equal numbers mean that the route left no cell of the grid unused.
    EXPECT_EQ(editor->curUseBlockNum, 25);
    EXPECT_EQ(editor->totalBlockCount, 25);
}

TEST_F(UIEditorTest, SeveralLevelsOfTwoToFourRoutesInTheFixedColourOrder) {
    UIEditor* editor = OpenEditor([](UIEditor& e) {
        e.pipeNumberMin = 2;
        e.pipeNumberMax = 4;
        e.TODOLevelNumber = 3;
    });
    ASSERT_NE(editor, nullptr);
    editor->BackTracking();

    std::vector<int> routes;
    int frames = 0;
    // Steps like RunAndCheckLevels but also compares the colours of each level, which must happen
    // while that level is still in dic_CreateLevel.
    while (editor->isRunning() && frames < 60000) {
        RunFrame();
        ++frames;
        if (editor->levelsMade() > static_cast<int>(routes.size())) {
            RunFrame();
            ++frames;
            ExpectDrawnLevel(*editor);
            routes.push_back(static_cast<int>(editor->dic_CreateLevel.size()));
            for (const auto& [index, route] : editor->dic_CreateLevel) {
                // The route index picks the colour, so a level of three routes uses the first
                // three entries of the list, whatever the random source draws.
                EXPECT_EQ(route.front()->color, UIEditor::listColor[static_cast<std::size_t>(index)]);
            }
        }
    }
    ASSERT_FALSE(editor->isRunning());
    ASSERT_EQ(routes.size(), 3u);
    for (int count : routes) {
        EXPECT_GE(count, 2);
        EXPECT_LE(count, 4);
    }
    EXPECT_EQ(editor->levelsMade(), 3);
}

TEST_F(UIEditorTest, RunsThatCannotFinishEndWithAClearError) {
    struct Case {
        const char* what;
        std::function<void(UIEditor&)> configure;
        const char* error;
    };
    const Case cases[] = {
        {"a 2 x 2 grid whose only route always closes on itself",
         [](UIEditor& e) {
             // In a 2 x 2 grid a route through all four cells, such as 0, 1, 3, 2, ends beside its
             // start, so every try is rejected and the budget of 3 runs out.
             e.maxColumn = 2;
             e.maxTries = 3;
         },
         "no cover of the 2 x 2 grid with 1 routes in 3 tries"},
        {"more routes than colours", [](UIEditor& e) { e.pipeNumberMax = 11; }, "only 10 colours"},
        {"an empty route range",
         [](UIEditor& e) {
             e.pipeNumberMin = 3;
             e.pipeNumberMax = 2;
         },
         "route range 3..2"},
        {"no tries allowed", [](UIEditor& e) { e.maxTries = 0; }, "try budget"},
        {"no grid", [](UIEditor& e) { e.maxColumn = 0; }, "there is no grid to fill: grid side 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log_->Clear();
        UIEditor* editor = OpenEditor(c.configure);
        ASSERT_NE(editor, nullptr);
        editor->GenLevel();
        // A start refused at once leaves nothing to run, and the loop makes no frame. The case
        // that uses up its tries gets at most 20 frames to do so.
        RunWhile([&] { return editor->isRunning(); }, 20);
        EXPECT_FALSE(editor->isRunning());
        EXPECT_THAT(editor->lastError(), HasSubstr(c.error));
        // The error must reach the log exactly once, besides being kept in lastError.
        EXPECT_EQ(Logged(engine::LogType::Error, c.error), 1);
        EXPECT_EQ(editor->levelsMade(), 0);
        engine::Object::Destroy(editor->transform()->root()->gameObject());
        RunFrame();
    }
}

TEST_F(UIEditorTest, GridSizeChangedAfterSetUpIsRefused) {
    UIEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    // The 25 blocks were made in the screen's first frame, and a later maxColumn does not rebuild
    // them. The start compares the two sizes and refuses before anything is drawn.
    editor->maxColumn = 6;
    editor->GenLevel();
    EXPECT_FALSE(editor->isRunning());
    EXPECT_THAT(editor->lastError(), HasSubstr("made with 5 columns, not maxColumn 6"));
}

TEST_F(UIEditorTest, AStartWhileARunIsGoingIsIgnored) {
    UIEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    editor->GenLevel();
    RunFrame();
    editor->BackTracking();
    // The second start leaves a warning, while the start message below still counts one.
    EXPECT_EQ(Logged(engine::LogType::Warning, "a run is going"), 1);
    EXPECT_EQ(Logged(engine::LogType::Log, "开始执行"), 1);

    RunAndCheckLevels(*editor, 20000);
    EXPECT_EQ(editor->levelsMade(), 1);

    // Once the run is over a new one starts.
    editor->GenLevel();
    // The count of start messages goes up to two, which shows that the earlier refusal does not
    // block starts for good.
    EXPECT_TRUE(editor->isRunning());
    EXPECT_EQ(Logged(engine::LogType::Log, "开始执行"), 2);
}

TEST_F(UIEditorTest, ButtonsStartARun) {
    for (const engine::Vector2 button : {engine::Vector2{-240, -760}, engine::Vector2{240, -760}}) {
        UIEditor* editor = OpenEditor();
        ASSERT_NE(editor, nullptr);
        RunFrame();  // layout in place
        host_->Tap(button);
        // The short default run may already be over when Tap returns, so a finished level also
        // proves that the button worked.
        EXPECT_TRUE(editor->isRunning() || editor->levelsMade() > 0) << button.x;
        engine::Object::Destroy(editor->transform()->root()->gameObject());
        RunFrame();
    }
}

TEST_F(UIEditorTest, SetPictureShapesAndRecoloursAnLShapedRoute) {
    UIEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    // The route goes right from (0, 0) to (0, 1) and then down to (1, 1), so its middle cell is a
    // bend.
    std::vector<engine::Ref<EditorBlock>> route = {editor->GetBlock(0, 0), editor->GetBlock(0, 1),
                                                   editor->GetBlock(1, 1)};
    for (const engine::Ref<EditorBlock>& block : route) {
        // SetPicture works out type and direction from the order of the cells but takes the colour
        // from the cells themselves, so it is set first.
        block->color = ItemType::Red;
    }
    editor->SetPicture(route);

    struct Expected {
        PipeType type;
        PipeDir dir;
        const char* pipe;
        float rotation;
        // Empty for an inner cell, which has no point image.
        const char* point;
    };
    // An end's direction names the side of its only neighbour in the route: the start has it on
    // the right, the last cell above. The middle cell opens to the left and to the bottom, hence
    // leftbottom.
    const Expected expected[] = {
        {PipeType::start, PipeDir::right, "red_middle", 180, "red_init"},
        {PipeType::normal, PipeDir::leftbottom, "red_wan", 270, ""},
        {PipeType::end, PipeDir::top, "red_middle", 270, "red_init"},
    };
    for (std::size_t k = 0; k < route.size(); ++k) {
        SCOPED_TRACE(k);
        const EditorBlock& cell = *route[k];
        EXPECT_EQ(cell.pipeType, expected[k].type);
        EXPECT_EQ(cell.pipeDir, expected[k].dir);
        EXPECT_EQ(SpriteOf(cell.imgPipe), expected[k].pipe);
        ASSERT_TRUE(cell.imgPipe);
        EXPECT_FLOAT_EQ(cell.imgPipe->transform()->localEulerAngles().z, expected[k].rotation);
        EXPECT_EQ(SpriteOf(cell.imgPoint), expected[k].point);
        EXPECT_EQ(SpriteOf(cell.imgBg), "red_bg");
    }

    // Two cells make no pieces.
    std::vector<engine::Ref<EditorBlock>> shortRoute = {editor->GetBlock(3, 0), editor->GetBlock(3, 1)};
    // A route needs a start, an end and at least one inner cell. A shorter one leaves its cells
    // with type none and without images.
    editor->SetPicture(shortRoute);
    for (const engine::Ref<EditorBlock>& block : shortRoute) {
        EXPECT_EQ(block->pipeType, PipeType::none);
        EXPECT_FALSE(block->imgPipe);
        EXPECT_FALSE(block->imgBg);
    }
}

TEST_F(UIEditorTest, CellsWithoutATemplateShowNothingAndRedrawsReplaceImages) {
    UIEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    EditorBlock* cell = editor->GetBlock(2, 2);
    ASSERT_NE(cell, nullptr);
    // The children the cell has before the test draws on it. Each later count must be this number
    // plus the images now present, so an old image that was not removed shows up as one too many.
    const int children = cell->transform()->childCount();

    struct Case {
        PipeType type;
        PipeDir dir;
        bool drawn;
    };
    const Case cases[] = {
        {PipeType::none, PipeDir::none, false},    // empty key: no template
        {PipeType::normal, PipeDir::left, false},  // a kind no route has
        {PipeType::start, PipeDir::none, false},  {PipeType::normal, PipeDir::ver, true},
        {PipeType::end, PipeDir::bottom, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PipeLevelGenerator::TemplateKey(c.type, c.dir));
        cell->pipeType = c.type;
        cell->pipeDir = c.dir;
        cell->color = ItemType::Green;
        cell->RefreshPoint();
        RunFrame();  // the old images go at the end of the frame
        EXPECT_EQ(static_cast<bool>(cell->imgPipe), c.drawn);
        EXPECT_EQ(static_cast<bool>(cell->imgBg), c.drawn);
        const int images = (cell->imgBg ? 1 : 0) + (cell->imgPipe ? 1 : 0) + (cell->imgPoint ? 1 : 0);
        EXPECT_EQ(cell->transform()->childCount(), children + images);
    }

    // A cell that belongs to no editor has no templates.
    cell->editor.reset();
    // Type and direction still stand from the last case, which did draw. Only the link to the
    // editor is gone, and the old pipe must go with it.
    cell->RefreshPoint();
    EXPECT_FALSE(cell->imgPipe);
    // Validation finds the editor above the cell again and redraws it.
    cell->OnValidate();
    EXPECT_EQ(cell->editor.get(), editor);
    // The cell is still a green end that opens to the bottom, as the last case left it, so the
    // green end cap comes back.
    EXPECT_EQ(SpriteOf(cell->imgPipe), "green_middle");
}

TEST_F(UIEditorTest, GetRandomEmptyDrawsAmongTheEmptyCellsOnly) {
    UIEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetEmptyCount(), 25);
    for (const engine::Ref<EditorBlock>& block : editor->blockList) {
        if (block->indexid != 13) {
            // A cell counts as empty while its type is none, so this fills all cells but 13, at
            // row 2, column 3.
            block->pipeType = PipeType::normal;
        }
    }
    auto random = std::make_shared<ScriptedRandom>(std::vector<int>{0});
    editor->SetRandom(random);
    EXPECT_EQ(editor->GetEmptyCount(), 1);
    EXPECT_EQ(editor->GetRandomEmpty(), editor->GetBlock(2, 3));
    // The index counts among the empty cells and not in blockList, so the scripted draw 0 picks
    // block 13.
    EXPECT_EQ(editor->GetRandomEmpty_index, 0);

    editor->GetBlock(2, 3)->pipeType = PipeType::end;
    // With no empty cell left the result is null, which a caller has to test for.
    EXPECT_EQ(editor->GetRandomEmpty(), nullptr);
    EXPECT_EQ(editor->GetEmptyCount(), 0);

    // Each pair lies one step outside a different side of the grid. Row and column need separate
    // range checks: (0, 5) as a flat index would be 5, which is the cell (1, 0).
    for (const auto& [row, column] : std::vector<std::pair<int, int>>{{-1, 0}, {5, 0}, {0, 5}, {0, -1}}) {
        EXPECT_EQ(editor->GetBlock(row, column), nullptr) << row << "," << column;
    }
}

TEST(EditorSprites, ColourFoldersAndPathsResolveInThePipeAtlas) {
    // This test does not use the screen fixture, so it sets the asset root and registers the
    // loaders itself.
    engine::Resources::SetRoot(TEST_ASSETS_DIR);
    engine::RegisterRenderLoaders();
    struct Case {
        const char* folder;  // null: a path lookup
        const char* name;
        bool found;
    };
    // The last part of the folder has to be the colour at the start of the sprite's name:
    // bpurple_wan contains purple but does not begin with it and is refused. Names outside
    // Images/pipe, or reached through a .. step, are not found either.
    const Case cases[] = {
        {"Images/pipe/red", "red_wan", true},         {"Images/pipe/purple", "purple_zhi", true},
        {"Images/pipe/red", "blue_wan", false},  // another colour's folder
        {"Images/pipe/purple", "bpurple_wan", false}, {"Images/pipe/red", "red_nothing", false},
        {"Images/other/red", "red_wan", false},       {"Images/pipe/", "red_wan", false},
        {nullptr, "Images/pipe/red_init", true},      {nullptr, "Images/pipe/kuang", true},
        {nullptr, "Images/pipe/red_missing", false},  {nullptr, "Images/pipe/../Atlas/Pipe", false},
        {nullptr, "Sprites/Button", false},
    };
    for (const Case& c : cases) {
        const auto sprite =
            c.folder != nullptr ? EditorSprites::FindInFolder(c.folder, c.name) : EditorSprites::Load(c.name);
        // Streaming a null character pointer is undefined, so a path lookup prints an empty folder
        // instead.
        EXPECT_EQ(sprite != nullptr, c.found) << (c.folder ? c.folder : "") << " " << c.name;
    }
}

}  // namespace
