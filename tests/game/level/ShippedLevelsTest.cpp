#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/level/Map.h"
#include "tests/game/level/LevelValidator.h"

namespace {

class ShippedLevels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::ifstream in(std::string(TEST_ASSETS_DIR) + "/Data/LevelConfig.txt", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        text_ = new std::string(text.str());
    }
    static void TearDownTestSuite() {
        delete text_;
        text_ = nullptr;
    }

    static std::vector<ObjectMap> Levels() {
        engine::Result<std::vector<ObjectMap>> levels = Map::ParseLevels(*text_);
        EXPECT_TRUE(levels.ok()) << levels.error();
        return levels.ok() ? levels.value() : std::vector<ObjectMap>{};
    }

    static inline std::string* text_ = nullptr;
};

// Every line can be played and passed: square board, two endpoints per colour, and a stored
// solution that the board accepts route by route until every cell is covered.
TEST_F(ShippedLevels, EveryLineIsAPlayableLevel) {
    ASSERT_FALSE(text_->empty()) << "assets/Data/LevelConfig.txt is missing or empty";
    EXPECT_EQ(LevelValidator::FindFileFault(*text_), std::nullopt);
}

// The board's random mode draws from level 500 to the line count - 1.
TEST_F(ShippedLevels, HoldsAtLeastAThousandLevels) {
    EXPECT_GE(Levels().size(), 1000u);
}

TEST_F(ShippedLevels, BoardsGrowFromSmallToNineByNine) {
    const std::vector<ObjectMap> levels = Levels();
    ASSERT_FALSE(levels.empty());
    EXPECT_LE(levels.front().listPath.size(), 25u);
    std::size_t firstFull = levels.size();
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].listPath.size() == 81) {
            firstFull = i;
            break;
        }
        if (i > 0) {
            EXPECT_GE(levels[i].listPath.size(), levels[i - 1].listPath.size()) << "level " << i + 1;
        }
    }
    EXPECT_LT(firstFull, 300u) << "no 9 x 9 board among the first 300 levels";
    for (std::size_t i = firstFull; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].listPath.size(), 81u) << "level " << i + 1;
    }
}

}  // namespace
