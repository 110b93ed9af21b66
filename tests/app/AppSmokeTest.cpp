// Runs the game executable headless and checks that it starts, renders and exits cleanly.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "shell/PlayerData.h"
#include "shell/Tool.h"
#include "tests/app/AppProcesses.h"

namespace {

class AppSmokeTest : public ::testing::Test {
protected:
    AppSmokeTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "app-smoke-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            dir = pattern;
        }
    }
    ~AppSmokeTest() override {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

TEST_F(AppSmokeTest, RunsHeadlessForTheGivenFramesAndWritesAScreenshot) {
    ASSERT_FALSE(dir.empty());
    const std::filesystem::path shot = dir / "shots" / "last.png";
    AppRun run = RunApp("--headless --frames 30 --screenshot " + shot.string() + " --data-dir " +
                        (dir / "data").string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("ran 30 frames"), std::string::npos) << run.output;
    std::ifstream png(shot, std::ios::binary);
    ASSERT_TRUE(png) << run.output;
    std::string signature(8, '\0');
    png.read(signature.data(), 8);
    EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data"));
    // One message per line on standard output.
    EXPECT_NE(run.output.find("[Log] SDK stand-in: com.verumo.sdk.VerumoBridge.GetInitState"),
              std::string::npos);
}

// --seconds keeps real time headless: a frame per 1/60 s at most, so half a second runs no
// more than 31 frames; a frame limit that comes first still ends the run.
TEST_F(AppSmokeTest, SecondsOptionEndsTheRunInRealTime) {
    ASSERT_FALSE(dir.empty());
    AppRun timed = RunApp("--headless --seconds 0.5 --data-dir " + (dir / "data").string());
    EXPECT_EQ(timed.status, 0) << timed.output;
    const std::string ran = "pipe-puzzle: ran ";
    const auto at = timed.output.find(ran);
    ASSERT_NE(at, std::string::npos) << timed.output;
    const int frames = std::stoi(timed.output.substr(at + ran.size()));
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 31);
    AppRun both = RunApp("--headless --seconds 30 --frames 4 --data-dir " + (dir / "data").string());
    EXPECT_EQ(both.status, 0) << both.output;
    EXPECT_NE(both.output.find("ran 4 frames"), std::string::npos) << both.output;
}

// Autoplay drags along each solution through the real pointer events and leaves a picture of
// every solved board and the record a person would leave.
TEST_F(AppSmokeTest, AutoplayPlaysTheLevelsAndWritesAPictureOfEach) {
    ASSERT_FALSE(dir.empty());
    AppRun run = RunApp("--headless --autoplay 2 --screenshot-dir " + (dir / "levels").string() +
                        " --data-dir " + (dir / "data").string());
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("played 2 levels"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "levels" / "level-0001.png")) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir / "levels" / "level-0002.png")) << run.output;
    EXPECT_FALSE(std::filesystem::exists(dir / "levels" / "level-0003.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "PlayerData.txt"));
}

// Two launches on one data folder: the second reads the first one's record and carries on from
// it. Every field of the saved record is compared: only the progress of the one level played
// and its coins may differ.
TEST_F(AppSmokeTest, ASecondLaunchCarriesOnWithTheFirstLaunchsRecord) {
    ASSERT_FALSE(dir.empty());
    const std::string args = "--headless --autoplay 1 --data-dir " + (dir / "data").string();
    const std::string file = (dir / "data" / "PlayerData.txt").string();
    AppRun first = RunApp(args);
    ASSERT_EQ(first.status, 0) << first.output;
    std::optional<PlayerData> one = Tool::UniversalLoadDataByBF<PlayerData>(file);
    ASSERT_TRUE(one) << first.output;
    AppRun second = RunApp(args);
    ASSERT_EQ(second.status, 0) << second.output;
    std::optional<PlayerData> two = Tool::UniversalLoadDataByBF<PlayerData>(file);
    ASSERT_TRUE(two) << second.output;

    // Only the second launch asks for the opening advertisement: the first cleared the flag.
    EXPECT_FALSE(one->isFirstLoading);
    EXPECT_EQ(first.output.find("\"ShowOpenAd\""), std::string::npos);
    EXPECT_NE(second.output.find("\"ShowOpenAd\""), std::string::npos) << second.output;

    EXPECT_EQ(one->UnlockHightestLevel, 2);
    EXPECT_EQ(one->CoinsNum, 10);
    PlayerData expected = *one;
    expected.UnlockHightestLevel = one->UnlockHightestLevel + 1;
    expected.EnterHightestLevel = one->EnterHightestLevel + 1;
    expected.PassHighestLevel = one->PassHighestLevel + 1;
    expected.CoinsNum = one->CoinsNum + 10;
    expected.SuccessiveNoAdsStages = two->SuccessiveNoAdsStages;  // depends on which advertisements were ready
    expected.ShowAdsTotalTimes = two->ShowAdsTotalTimes;
    expected.SuccessiveIntAdsTimes = two->SuccessiveIntAdsTimes;
    EXPECT_EQ(*two, expected);
    EXPECT_GE(two->ShowAdsTotalTimes, one->ShowAdsTotalTimes);
}

// Pointed at the stand-in, the game sends its signed app-start report there at launch (in real
// time, so the SDK's start answer arrives as it would for a player).
TEST_F(AppSmokeTest, ServersOptionSendsTheAppStartReportToTheStandIn) {
    ASSERT_FALSE(dir.empty());
    std::filesystem::create_directories(dir / "standin");
    StandinServer standin(dir / "standin");
    ASSERT_GT(standin.port(), 0);
    AppRun run = RunApp("--headless --seconds 1.5 --servers 127.0.0.1:" + std::to_string(standin.port()) +
                        " --data-dir " + (dir / "data").string());
    EXPECT_EQ(run.status, 0) << run.output;
    std::ifstream records(dir / "standin" / "requests.jsonl");
    std::stringstream text;
    text << records.rdbuf();
    EXPECT_NE(text.str().find("\"path\":\"/api/gameinit.php\""), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("\"signOk\":true"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("\"signOk\":false"), std::string::npos) << text.str();
}

// The shipped assets with a level file of its own: a broken second line is logged with its line
// number at start and the run goes on; a missing file is one error at start.
TEST_F(AppSmokeTest, TheLevelFilesFaultsAreLoggedAtStart) {
    ASSERT_FALSE(dir.empty());
    const std::filesystem::path assets = dir / "assets";
    std::filesystem::create_directories(assets / "Data");
    for (const auto& entry : std::filesystem::directory_iterator(TEST_ASSETS_DIR)) {
        if (entry.path().filename() != "Data") {
            std::filesystem::create_directory_symlink(entry.path(), assets / entry.path().filename());
        }
    }
    struct Case {
        const char* name;
        std::optional<std::string> levels;
        const char* error;
    };
    const Case cases[] = {
        {"a broken line", "1 0 0 0 0 0 0 0 1 \n1 x 1 \n2 0 0 0 0 0 0 0 2 \n",
         "level file \"Data/LevelConfig\" line 2: code 2"},
        {"no file", std::nullopt, "level file \"Data/LevelConfig\" is missing"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(assets / "Data" / "LevelConfig.txt");
        if (c.levels) {
            std::ofstream(assets / "Data" / "LevelConfig.txt", std::ios::binary) << *c.levels;
        }
        AppRun run = RunApp("--headless --frames 2 --assets " + assets.string() + " --data-dir " +
                            (dir / "data").string());
        EXPECT_EQ(run.status, 0) << c.name << "\n" << run.output;
        const std::size_t error = run.output.find(c.error);
        EXPECT_NE(error, std::string::npos) << c.name << "\n" << run.output;
        EXPECT_EQ(run.output.find(c.error, error + 1), std::string::npos) << c.name << ": logged once";
        EXPECT_LT(error, run.output.find("ran 2 frames")) << c.name << "\n" << run.output;
    }
}

TEST_F(AppSmokeTest, BadArgumentsGetAClearErrorAndNoRun) {
    struct Case {
        const char* args;
        const char* message;
    };
    const Case cases[] = {
        {"--frames", "--frames needs a value"},
        {"--frames ten", "--frames needs a whole number"},
        {"--frames -3", "--frames needs a whole number"},
        {"--fullscreen", "unknown option \"--fullscreen\""},
        {"--seconds 0", "--seconds needs a number of seconds above 0"},
        {"--seconds soon", "--seconds needs a number of seconds above 0"},
        {"--seconds -2", "--seconds needs a number of seconds above 0"},
        {"--autoplay 0", "--autoplay needs a number of levels of at least 1"},
        {"--servers 127.0.0.1", "--servers needs HOST:PORT"},
        {"--servers ::1:80", "--servers needs HOST:PORT"},
        {"--servers localhost:70000", "--servers needs HOST:PORT"},
        // Choices of what to show that a run cannot follow both of (headless: a run that takes one
        // anyway ends after a frame).
        {"--headless --frames 1 --gallery --gallery-page PinchZoom", "not --gallery and --gallery-page"},
        {"--headless --frames 1 --gallery-page PinchZoom --scene Main", "not --gallery-page and --scene"},
        {"--headless --frames 1 --gallery-list --gallery-page Nope", "not --gallery-list and --gallery-page"},
        {"--headless --frames 1 --scene UIEditor --scene Main", "not --scene twice"},
    };
    for (const Case& c : cases) {
        AppRun run = RunApp(c.args);
        EXPECT_EQ(run.status, 2) << c.args;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("usage: pipe-puzzle"), std::string::npos) << run.output;
    }
    AppRun missing = RunApp("--headless --frames 1 --assets " + (dir / "nowhere").string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("does not exist"), std::string::npos) << missing.output;
}

// --scene starts a developer screen in place of the game; an unknown name lists the scenes.
TEST_F(AppSmokeTest, SceneOptionStartsADeveloperScreenOrListsTheScenes) {
    ASSERT_FALSE(dir.empty());
    const std::filesystem::path shot = dir / "editor.png";
    AppRun editor = RunApp("--headless --frames 3 --scene UIEditor --screenshot " + shot.string() +
                           " --data-dir " + (dir / "data").string());
    EXPECT_EQ(editor.status, 0) << editor.output;
    EXPECT_TRUE(std::filesystem::exists(shot)) << editor.output;
    // The game's start-up never ran: no player record was made.
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "PlayerData.txt")) << editor.output;

    AppRun unknown = RunApp("--headless --frames 1 --scene Nowhere --data-dir " + (dir / "data").string());
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.output.find("there is no scene \"Nowhere\""), std::string::npos) << unknown.output;
    for (const char* name : {"Main", "NetworkTest", "SaveFile", "UIEditor"}) {
        EXPECT_NE(unknown.output.find(name), std::string::npos) << name;
    }
}

// --gallery-list prints the page names alone; --gallery-page opens one page or names them all.
TEST_F(AppSmokeTest, GalleryOptionsListAndOpenPages) {
    ASSERT_FALSE(dir.empty());
    AppRun list = RunApp("--gallery-list");
    EXPECT_EQ(list.status, 0) << list.output;
    EXPECT_NE(list.output.find("PinchZoom\n"), std::string::npos) << list.output;
    EXPECT_EQ(list.output.find("["), std::string::npos) << "no log lines: " << list.output;

    const std::filesystem::path shot = dir / "page.png";
    AppRun page = RunApp("--headless --frames 2 --gallery-page PinchZoom --screenshot " + shot.string() +
                         " --data-dir " + (dir / "data").string());
    EXPECT_EQ(page.status, 0) << page.output;
    EXPECT_TRUE(std::filesystem::exists(shot)) << page.output;

    AppRun unknown = RunApp("--headless --frames 1 --gallery-page Nowhere --data-dir " + (dir / "data").string());
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.output.find("the gallery has no page \"Nowhere\""), std::string::npos) << unknown.output;
    EXPECT_NE(unknown.output.find("PinchZoom"), std::string::npos) << unknown.output;
}

}  // namespace
