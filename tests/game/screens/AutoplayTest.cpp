// Autoplay past the end of the level file, where the board draws random levels.
#include <unistd.h>

#include <filesystem>

#include "engine/base/Random.h"
#include "game/level/Map.h"
#include "game/screens/Autoplay.h"
#include "tests/game/screens/ScreensTestSupport.h"

namespace {

class AutoplayTest : public screenstest::ScreensTest {
protected:
    std::optional<PlayerData> InitialRecord() override {
        PlayerData record;
        record.UnlockHightestLevel = 999;
        record.PassHighestLevel = 998;
        return record;
    }
    void TearDown() override {
        std::filesystem::remove_all(pictures);
        screenstest::ScreensTest::TearDown();
    }
    std::vector<std::string> PictureNames() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(pictures)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    std::filesystem::path pictures =
        std::filesystem::temp_directory_path() / ("screens-autoplay-" + std::to_string(::getpid()));
};

TEST_F(AutoplayTest, PlaysTheLastLinesThenRandomLevelsAndNamesEachPictureByTheLevelPlayed) {
    // A fixed seed keeps the random level the same from run to run.
    engine::Random::InitState(20240611);
    StartGame();
    ASSERT_EQ(Map::listObjectMap.size(), 1000u);
    engine::Status played = Autoplay::Run(*host, {2, pictures.string()});
    ASSERT_TRUE(played.ok()) << played.error();
    EXPECT_TRUE(host->quitRequested());

    const std::vector<std::string> names = PictureNames();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(std::find(names.begin(), names.end(), "level-0999.png"), names.end());
    const int random =
        std::stoi(names[0] == "level-0999.png" ? names[1].substr(6, 4) : names[0].substr(6, 4));
    EXPECT_GE(random, 500);
    EXPECT_LE(random, 999);

    const PlayerData saved = Saved();
    EXPECT_EQ(saved.PassHighestLevel, 1000);
    EXPECT_EQ(saved.UnlockHightestLevel, 1001);
    EXPECT_EQ(saved.CoinsNum, 20);
}

TEST_F(AutoplayTest, KeepsAPictureOfEveryBoardWhenARandomLevelRepeats) {
    StartGame();
    // With one line left in the level file, every board past the unlocked level draws level 1,
    // so the second board repeats the first one's level whatever the generator gives.
    const std::vector<ObjectMap> allLines = Map::listObjectMap;
    Map::listObjectMap.resize(1);
    engine::Status played = Autoplay::Run(*host, {2, pictures.string()});
    Map::listObjectMap = allLines;
    ASSERT_TRUE(played.ok()) << played.error();
    EXPECT_EQ(PictureNames(), (std::vector<std::string>{"level-0001-2.png", "level-0001.png"}));
}

TEST(AutoplayNames, FourDigitLevelNumbers) {
    EXPECT_EQ(Autoplay::ShotName(1), "level-0001.png");
    EXPECT_EQ(Autoplay::ShotName(583), "level-0583.png");
    EXPECT_EQ(Autoplay::ShotName(12345), "level-12345.png");
}

TEST(AutoplayNames, LaterBoardsOfTheSameLevelAreNumbered) {
    EXPECT_EQ(Autoplay::ShotName(999, 1), "level-0999.png");
    EXPECT_EQ(Autoplay::ShotName(999, 2), "level-0999-2.png");
    EXPECT_EQ(Autoplay::ShotName(7, 12), "level-0007-12.png");
}

TEST(AutoplayRoutes, RunFromTheEndpointNextToTheFirstSolutionCell) {
    // 1 -100 -101 / -201 2 -102 / -200 2 1: colour 2's order starts next to its second endpoint.
    ObjectMap level;
    level.listPath = {1, -100, -101, -201, 2, -102, -200, 2, 1};
    const auto routes = Autoplay::SolutionRoutes(level, 3);
    ASSERT_EQ(routes.size(), 2u);
    EXPECT_EQ(routes.at(1), (std::vector<int>{0, 1, 2, 5, 8}));
    EXPECT_EQ(routes.at(2), (std::vector<int>{7, 6, 3, 4}));
}

}  // namespace
