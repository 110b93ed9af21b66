/*
 * Finds the first fault in a level by decoding its cells and then replaying the stored solution
 * move by move. Cells are first grouped by colour, then every colour's endpoints and solution
 * cells are checked, and only then are the routes drawn in ascending colour order against a shared
 * set of finished cells. The file check splits the text into lines, parses each one and passes it
 * to the level check, putting the line number before any fault.
 */
#include "tests/game/level/LevelValidator.h"

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "game/level/Map.h"
#include "game/level/PipeShape.h"
#include "game/level/PipeTypes.h"

namespace {

// Pairs compare by their first member, so holding the order before the cell lets a plain sort put
// the solution in drawing order.
struct Colour {
    std::vector<int> endpoints;                 // index order
    std::vector<std::pair<int, int>> solution;  // (order, cell)
};

// Cells are numbered row by row from 0: index 7 on a side of 3 is row 2, column 1.
std::string CellName(int index, int side) {
    return "cell " + std::to_string(index) + " (row " + std::to_string(index / side) + ", column " +
           std::to_string(index % side) + ")";
}

}  // namespace

std::optional<std::string> LevelValidator::FindFault(const ObjectMap& level) {
    const int cells = static_cast<int>(level.listPath.size());
    // Finds the smallest side from 3 to 9 whose square reaches the cell count. 8 cells stop at 3
    // and 100 stop at 9, and the comparison after the loop rejects both.
    int side = 3;
    while (side < 9 && side * side < cells) {
        ++side;
    }
    if (side * side != cells) {
        return std::to_string(cells) + " cells is not a square board of 3 x 3 to 9 x 9";
    }
    // The loop below indexes both lists with one counter, so their lengths must agree first.
    if (level.listMap.size() != level.listPath.size()) {
        return std::string("the endpoint list and the code list differ in length");
    }

    std::map<int, Colour> colours;
    for (int i = 0; i < cells; ++i) {
        const int code = level.listPath[static_cast<std::size_t>(i)];
        // An endpoint code is repeated in listMap; solution and other codes stand there as 0.
        if (level.listMap[static_cast<std::size_t>(i)] != (code >= 1 ? code : 0)) {
            return CellName(i, side) + ": the endpoint list does not match the code";
        }
        if (IsRouteColour(code)) {
            colours[code].endpoints.push_back(i);
        } else if (code <= -100 && IsRouteColour(-code / 100)) {
            // A solution code is the negated colour times 100 plus the order: -305 is colour 3,
            // order 5. Codes from -99 to 0 belong to no route.
            colours[-code / 100].solution.emplace_back(-code % 100, i);
        } else {
            return CellName(i, side) + ": code " + std::to_string(code) + " puts the cell on no route";
        }
    }

    auto pos = [side](int index) { return GridPos{index / side, index % side}; };
    std::set<int> finished;  // cells of finished routes, as the board counts them
    std::set<int> endpoints;
    for (const auto& [colour, c] : colours) {
        endpoints.insert(c.endpoints.begin(), c.endpoints.end());
    }

    // All colours pass these checks before any is drawn, since the drawing below reads both
    // endpoints and the front of the solution without testing for them.
    for (auto& [colour, c] : colours) {
        const std::string name = "colour " + std::to_string(colour);
        if (c.endpoints.size() != 2) {
            return name + " has " + std::to_string(c.endpoints.size()) + " endpoints, not 2";
        }
        if (c.solution.empty()) {
            return name + " has no solution cells: a route of 2 cells cannot be finished";
        }
        // Cells were collected in board order. Sorting puts the lowest order in front and equal
        // orders side by side, so comparing neighbours finds every duplicate; gaps in the
        // numbering are accepted.
        std::sort(c.solution.begin(), c.solution.end());
        for (std::size_t k = 1; k < c.solution.size(); ++k) {
            if (c.solution[k].first == c.solution[k - 1].first) {
                return name + ": two solution cells share the order " + std::to_string(c.solution[k].first);
            }
        }
    }

    for (const auto& [colour, c] : colours) {
        const std::string name = "colour " + std::to_string(colour);
        // The hint takes the first endpoint as the start only when the first solution cell lies
        // next to it.
        if (!PipeShape::AreNeighbours(pos(c.endpoints[0]), pos(c.solution.front().second))) {
            return name + ": the first solution cell is not next to the first endpoint";
        }

        // Draw the route as a player would, following the solution, under the board's rules.
        std::vector<int> route = {c.endpoints[0]};
        for (const auto& [order, cell] : c.solution) {
            route.push_back(cell);
        }
        route.push_back(c.endpoints[1]);
        std::vector<int> drawn = {route.front()};
        for (std::size_t k = 1; k < route.size(); ++k) {
            const int target = route[k];
            const std::string step = name + ", step to " + CellName(target, side);
            if (std::find(drawn.begin(), drawn.end(), c.endpoints[1]) != drawn.end()) {
                return step + ": the route already holds both endpoints";
            }
            // The set holds the endpoints of all colours, so a route cannot cross one whose own
            // route is still to be drawn.
            if (endpoints.count(target) != 0 && target != c.endpoints[1]) {
                return step + ": it is another colour's endpoint";
            }
            if (finished.count(target) != 0) {
                return step + ": it is on a finished route";
            }
            if (std::find(drawn.begin(), drawn.end(), target) != drawn.end()) {
                return step + ": the route has been there already";
            }
            // Orders alone do not make a path: each cell must adjoin the one drawn just before it.
            if (!PipeShape::AreNeighbours(pos(drawn.back()), pos(target))) {
                return step + ": it is not next to the route's head";
            }
            drawn.push_back(target);
        }
        // Release: a route of at least three cells holding both endpoints is finished.
        if (drawn.size() < 3) {
            return name + ": the route is shorter than 3 cells";
        }
        // Cells are added only once the route is complete, so they block later colours and not the
        // route itself.
        finished.insert(drawn.begin(), drawn.end());
    }
    if (static_cast<int>(finished.size()) != cells) {
        return "finished routes cover " + std::to_string(finished.size()) + " of " + std::to_string(cells) +
               " cells";
    }
    return std::nullopt;
}

std::optional<std::string> LevelValidator::FindFileFault(std::string_view text) {
    if (text.empty()) {
        return std::string("the file is empty");
    }
    if (text.find('\r') != std::string_view::npos) {
        return std::string("the file has carriage returns; lines end with a line feed");
    }
    // Besides being a rule of the format, this guarantees that the search for a line feed below
    // succeeds for every line.
    if (text.back() != '\n') {
        return std::string("the last line has no line feed");
    }
    int number = 0;
    for (std::size_t begin = 0; begin < text.size();) {
        const std::size_t end = text.find('\n', begin);
        const std::string_view line = text.substr(begin, end - begin);
        begin = end + 1;
        const std::string where = "line " + std::to_string(++number) + ": ";
        // Must come before line.back(), which needs at least one character.
        if (line.empty()) {
            return where + "blank line";
        }
        if (line.back() != ' ') {
            return where + "the last code has no space after it and would be dropped";
        }
        // The parser's own checks run first, so a fault it reports, such as an empty code, hides
        // any the replay would find.
        engine::Result<ObjectMap> level = ObjectMap::Parse(line);
        if (!level) {
            return where + level.error();
        }
        if (std::optional<std::string> fault = FindFault(level.value())) {
            return where + *fault;
        }
    }
    return std::nullopt;
}
