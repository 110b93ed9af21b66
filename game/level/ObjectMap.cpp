#include "game/level/ObjectMap.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>
#include <utility>

#include "game/level/PipeShape.h"

namespace {

std::string Quoted(std::string_view text) {
    constexpr std::size_t kShown = 20;
    std::string shown(text.substr(0, kShown));
    if (text.size() > kShown) {
        shown += "...";
    }
    return "\"" + shown + "\"";
}

// Why a piece is not a code.
std::string Why(std::string_view text, std::errc error) {
    if (text.empty()) {
        return "an empty code (two spaces in a row or a leading space)";
    }
    if (error == std::errc::result_out_of_range) {
        return Quoted(text) + " is out of range";
    }
    return Quoted(text) + " is not a decimal integer";
}

}  // namespace

engine::Result<ObjectMap> ObjectMap::Parse(std::string_view stringMap) {
    ObjectMap map;
    std::size_t begin = 0;
    int piece = 0;
    for (std::size_t space = stringMap.find(' '); space != std::string_view::npos;
         begin = space + 1, space = stringMap.find(' ', begin)) {
        ++piece;
        std::string_view text = stringMap.substr(begin, space - begin);
        int value = 0;
        // from_chars takes exactly an optional minus sign and digits, the format of a code.
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
            return engine::Result<ObjectMap>::Failure("code " + std::to_string(piece) + ": " +
                                                      Why(text, error));
        }
        map.listPath.push_back(value);
        map.listMap.push_back(value >= 1 ? value : 0);
    }
    return map;
}

std::map<int, std::vector<int>> ObjectMap::SolutionRoutes(int columns) const {
    std::map<int, std::vector<int>> endpoints;
    std::map<int, std::vector<std::pair<int, int>>> solution;  // colour -> (order, cell)
    for (int i = 0; i < static_cast<int>(listPath.size()); ++i) {
        const int code = listPath[static_cast<std::size_t>(i)];
        if (code >= 1) {
            endpoints[code].push_back(i);
        } else if (code <= -100) {
            solution[-code / 100].emplace_back(-code % 100, i);
        }
    }
    auto pos = [columns](int cell) { return GridPos{cell / columns, cell % columns}; };
    std::map<int, std::vector<int>> routes;
    for (const auto& [colour, ends] : endpoints) {
        std::vector<std::pair<int, int>>& cells = solution[colour];
        if (ends.size() != 2 || cells.empty()) {
            continue;  // the level validator reports these
        }
        std::sort(cells.begin(), cells.end());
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
