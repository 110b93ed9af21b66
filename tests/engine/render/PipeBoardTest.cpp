// Draws a finished board the way the game does (frame, tint, pipe piece by code, endpoint
// marker) with the generated pipe atlas, and checks that pieces meet at exactly the cell edges
// their codes open to. Set PIPE_PREVIEW_DIR to also write the boards as PNG files.
#include <cstdlib>
#include <map>

#include <gtest/gtest.h>

#include "engine/render/AssetLoaders.h"
#include "tests/engine/render/RenderTestSupport.h"

namespace {

using engine::Color32;

struct Piece {
    const char* suffix;
    float rotation;
};

// Piece codes 1..10: sprite suffix and rotation (counter-clockwise degrees).
const std::map<int, Piece> kPieces = {
    {1, {"_zhi", 90}},     {2, {"_zhi", 0}},       {3, {"_wan", 180}},  {4, {"_wan", 270}},
    {5, {"_wan", 90}},     {6, {"_wan", 0}},       {7, {"_middle", 0}}, {8, {"_middle", 90}},
    {9, {"_middle", 180}}, {10, {"_middle", 270}},
};

enum Side { L = 1, R = 2, T = 4, B = 8 };

// The code that joins the given sides (one side: an end cell opening that way).
int CodeFor(int sides) {
    switch (sides) {
        case L | R:
            return 1;
        case T | B:
            return 2;
        case L | T:
            return 3;
        case L | B:
            return 4;
        case T | R:
            return 5;
        case R | B:
            return 6;
        case L:
            return 7;
        case B:
            return 8;
        case R:
            return 9;
        case T:
            return 10;
        default:
            return 0;
    }
}

struct Route {
    const char* word;
    std::vector<std::pair<int, int>> cells;  // (row, col) from one endpoint to the other
};

// A solved 5 x 5 level: every cell on one route.
const std::vector<Route> kLevel = {
    {"red", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}}},
    {"blue", {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}},
    {"yellow", {{1, 0}, {1, 1}, {1, 2}, {2, 2}, {3, 2}, {3, 3}}},
    {"green", {{2, 1}, {2, 0}, {3, 0}, {4, 0}}},
    {"bpurple", {{3, 1}, {4, 1}, {4, 2}, {4, 3}}},
};

int SideTowards(std::pair<int, int> from, std::pair<int, int> to) {
    if (to.first == from.first) {
        return to.second < from.second ? L : R;
    }
    return to.first < from.first ? T : B;
}

class PipeBoard {
public:
    explicit PipeBoard(const engine::SpriteAtlas& atlas) : atlas_(atlas) {}

    void Draw(engine::Renderer& r, float cell, bool pipes) const {
        r.BeginFrame(engine::Color(0.13f, 0.16f, 0.27f));
        const auto frame = atlas_.GetSprite("kuang");
        for (const auto& route : kLevel) {
            const auto tint = atlas_.GetSprite(std::string(route.word) + "_bg");
            for (std::size_t i = 0; i < route.cells.size(); ++i) {
                const auto [row, col] = route.cells[i];
                const engine::RectF rect{col * cell, row * cell, cell, cell};
                r.DrawSprite(*tint, rect);
                r.DrawSprite(*frame, rect);
                if (pipes) {
                    int sides = 0;
                    if (i > 0) {
                        sides |= SideTowards(route.cells[i], route.cells[i - 1]);
                    }
                    if (i + 1 < route.cells.size()) {
                        sides |= SideTowards(route.cells[i], route.cells[i + 1]);
                    }
                    const Piece& p = kPieces.at(CodeFor(sides));
                    engine::DrawOptions o;
                    o.rotation = p.rotation;
                    r.DrawSprite(*atlas_.GetSprite(std::string(route.word) + p.suffix), rect, o);
                }
                if (i == 0 || i + 1 == route.cells.size()) {
                    r.DrawSprite(*atlas_.GetSprite(std::string(route.word) + "_init"), rect);
                }
            }
        }
    }

private:
    const engine::SpriteAtlas& atlas_;
};

bool Differs(Color32 a, Color32 b, int by) {
    return std::abs(a.r - b.r) > by || std::abs(a.g - b.g) > by || std::abs(a.b - b.b) > by;
}

TEST(PipeBoardTest, PiecesJoinExactlyWhereTheirCodesOpen) {
    auto atlas = engine::LoadSpriteAtlas(TEST_ASSETS_DIR, "Atlas/Pipe");
    ASSERT_TRUE(atlas.ok()) << atlas.error();
    PipeBoard board(*atlas.value());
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
    for (const auto& route : kLevel) {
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

// Not a check: boards at the smallest and largest cell sizes of the game, for looking at.
TEST(PipeBoardTest, PreviewImages) {
    const char* out = std::getenv("PIPE_PREVIEW_DIR");
    if (out == nullptr) {
        GTEST_SKIP() << "set PIPE_PREVIEW_DIR to write previews";
    }
    auto atlas = engine::LoadSpriteAtlas(TEST_ASSETS_DIR, "Atlas/Pipe");
    ASSERT_TRUE(atlas.ok()) << atlas.error();
    PipeBoard board(*atlas.value());
    for (int cell : {40, 64, 110, 187}) {
        auto r = rendertest::Offscreen(5 * cell, 5 * cell);
        board.Draw(*r, static_cast<float>(cell), true);
        EXPECT_TRUE(r->SaveScreenshot(std::string(out) + "/board_" + std::to_string(cell) + ".png").ok());
        r->EndFrame();
    }
    // Every colour's five sprites side by side, to tell the colours apart.
    const char* words[] = {"yellow", "red",    "blue",   "cyan",  "pink",
                           "green",  "purple", "orange", "brown", "bpurple"};
    const char* suffixes[] = {"_init", "_zhi", "_wan", "_middle", "_bg"};
    const float cell = 80;
    auto r = rendertest::Offscreen(10 * 80, 5 * 80);
    r->BeginFrame(engine::Color(0.13f, 0.16f, 0.27f));
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 5; ++j) {
            const engine::RectF rect{i * cell, j * cell, cell, cell};
            r->DrawSprite(*atlas.value()->GetSprite("kuang"), rect);
            r->DrawSprite(*atlas.value()->GetSprite(std::string(words[i]) + suffixes[j]), rect);
        }
    }
    EXPECT_TRUE(r->SaveScreenshot(std::string(out) + "/palette.png").ok());
    r->EndFrame();

    // The shared UI sprites, tinted as a screen might; sliced ones drawn wide.
    const char* sprites[] = {"IconRestart", "IconHint",  "IconSkip",  "IconSettings", "IconClose",
                             "IconCoin",    "IconStar",  "IconMusic", "IconSound",    "IconVibrate",
                             "IconVideo",   "IconNoAds", "IconCheck", "SwitchOn",     "SwitchOff",
                             "Circle",      "White"};
    auto ui = rendertest::Offscreen(6 * 140, 5 * 140);
    ui->BeginFrame(engine::Color(0.13f, 0.16f, 0.27f));
    int n = 0;
    for (const char* name : sprites) {
        auto sp = engine::LoadSprite(TEST_ASSETS_DIR, std::string("Sprites/") + name);
        ASSERT_TRUE(sp.ok()) << sp.error();
        const float x = static_cast<float>(n % 6) * 140 + 6;
        const float y = static_cast<float>(n / 6) * 140 + 6;
        ui->DrawSprite(*sp.value(), {x, y, sp.value()->size().x, sp.value()->size().y});
        ++n;
    }
    for (const char* name : {"Button", "Panel"}) {
        auto sp = engine::LoadSprite(TEST_ASSETS_DIR, std::string("Sprites/") + name);
        ASSERT_TRUE(sp.ok()) << sp.error();
        engine::DrawOptions o;
        o.sliced = true;
        o.color = std::string(name) == "Button" ? engine::Color(0.3f, 0.8f, 0.35f) : engine::Color::white();
        ui->DrawSprite(*sp.value(),
                       {static_cast<float>(n % 6) * 140 + 6, static_cast<float>(n / 6) * 140 + 6, 260, 110},
                       o);
        n += 2;
    }
    EXPECT_TRUE(ui->SaveScreenshot(std::string(out) + "/ui.png").ok());
    ui->EndFrame();
}

}  // namespace
