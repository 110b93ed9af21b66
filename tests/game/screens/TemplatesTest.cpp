// Every screen template opens through the screen manager with each child its screen looks up,
// and draws; with SCREENS_GALLERY_DIR set the frames are kept there as PNG files.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"
#include "game/board/GameContent.h"
#include "game/screens/UIHome.h"
#include "shell/UIName.h"
#include "tests/game/screens/ScreensTestSupport.h"
#include "tests/shell/LogCapture.h"

namespace {

// Opens each screen by name in a running game, fails on any error or exception logged on the way,
// and saves a picture of the frame. The log capture is created before the game starts, so start-up
// errors count too. A separate test taps one board cell before and after a pause to see whether
// the press arrives.
class TemplatesTest : public screenstest::ScreensTest, public ::testing::WithParamInterface<const char*> {};

// Returns the texts and not a count, so a failed comparison with "" prints what was logged.
std::string ErrorsOf(const LogCapture& log) {
    std::string out;
    for (const LogCapture::Entry& e : log.entries()) {
        if (e.type == engine::LogType::Error || e.type == engine::LogType::Exception) {
            out += e.text + "\n";
        }
    }
    return out;
}

TEST_P(TemplatesTest, OpensWithEveryChildItLooksUpAndDraws) {
    const std::string name = GetParam();
    LogCapture log;
    StartGame();
    // The home screen is already up after StartGame, so it is only checked for errors and drawn.
    if (name != UIName::UIHome) {
        if (name == UIName::UITips) {
            Manager().ShowTips("Topup Successfully", 1);
        } else {
            Manager().curLevel = 1;  // the hint draws the solution of the level being played
            Manager().OpenUI(name, nullptr, name != UIName::UIMain);
        }
        Frames(30);
        EXPECT_TRUE(Shown(name)) << name;
    }
    EXPECT_EQ(ErrorsOf(log), "") << name;

    // The process id keeps test processes running side by side from overwriting each other's
    // picture.
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("screens-" + name + "-" + std::to_string(::getpid()) + ".png"))
                                 .string();
    const char* gallery = std::getenv("SCREENS_GALLERY_DIR");
    const std::string target = gallery != nullptr ? std::string(gallery) + "/" + name + ".png" : file;
    engine::Status shot = host->SaveScreenshot(target);
    EXPECT_TRUE(shot.ok()) << shot.error();
    if (gallery == nullptr) {
        std::filesystem::remove(file);
    }
}

// The in-game screen's board pauses its own cells once the level is passed.
using BoardTemplateTest = screenstest::ScreensTest;

TEST_F(BoardTemplateTest, PausingTheBoardStopsPointerHitsOnItsCells) {
    GoToBoard();
    auto* board = engine::Scene::FindObjectOfType<GameContent>();
    ASSERT_NE(board, nullptr);
    ASSERT_FALSE(board->blockList.empty());
    PipeAttribute* cell = board->blockList.front().get();

    // An empty path taps the cell itself. This first press proves the cell can be hit, so the
    // missing target later is due to the pause.
    Tap(cell, "");
    EXPECT_EQ(board->curTarget.get(), cell->gameObject()) << "a press reaches the board";

    // The first press left its target set; without clearing it the last check would see the old
    // value.
    board->curTarget = nullptr;
    board->OnPause();
    Tap(cell, "");
    EXPECT_EQ(board->curTarget.get(), nullptr) << "a paused board takes no press";
}

INSTANTIATE_TEST_SUITE_P(Screens, TemplatesTest,
                         ::testing::Values("UIHome", "UIMain", "UILevelPass", "UIAddCoins", "UISetting",
                                           "UITips", "UINoNetwork", "UIRate", "UIFeedback", "UIVip",
                                           "UIViewTips", "UIGameTips", "UIInterstitialAdsTip"));

}  // namespace
