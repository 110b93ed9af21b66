/*
 * Builds a random path through every cell of a square board by reshaping a row-by-row snake with
 * random moves at its ends. A move only reverses a stretch at one end, so each cell stays on the
 * path once and consecutive cells stay side by side. The cell-to-position table must follow every
 * reversal, because the next move finds its cut there.
 */
#include "tools/levelgen/RouteCover.h"

#include <algorithm>
#include <array>

std::vector<int> RouteCover::RandomPath(int side, int movesPerCell, RandomSource& random) {
    std::vector<int> path;
    path.reserve(static_cast<std::size_t>(side * side));
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            path.push_back(r * side + (r % 2 == 0 ? c : side - 1 - c));
        }
    }
    std::vector<int> at(path.size());
    auto reindex = [&path, &at](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            at[static_cast<std::size_t>(path[i])] = static_cast<int>(i);
        }
    };
    reindex(0, path.size());
    const int n = static_cast<int>(path.size());
    const int moves = movesPerCell * n;
    for (int move = 0; move < moves; ++move) {
        // A backbite: join one end to a neighbouring cell on the path and cut the path just
        // before that cell on the end's side; the cut-off piece turns round.
        const bool front = random.Range(0, 2) == 0;
        const int end = front ? path.front() : path.back();
        const std::array<int, 4> steps = {-side, side, -1, 1};
        const int step = steps[static_cast<std::size_t>(random.Range(0, 4))];
        const int r = end / side;
        const int c = end % side;
        // Without this test a step of -1 from column 0 would reach the row above. Skipped moves
        // still count towards the total.
        if ((step == -1 && c == 0) || (step == 1 && c == side - 1) || (step == -side && r == 0) ||
            (step == side && r == side - 1)) {
            continue;
        }
        const int i = at[static_cast<std::size_t>(end + step)];
        if (front) {
            // At 1 the neighbour already follows the end, so there is nothing to turn.
            if (i < 2) {
                continue;
            }
            // From the 3 x 3 snake 0 1 2 5 4 3 6 7 8, joining 0 to 3 (i = 5) gives 4 5 2 1 0 3 6 7
            // 8.
            std::reverse(path.begin(), path.begin() + i);
            reindex(0, static_cast<std::size_t>(i));
        } else {
            if (i > n - 3) {
                continue;
            }
            std::reverse(path.begin() + i + 1, path.end());
            reindex(static_cast<std::size_t>(i + 1), path.size());
        }
    }
    return path;
}

