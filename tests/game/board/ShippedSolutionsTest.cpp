/*
 * Replays the stored solution of each level in the asset file on one reused RouteBoard, as a press
 * on the route's first cell, a drag over the others and a release. After each route the board must
 * hold exactly the cells drawn and list the colour as finished, and the pass listener may fire
 * only once the last route is in. No further level is started once five failures are counted.
 */
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/board/RouteBoard.h"
#include "game/level/BoardSize.h"
#include "game/level/Map.h"

namespace {

std::string ReadShippedLevels() {
    std::ifstream in(std::string(TEST_ASSETS_DIR) + "/Data/LevelConfig.txt", std::ios::binary);
    std::ostringstream text;
    // A file that did not open inserts nothing here, so the result is empty text and the caller's
    // first assertion stops the test.
    text << in.rdbuf();
    return text.str();
}

// Every shipped level is passed by dragging its stored solution on the board, exactly once and
// only with its last route.
TEST(ShippedSolutions, EveryLevelPassesWhenItsSolutionIsDrawn) {
    const std::string text = ReadShippedLevels();
    ASSERT_FALSE(text.empty()) << "assets/Data/LevelConfig.txt is missing or empty";
    engine::Result<std::vector<ObjectMap>> levels = Map::ParseLevels(text);
    ASSERT_TRUE(levels.ok()) << levels.error();

    RouteBoard board;
    int passes = 0;
    board.SetPassListener([&] { ++passes; });
    int failures = 0;
    for (std::size_t k = 0; k < levels.value().size() && failures < 5; ++k) {
        const ObjectMap& level = levels.value()[k];
        const int columns = BoardSize::ForCellCount(static_cast<int>(level.listMap.size())).columns;
        board.Build(level.listMap, columns);
        // Cleared after Build, so that nothing counted for the level before, or while building, is
        // charged to this one.
        passes = 0;
        const std::map<int, std::vector<int>> routes = level.SolutionRoutes(columns);
        std::size_t drawn = 0;
        for (const auto& [colour, route] : routes) {
            board.Press(route.front());
            for (std::size_t i = 1; i < route.size(); ++i) {
                board.Drag(route[i]);
            }
            const bool whole = board.route() == route;
            board.Release();
            ++drawn;
            if (!whole || board.finishedRoutes().count(colour) == 0) {
                ADD_FAILURE() << "level " << k + 1 << ": the route of colour " << colour
                              << " was not accepted";
                ++failures;
                // This leaves the route loop only. The check of passes below still runs and can
                // count a second failure for the same level.
                break;
            }
            if (drawn < routes.size() && passes != 0) {
                ADD_FAILURE() << "level " << k + 1 << " passed before its last route";
                ++failures;
                break;
            }
        }
        if (passes != 1) {
            ADD_FAILURE() << "level " << k + 1 << " reported " << passes << " passes";
            ++failures;
        }
    }
}

}  // namespace
