#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"

// One level, built from one line of the level file. Both lists hold one entry per cell in
// row-major order, row 0 at the top.
class ObjectMap {
public:
    ObjectMap() = default;

    // Cuts the line at every space and reads every piece but the last (the text after the final
    // space) as a signed decimal integer. A piece that is not one (an empty piece from a doubled
    // or leading space, a letter, a number out of range) is an error naming the piece.
    static engine::Result<ObjectMap> Parse(std::string_view stringMap);

    // Each colour's stored solution as the cells of a route from one endpoint to the other on a
    // board `columns` wide: the endpoint next to the first solution cell, the solution cells by
    // order, the other endpoint. Colours without two endpoints or without solution cells are
    // left out.
    std::map<int, std::vector<int>> SolutionRoutes(int columns) const;

    // The codes with every value below 1 replaced by 0: 0 ordinary cell, 1..10 endpoint colour.
    std::vector<int> listMap;
    // The codes as written, solution codes -(100 * colour + order) included.
    std::vector<int> listPath;
};
