#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/level/PipeTypes.h"

// Grid position: rows grow downwards, columns to the right.
struct GridPos {
    int row = 0;
    int col = 0;
    friend bool operator==(const GridPos&, const GridPos&) = default;
};

// The word rule that turns a cell of a route into its pipe shape, shared by the hint and the
// pipe level generator.
class PipeShape {
public:
    // The side of `cell` on which `neighbour` lies: "top", "bottom", "left", "right", or empty
    // when row and column both differ (or both agree). Only the relative position counts.
    static std::string_view SideWord(GridPos cell, GridPos neighbour);

    // The side word of the previous cell followed by that of the next (either may be missing),
    // rewritten so that it names a PipeDir: "leftright" -> "hor", "bottomleft" -> "leftbottom", ...
    static std::string ShapeWord(std::optional<GridPos> previous, GridPos cell, std::optional<GridPos> next);

    // True when the two cells share a side: same row and columns one apart, or the reverse.
    static bool AreNeighbours(GridPos a, GridPos b);
};
