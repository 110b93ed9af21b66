// The board against the real screen manager: the level it plays becomes the manager's current
// level, and the pass advances the player's progress once.
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/java/InProcessJava.h"
#include "engine/java/JavaEnvironment.h"
#include "game/board/GameContent.h"
#include "game/level/PipeShape.h"
#include "sdk/QovSDK.h"
#include "sdk/standin/VerumoSdkStandin.h"
#include "shell/DataManager.h"
#include "shell/DataPath.h"
#include "shell/EventManager.h"
#include "shell/UIManager.h"
#include "tests/game/board/BoardTestSupport.h"

namespace {

class BoardWithManagerTest : public boardtest::BoardScreenTest {
protected:
    void SetUp() override {
        BoardScreenTest::SetUp();
        BoardShell::Set(nullptr);  // the screen manager
        standin::StandinSettings settings;
        settings.answerDelayMs = 0;
        settings.answerThreads = 1;
        standin = standin::VerumoSdkStandin::Create(settings, java);
        engine::JavaEnvironment::SetCurrent(java);
        // The saved file and the record in memory are both cleared before the manager's first
        // frame; otherwise progress from an earlier test could be taken up and play would not
        // start at level 1.
        std::filesystem::remove(DataPath::PlayerDataFilePath());
        DataManager::Instance() = DataManager();
        engine::GameObject* popUI = engine::GameObject::Create("popUI", canvas->transform());
        popUI->AddComponent<engine::RectTransform>();
        manager = canvas->gameObject()->AddComponent<UIManager>();
        manager->popUI = popUI->transform();
        host->RunFrame();  // start-up: levels, player record
        standin->WaitIdle();
    }
    void TearDown() override {
        // Lets outstanding SDK work finish before the Java environment and the callbacks are taken
        // away.
        standin->WaitIdle();
        engine::JavaEnvironment::SetCurrent(nullptr);
        VerumoSDK::QovSDK::ClearCallBacks();
        EventManager::RemoveAllEvents();
        BoardScreenTest::TearDown();
    }

    // The stored solution of a colour, from the endpoint next to its first cell.
    static std::vector<int> SolutionOf(const ObjectMap& level, int colour, int columns) {
        // An endpoint holds the colour itself, and a cell along the way holds -(colour * 100 +
        // place): -312 is colour 3, since 312 / 100 = 3, at place 12, since 312 % 100 = 12. The
        // colour must have two endpoints and at least one cell between them, as ends[1] and
        // cells.front() are read below.
        std::vector<int> ends;
        std::vector<std::pair<int, int>> cells;
        for (int i = 0; i < static_cast<int>(level.listPath.size()); ++i) {
            const int v = level.listPath[static_cast<std::size_t>(i)];
            if (v == colour) {
                ends.push_back(i);
            } else if (v <= -100 && -v / 100 == colour) {
                cells.emplace_back(-v % 100, i);
            }
        }
        // Sorts by place along the route, the first of each pair, because the cells were gathered
        // in grid order.
        std::sort(cells.begin(), cells.end());
        auto pos = [columns](int c) { return GridPos{c / columns, c % columns}; };
        // The route has to start at the endpoint touching the first cell, and grid order may list
        // the other endpoint first. With 6 columns, index 8 becomes row 1, column 2.
        const bool firstStarts = PipeShape::AreNeighbours(pos(ends[0]), pos(cells.front().second));
        std::vector<int> route{firstStarts ? ends[0] : ends[1]};
        for (const auto& [order, cell] : cells) {
            route.push_back(cell);
        }
        route.push_back(firstStarts ? ends[1] : ends[0]);
        return route;
    }

    std::shared_ptr<engine::InProcessJava> java = std::make_shared<engine::InProcessJava>();
    std::shared_ptr<standin::VerumoSdkStandin> standin;
    UIManager* manager = nullptr;
};

TEST_F(BoardWithManagerTest, PassingTheBoardAdvancesProgressOnce) {
    ASSERT_GE(Map::listObjectMap.size(), 1000u) << "the manager loads the shipped level file at start-up";
    PlayerData& record = DataManager::Instance().playerData;
    ASSERT_EQ(record.UnlockHightestLevel, 1);
    ASSERT_EQ(record.PassHighestLevel, 0);

    engine::GameObject* go = engine::Object::Instantiate("Prefabs/Game/Board", canvas->transform());
    ASSERT_NE(go, nullptr);
    GameContent* board = go->GetComponent<GameContent>();
    host->RunFrame();
    EXPECT_EQ(manager->curLevel, 1);

    const ObjectMap& level = Map::listObjectMap[0];
    std::vector<int> colours;
    for (int v : level.listMap) {
        if (v != 0 && std::find(colours.begin(), colours.end(), v) == colours.end()) {
            colours.push_back(v);
        }
    }
    for (int colour : colours) {
        std::vector<engine::Vector2> points;
        // One flat index serves both listPath and list_pipe, so a route cell leads straight to the
        // position to drag through.
        for (int cell : SolutionOf(level, colour, board->board().columns())) {
            points.push_back(board->list_pipe[static_cast<std::size_t>(cell)]->transform()->position().xy());
        }
        host->DragAlong(points, 3);
    }
    ASSERT_TRUE(board->isPass);
    EXPECT_EQ(record.PassHighestLevel, 1);
    EXPECT_EQ(record.UnlockHightestLevel, 2);
    // Level 2 is unlocked by now, yet the manager stays on level 1: the pass alone does not move
    // on.
    EXPECT_EQ(manager->curLevel, 1);
    // SetUp removed this file, so finding it shows that the record was saved since.
    EXPECT_TRUE(std::filesystem::exists(DataPath::PlayerDataFilePath()));
}

}  // namespace
