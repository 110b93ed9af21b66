/*
 * Turns a level into a line of numbers, checking it on the way. Format walks each route once,
 * marking its colour and cells as used and storing their codes; a repeated colour, a repeated cell
 * or a jump returns an error at once. A last scan finds cells on no route, and the text is built
 * only after it, so an error never comes with a partial line.
 */
#include "game/generator/LevelLine.h"

#include <algorithm>
#include <vector>

#include "game/level/PipeShape.h"

namespace {

constexpr int kLargestOrder = 99;  // the order is the code's last two digits

engine::Result<std::string> Fail(std::string error) {
    return engine::Result<std::string>::Failure(std::move(error));
}

}  // namespace

engine::Result<std::string> LevelLine::Format(const PipeLevel& level) {
    const int side = level.columns;
    if (side < 1 || side > 100) {
        return Fail("grid side " + std::to_string(side) + " is outside 1..100");
    }
    const int cells = side * side;
    std::vector<int> codes(static_cast<std::size_t>(cells), 0);
    std::vector<bool> covered(static_cast<std::size_t>(cells), false);
    std::vector<bool> colourUsed(kLastColour + 1, false);

    for (const PipeRoute& route : level.routes) {
        const int colour = static_cast<int>(route.color);
        const std::string name = "route of colour " + std::to_string(colour);
        // Must come before colourUsed is indexed, since the colour is the position in that vector.
        if (!IsRouteColour(colour)) {
            return Fail(name + ": not a route colour");
        }
        if (colourUsed[static_cast<std::size_t>(colour)]) {
            return Fail(name + ": the colour has two routes");
        }
        colourUsed[static_cast<std::size_t>(colour)] = true;
        if (route.cells.size() < 3) {
            return Fail(name + ": " + std::to_string(route.cells.size()) +
                        " cells, a route needs at least 3");
        }
        // Order 100 would spill into the next colour: for colour 3 it gives -400, which is also
        // colour 4 with order 0. The length check above keeps the subtraction from wrapping.
        if (route.cells.size() - 2 > kLargestOrder + 1) {
            return Fail(name + ": more inner cells than the codes can number");
        }

        // Reversed in a copy, so the level keeps its own direction.
        std::vector<int> path = route.cells;
        if (path.front() > path.back()) {
            std::reverse(path.begin(), path.end());
        }
        for (std::size_t k = 0; k < path.size(); ++k) {
            const int cell = path[k];
            if (cell < 0 || cell >= cells) {
                return Fail(name + ": cell " + std::to_string(cell) + " is off the grid");
            }
            if (covered[static_cast<std::size_t>(cell)]) {
                return Fail(name + ": cell " + std::to_string(cell) + " is covered twice");
            }
            covered[static_cast<std::size_t>(cell)] = true;
            if (k > 0) {
                const int before = path[k - 1];
                if (!PipeShape::AreNeighbours({before / side, before % side}, {cell / side, cell % side})) {
                    return Fail(name + ": cells " + std::to_string(before) + " and " + std::to_string(cell) +
                                " are not side by side");
                }
            }
            // For side 3 and colour 2, the route 5, 4, 3 is turned to 3, 4, 5; cells 3 and 5 get
            // code 2 and cell 4 gets -200. The k - 1 is evaluated only for inner cells, where k is
            // at least 1.
            const bool end = k == 0 || k + 1 == path.size();
            codes[static_cast<std::size_t>(cell)] = end ? colour : -(100 * colour + static_cast<int>(k - 1));
        }
    }
    const auto open = std::find(covered.begin(), covered.end(), false);
    if (open != covered.end()) {
        return Fail("cell " + std::to_string(open - covered.begin()) + " is on no route");
    }

    std::string line;
    for (int code : codes) {
        line += std::to_string(code);
        line += ' ';
    }
    return line;
}
