/*
 * Checks a table of cell counts against the columns and scale chosen for each; counts other than
 * the squares from 9 to 81 get the 25-cell layout, 5 columns at scale 1.7.
 */
#include "game/level/BoardSize.h"

#include <gtest/gtest.h>

namespace {

TEST(BoardSize, ColumnsAndScaleByCellCount) {
    struct Case {
        int cells;
        int columns;
        float scale;
    };
    const Case cases[] = {
        {9, 3, 1.7f},  {16, 4, 1.7f}, {25, 5, 1.7f}, {36, 6, 1.4f}, {49, 7, 1.2f},
        {64, 8, 1.1f}, {81, 9, 1.0f}, {0, 5, 1.7f},  {10, 5, 1.7f}, {100, 5, 1.7f},
    };
    for (const Case& c : cases) {
        const BoardSize size = BoardSize::ForCellCount(c.cells);
        EXPECT_EQ(size.columns, c.columns) << c.cells << " cells";
        EXPECT_FLOAT_EQ(size.scale, c.scale) << c.cells << " cells";
    }
}

}  // namespace
