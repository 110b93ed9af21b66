/*
 * Opens the hint pop-up for level lines written in the tests and checks the pieces its cells show.
 * A line holds one number per cell in row order: 0 is a cell without data, a positive number is an
 * endpoint of that colour, and a negative one is a solution step, so -102 is step 2 of colour 1.
 * The fixture sets the level text and number, instantiates the template and runs a frame; the
 * helpers then read sprites, rotation and tint from blockList.
 */
#include "game/board/UIGameTips.h"

#include <map>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "tests/game/board/BoardTestSupport.h"

namespace {

using ::testing::ElementsAre;

class UIGameTipsTest : public boardtest::BoardScreenTest {
protected:
    // The level text and curLevel have to be in place before the frame that draws the hint.
    // EXPECT_NE does not leave the function, hence the second null test in the return; callers
    // assert on the result.
    UIGameTips* OpenHint(const std::string& line, double level = 1) {
        UseLevels(line);
        shell->curLevel = level;
        engine::GameObject* go = engine::Object::Instantiate("Prefabs/Game/GameTips", canvas->transform());
        EXPECT_NE(go, nullptr);
        host->RunFrame();  // the hint draws before its first frame
        return go != nullptr ? go->GetComponent<UIGameTips>() : nullptr;
    }
    // A null reference and an image without a sprite both give an empty string, so a comparison
    // with "" means that no picture is set.
    static std::string SpriteOf(const engine::Ref<engine::Image>& image) {
        return image && image->sprite() ? image->sprite()->name() : std::string();
    }
    static bool Shown(const engine::Ref<engine::Image>& image) {
        return image && image->gameObject()->activeSelf();
    }

    struct Drawn {
        int cell;
        const char* pipe;  // sprite of the pipe image
        float rotation;
        PipeType type;
    };
    void ExpectDrawn(UIGameTips& hint, const std::vector<Drawn>& cells, const char* tint) {
        for (const Drawn& d : cells) {
            const PipeAttribute& cell = *hint.blockList[static_cast<std::size_t>(d.cell)];
            EXPECT_EQ(SpriteOf(cell.imgPipe), d.pipe) << "cell " << d.cell;
            EXPECT_FLOAT_EQ(cell.imgPipe->transform()->localEulerAngles().z, d.rotation) << "cell " << d.cell;
            EXPECT_TRUE(Shown(cell.imgPipe)) << "cell " << d.cell;
            // An active image with alpha 0 would still show nothing, so the active flag alone does
            // not prove that the pipe can be seen.
            EXPECT_FLOAT_EQ(cell.imgPipe->color().a, 1.0f)
                << "cell " << d.cell << ": the pipe must be visible";
            EXPECT_EQ(SpriteOf(cell.imgBg), tint) << "cell " << d.cell;
            EXPECT_EQ(cell.pipeType, d.type) << "cell " << d.cell;
        }
    }
};

// Worked example: yellow from the top left along the top row and down the right column.
TEST_F(UIGameTipsTest, DrawsTheStoredSolutionFromTheEndpointNextToItsFirstCell) {
    UIGameTips* hint = OpenHint("1 -100 -101 0 0 -102 0 0 1 \n");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->CreateCount, 9);
    EXPECT_EQ(hint->gd->constraintCount(), 3);
    EXPECT_FLOAT_EQ(hint->gr->localScale().x, 1.7f);
    // Steps -100, -101 and -102 sit in cells 1, 2 and 5, so the route is 0, 1, 2, 5, 8. Cell 2
    // joins its left and lower neighbours and gets the bend; cells 1 and 5 are straight and differ
    // by a quarter turn.
    ExpectDrawn(*hint,
                {{0, "yellow_middle", 180, PipeType::start},
                 {1, "yellow_zhi", 90, PipeType::normal},
                 {2, "yellow_wan", 270, PipeType::normal},
                 {5, "yellow_zhi", 0, PipeType::normal},
                 {8, "yellow_middle", 270, PipeType::end}},
                "yellow_bg");
    EXPECT_EQ(SpriteOf(hint->blockList[0]->imgPoint), "yellow_init");
    EXPECT_TRUE(Shown(hint->blockList[0]->imgPoint));
    EXPECT_FLOAT_EQ(hint->blockList[0]->imgPoint->color().a, 1.0f);
    EXPECT_FALSE(Shown(hint->blockList[1]->imgPoint));
    // The other cells stay as the template shows them.
    for (int cell : {3, 4, 6, 7}) {
        EXPECT_EQ(SpriteOf(hint->blockList[static_cast<std::size_t>(cell)]->imgPipe), "") << cell;
        EXPECT_EQ(SpriteOf(hint->blockList[static_cast<std::size_t>(cell)]->imgBg), "") << cell;
    }
    EXPECT_EQ(hint->blockList[2]->gameObject()->name(), "Block0x2");
    // blockDic is keyed by row, then column: row 1, column 2 in a grid three wide is list index 1
    // * 3 + 2 = 5.
    EXPECT_EQ(hint->blockDic.at(1).at(2).get(), hint->blockList[5].get());
    ASSERT_EQ(hint->dicMap.size(), 1u);
    EXPECT_EQ(hint->dicMap[0].first, 1);
}

// The solution's order starts next to the second endpoint in index order: that one is the start.
TEST_F(UIGameTipsTest, TheSecondEndpointStartsWhenTheSolutionBeginsNextToIt) {
    UIGameTips* hint = OpenHint("1 0 0 -102 0 0 -101 -100 1 \n");
    ASSERT_NE(hint, nullptr);
    // Step 0 is in cell 7, beside the endpoint in cell 8, and step 2 is in cell 3, below cell 0.
    // The route therefore runs 8, 7, 6, 3, 0.
    ExpectDrawn(*hint,
                {{8, "yellow_middle", 0, PipeType::start},
                 {7, "yellow_zhi", 90, PipeType::normal},
                 {6, "yellow_wan", 90, PipeType::normal},
                 {3, "yellow_zhi", 0, PipeType::normal},
                 {0, "yellow_middle", 90, PipeType::end}},
                "yellow_bg");
}

TEST_F(UIGameTipsTest, ColoursAreDrawnInTheOrderFirstMet) {
    UIGameTips* hint = OpenHint("2 -200 2 1 -100 -101 1 -103 -102 \n");
    ASSERT_NE(hint, nullptr);
    ASSERT_EQ(hint->dicMap.size(), 2u);
    // Cell 0 holds a 2, so colour 2 comes first although 1 is the smaller number.
    EXPECT_EQ(hint->dicMap[0].first, 2);
    EXPECT_EQ(hint->dicMap[1].first, 1);
    EXPECT_EQ(SpriteOf(hint->blockList[1]->imgBg), "red_bg");
    EXPECT_EQ(SpriteOf(hint->blockList[4]->imgBg), "yellow_bg");
    // Cell 3 is an endpoint of colour 1, while 42 lies outside the nine cells.
    EXPECT_TRUE(UIGameTips::CheckHadStart(hint->dicMap[1].second, 3));
    EXPECT_FALSE(UIGameTips::CheckHadStart(hint->dicMap[1].second, 42));
}

// A line without a full solution for a colour shows that colour's markers and nothing else,
// and a level that is not in the file shows an empty hint; neither may crash.
TEST_F(UIGameTipsTest, IncompleteOrMissingSolutionsDrawWhatTheyCan) {
    UIGameTips* hint = OpenHint("1 0 0 0 0 0 0 0 1 \n");
    ASSERT_NE(hint, nullptr);
    ASSERT_EQ(hint->blockList.size(), 9u);
    EXPECT_EQ(SpriteOf(hint->blockList[0]->imgPoint), "yellow_init");
    EXPECT_EQ(SpriteOf(hint->blockList[0]->imgPipe), "");
    // The pop-up is gone before the next one opens, and the pointer must not be used until
    // OpenHint assigns it again.
    engine::Object::DestroyImmediate(hint->gameObject());

    // A level past the file's end, and one whose line was left out as unplayable.
    for (auto [line, level] : {std::pair{"1 0 0 0 0 0 0 0 1 \n", 7.0}, std::pair{"1 0 0 0 0 0 0 0 1 \n1 0 0 0 0 0 0 0 0 \n", 2.0}}) {
        // Level numbers start at 1: 7 lies beyond a file of one line, and 2 names the line whose
        // colour has a single endpoint.
        hint = OpenHint(line, level);
        ASSERT_NE(hint, nullptr);
        EXPECT_TRUE(hint->blockList.empty()) << line;
        engine::Object::DestroyImmediate(hint->gameObject());
    }
}

TEST_F(UIGameTipsTest, CloseButtonDestroysThePopUpByName) {
    UIGameTips* hint = OpenHint("1 -100 -101 0 0 -102 0 0 1 \n");
    ASSERT_NE(hint, nullptr);
    hint->btnClose->onClick().Invoke();
    EXPECT_THAT(shell->destroyed, ElementsAre("UIGameTips"));
}

}  // namespace
