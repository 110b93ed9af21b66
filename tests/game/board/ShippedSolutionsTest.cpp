#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/board/RouteBoard.h"
#include "game/level/BoardSize.h"
#include "game/level/Map.h"
#include "game/level/PipeShape.h"

namespace {

std::string ReadShippedLevels() {
    std::ifstream in(std::string(TEST_ASSETS_DIR) + "/Data/LevelConfig.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each colour's stored solution as a route from one endpoint to the other: the endpoint next to
// the first solution cell, the solution cells by order, the other endpoint.
std::map<int, std::vector<int>> SolutionRoutes(const ObjectMap& level, int columns) {
    std::map<int, std::vector<int>> endpoints;
    std::map<int, std::vector<std::pair<int, int>>> solution;  // colour -> (order, cell)
    for (int i = 0; i < static_cast<int>(level.listPath.size()); ++i) {
        const int code = level.listPath[static_cast<std::size_t>(i)];
        if (code >= 1) {
            endpoints[code].push_back(i);
        } else if (code <= -100) {
            solution[-code / 100].emplace_back(-code % 100, i);
        }
    }
    auto pos = [columns](int cell) { return GridPos{cell / columns, cell % columns}; };
    std::map<int, std::vector<int>> routes;
    for (auto& [colour, ends] : endpoints) {
        std::vector<std::pair<int, int>>& cells = solution[colour];
        std::sort(cells.begin(), cells.end());
        if (ends.size() != 2 || cells.empty()) {
            continue;  // the level validator reports these
        }
        const bool firstStarts = PipeShape::AreNeighbours(pos(ends[0]), pos(cells.front().second));
        std::vector<int>& route = routes[colour];
        route.push_back(firstStarts ? ends[0] : ends[1]);
        for (const auto& [order, cell] : cells) {
            route.push_back(cell);
        }
        route.push_back(firstStarts ? ends[1] : ends[0]);
    }
    return routes;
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
        passes = 0;
        const std::map<int, std::vector<int>> routes = SolutionRoutes(level, columns);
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
