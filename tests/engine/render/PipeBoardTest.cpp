// Draws a finished board the way the game does (frame, tint, pipe piece by code, endpoint
// marker) with the generated pipe atlas, and checks that pieces meet at exactly the cell edges
// their codes open to. `assetpreview --out DIR` writes such boards as pictures.
#include <cstdlib>
#include <map>

#include <gtest/gtest.h>

#include "engine/render/AssetLoaders.h"
#include "tools/assetpreview/BoardPreview.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using assetpreview::BoardPreview;
using engine::Color32;

bool Differs(Color32 a, Color32 b, int by) {
    return std::abs(a.r - b.r) > by || std::abs(a.g - b.g) > by || std::abs(a.b - b.b) > by;
}

TEST(PipeBoardTest, PiecesJoinExactlyWhereTheirCodesOpen) {
    auto atlas = engine::LoadSpriteAtlas(TEST_ASSETS_DIR, "Atlas/Pipe");
    ASSERT_TRUE(atlas.ok()) << atlas.error();
    BoardPreview board(*atlas.value());
    const int cell = 64;
    auto r = rendertest::Offscreen(5 * cell, 5 * cell);
    ASSERT_NE(r, nullptr);
    board.Draw(*r, cell, false);
    auto bare = r->ReadPixels();
    r->EndFrame();
    board.Draw(*r, cell, true);
    auto piped = r->ReadPixels();
    r->EndFrame();
    ASSERT_TRUE(bare.ok() && piped.ok());

    // Which neighbouring cells a route joins.
    std::map<std::pair<std::pair<int, int>, std::pair<int, int>>, bool> joined;
    for (const auto& route : assetpreview::SolvedLevel()) {
        for (std::size_t i = 0; i + 1 < route.cells.size(); ++i) {
            joined[{route.cells[i], route.cells[i + 1]}] = true;
            joined[{route.cells[i + 1], route.cells[i]}] = true;
        }
    }
    int checked = 0;
    for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < 5; ++col) {
            for (auto [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
                const int nr = row + dr;
                const int nc = col + dc;
                if (nr >= 5 || nc >= 5) {
                    continue;
                }
                // Two pixels either side of the middle of the shared edge.
                const int ex = dc == 1 ? (col + 1) * cell : col * cell + cell / 2;
                const int ey = dr == 1 ? (row + 1) * cell : row * cell + cell / 2;
                const int ax = ex - 2 * dc, ay = ey - 2 * dr, bx = ex + 1 + dc, by = ey + 1 + dr;
                const Color32 pa = piped.value()->GetPixel(ax, ay), pb = piped.value()->GetPixel(bx, by);
                const Color32 ba = bare.value()->GetPixel(ax, ay), bb = bare.value()->GetPixel(bx, by);
                const bool isJoined = joined.count({{row, col}, {nr, nc}}) != 0;
                if (isJoined) {
                    EXPECT_TRUE(Differs(pa, ba, 40) && Differs(pb, bb, 40))
                        << "no pipe across the edge of " << row << "," << col << " and " << nr << "," << nc;
                    EXPECT_FALSE(Differs(pa, pb, 20)) << "pipe changes colour across the edge of " << row
                                                      << "," << col << " and " << nr << "," << nc;
                } else {
                    EXPECT_TRUE(rendertest::Near(pa, ba, 2) && rendertest::Near(pb, bb, 2))
                        << "pipe reaches the closed edge of " << row << "," << col << " and " << nr << ","
                        << nc;
                }
                ++checked;
            }
        }
    }
    EXPECT_EQ(checked, 40);
}

}  // namespace
