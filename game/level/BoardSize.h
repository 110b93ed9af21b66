#pragma once

// How a level's cell count lays out on screen: the grid's column count and the scale of the
// grid's rectangle. The board and the hint use the same table.
struct BoardSize {
    int columns = 5;
    float scale = 1.7f;

    // 9 -> 3 columns ... 81 -> 9 columns; any other count falls back to 5 columns at 1.7.
    static constexpr BoardSize ForCellCount(int cells) {
        switch (cells) {
            case 9:
                return {3, 1.7f};
            case 16:
                return {4, 1.7f};
            case 25:
                return {5, 1.7f};
            case 36:
                return {6, 1.4f};
            case 49:
                return {7, 1.2f};
            case 64:
                return {8, 1.1f};
            case 81:
                return {9, 1.0f};
            default:
                return {5, 1.7f};
        }
    }
};
