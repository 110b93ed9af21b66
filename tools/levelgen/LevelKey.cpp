/*
 * Spells the board out once per symmetry, lettering colours afresh each time, and keeps the
 * smallest string, so that equivalent layouts end in equal keys.
 */
#include "tools/levelgen/LevelKey.h"

#include <array>

std::string LevelKey::Of(const std::vector<int>& endpoints, int side) {
    std::string best;
    for (int symmetry = 0; symmetry < 8; ++symmetry) {
        std::array<char, 11> renamed{};
        char next = 'a';
        std::string key;
        key.reserve(endpoints.size());
        for (int r = 0; r < side; ++r) {
            for (int c = 0; c < side; ++c) {
                // The cell that lands on (r, c) under this turn or mirror.
                int sr = r;
                int sc = c;
                // The three bits combine two flips and a swap of axes into all eight symmetries:
                // on side 5, symmetry 5 reads (0, 1) from (3, 0).
                if ((symmetry & 1) != 0) {
                    sc = side - 1 - sc;
                }
                if ((symmetry & 2) != 0) {
                    sr = side - 1 - sr;
                }
                if ((symmetry & 4) != 0) {
                    std::swap(sr, sc);
                }
                const int colour = endpoints[static_cast<std::size_t>(sr * side + sc)];
                // Codes outside 1..10 count as open, which also keeps the index into renamed in
                // range.
                if (colour <= 0 || colour > 10) {
                    key += '.';
                    continue;
                }
                char& name = renamed[static_cast<std::size_t>(colour)];
                if (name == 0) {
                    name = next++;
                }
                key += name;
            }
        }
        if (best.empty() || key < best) {
            best = key;
        }
    }
    return best;
}
