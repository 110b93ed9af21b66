/*
 * Checks that level text depends only on seed and count, that a longer run extends a shorter one,
 * and that the stage table grows in board side. Generated unwraps the result for the text
 * comparisons, while the refusal test calls LevelFile::Generate itself to read the error.
 */
#include "tools/levelgen/LevelFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tools/levelgen/LevelPlan.h"

namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// A failed generation is recorded without stopping the test, and the empty string returned then
// keeps value() from being called on an error.
std::string Generated(std::uint32_t seed, int count) {
    engine::Result<std::string> text = LevelFile::Generate(seed, count);
    EXPECT_TRUE(text.ok()) << text.error();
    return text.ok() ? text.value() : std::string();
}

TEST(LevelFile, SameSeedSameBytes) {
    const std::string a = Generated(5, 40);
    EXPECT_EQ(a, Generated(5, 40));
    EXPECT_NE(a, Generated(6, 40));
    EXPECT_EQ(std::count(a.begin(), a.end(), '\n'), 40);
}

TEST(LevelFile, EarlyLevelsDoNotDependOnTheCount) {
    EXPECT_THAT(Generated(5, 40), StartsWith(Generated(5, 15)));
}

// The shipped file is what the tool writes for its default seed; its first levels (every board
// size up to 8 x 8) are regenerated here.
TEST(LevelFile, ShippedFileIsTheToolsOutput) {
    std::ifstream in(std::string(TEST_ASSETS_DIR) + "/Data/LevelConfig.txt", std::ios::binary);
    std::ostringstream shipped;
    // If the file cannot be opened, the text stays empty and the prefix check fails.
    shipped << in.rdbuf();
    EXPECT_THAT(shipped.str(), StartsWith(Generated(LevelFile::kDefaultSeed, 150)));
}

TEST(LevelFile, RefusesCountsOutOfRange) {
    for (int count : {0, -1, LevelFile::kLargestCount + 1}) {
        engine::Result<std::string> text = LevelFile::Generate(1, count);
        ASSERT_FALSE(text.ok()) << count;
        EXPECT_THAT(text.error(), HasSubstr("level count"));
    }
}

TEST(LevelPlan, StagesGrowToNineByNine) {
    EXPECT_EQ(LevelPlan::StageOf(1).side, 3);
    EXPECT_EQ(LevelPlan::StageOf(0).side, 3);
    EXPECT_EQ(LevelPlan::StageOf(219).side, 8);
    EXPECT_EQ(LevelPlan::StageOf(220).side, 9);
    EXPECT_EQ(LevelPlan::StageOf(100000).side, 9);
    // Starting from 0 makes the first stage need a positive side, and each later one must be
    // strictly larger.
    int side = 0;
    for (const LevelPlan::Stage& stage : LevelPlan::kStages) {
        EXPECT_GT(stage.side, side);
        side = stage.side;
        EXPECT_TRUE(PipeLevelGenerator::CheckSettings(LevelPlan::Settings(stage)).ok()) << stage.side;
    }
}

}  // namespace
