#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"

// One level, built from one line of the level file. Both lists hold one entry per cell in
// row-major order, row 0 at the top.
class ObjectMap {
public:
    // The codes of the level file: 0 ordinary cell, 1..10 endpoint colour, -1..-99 ordinary cell,
    // -(100 * colour + order) with colour 1..10 and order 0..99 a stored solution cell.
    static constexpr int kLowestCode = -1099;
    static constexpr int kHighestCode = 10;
    static constexpr int kColours = 10;

    ObjectMap() = default;

    // Cuts the line at every space and reads every piece but the last (the text after the final
    // space) as a code. The line must be a level that can be laid out and played: every piece a
    // signed decimal integer of the code table, a square board of 3 x 3 to 9 x 9 cells, and every
    // colour used on exactly two endpoints. The error names the piece or the rule broken.
    static engine::Result<ObjectMap> Parse(std::string_view stringMap);

    // A level left out of the level file because its line could not be read: no cells, and why.
    static ObjectMap Dropped(std::string fault);

    // The colour of a stored solution code, 0 for any other code.
    static constexpr int SolutionColour(int code) {
        return code <= -100 && code >= kLowestCode ? -code / 100 : 0;
    }
    // The order of a stored solution code along its route.
    static constexpr int SolutionOrder(int code) { return SolutionColour(code) != 0 ? -code % 100 : 0; }

    // Each colour's stored solution as the cells of a route from one endpoint to the other on a
    // board `columns` wide: the endpoint next to the first solution cell, the solution cells by
    // order, the other endpoint. Colours without two endpoints or without solution cells are
    // left out.
    std::map<int, std::vector<int>> SolutionRoutes(int columns) const;

    // Whether the level can be played (it was not dropped).
    bool playable() const { return fault.empty(); }

    // The codes with every value below 1 replaced by 0: 0 ordinary cell, 1..10 endpoint colour.
    std::vector<int> listMap;
    // The codes as written, solution codes -(100 * colour + order) included.
    std::vector<int> listPath;
    // Why the line was left out; empty for a playable level.
    std::string fault;
};
