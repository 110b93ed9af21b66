/*
 * Renders sample pictures offscreen for checking the art by eye: a solved board at four cell
 * sizes, a sheet of all pipe colours and a sheet of the UI sprites. For the boards, Draw walks
 * each route of SolvedLevel, collects with SideTowards the sides on which a cell meets its
 * neighbours, and looks up the sprite and rotation through CodeFor and kPieces. Each picture has
 * its own target and a single frame, and WritePreviews returns the first failure it meets.
 */
#include "tools/assetpreview/BoardPreview.h"

#include <map>
#include <memory>

#include "engine/render/AssetLoaders.h"

namespace assetpreview {

namespace {

struct Piece {
    // Appended to the colour's word to form the sprite name, as in "red" + "_wan".
    const char* suffix;
    float rotation;
};

// Piece codes 1..10: sprite suffix and rotation (counter-clockwise degrees).
const std::map<int, Piece> kPieces = {
    {1, {"_zhi", 90}},     {2, {"_zhi", 0}},       {3, {"_wan", 180}},  {4, {"_wan", 270}},
    {5, {"_wan", 90}},     {6, {"_wan", 0}},       {7, {"_middle", 0}}, {8, {"_middle", 90}},
    {9, {"_middle", 180}}, {10, {"_middle", 270}},
};

// One bit per side, so a cell's sides combine with | into a set: L | B is 9, in whichever order
// they were found.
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
            // Stands for no side or more than two. kPieces has no entry 0 and its at() would
            // throw, so a route drawn with pipes needs at least two cells.
            return 0;
    }
}

// Cells are (row, column) pairs and must be direct neighbours: from (0, 0) to (0, 1) is R, from
// (0, 3) to (1, 3) is B. Rows grow downwards.
int SideTowards(std::pair<int, int> from, std::pair<int, int> to) {
    if (to.first == from.first) {
        return to.second < from.second ? L : R;
    }
    return to.first < from.first ? T : B;
}


// An offscreen target of that size, or the error.
engine::Result<std::unique_ptr<engine::Renderer>> Target(int w, int h) {
    return engine::Renderer::CreateOffscreen(w, h);
}

}  // namespace

const std::vector<Route>& SolvedLevel() {
    // Each route lists its cells in order from one end to the other, since Draw joins neighbours
    // in the list. Together the five cover all 25 cells of a 5 by 5 board exactly once.
    static const std::vector<Route> level = {
        {"red", {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}}},
        {"blue", {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}}},
        {"yellow", {{1, 0}, {1, 1}, {1, 2}, {2, 2}, {3, 2}, {3, 3}}},
        {"green", {{2, 1}, {2, 0}, {3, 0}, {4, 0}}},
        {"bpurple", {{3, 1}, {4, 1}, {4, 2}, {4, 3}}},
    };
    return level;
}

void BoardPreview::Draw(engine::Renderer& r, float cell, bool pipes) const {
    // The frame is opened here but left open on return; the caller takes the screenshot and then
    // ends it.
    r.BeginFrame(engine::Color(0.13f, 0.16f, 0.27f));
    const auto frame = atlas_.GetSprite("kuang");
    for (const Route& route : SolvedLevel()) {
        const auto tint = atlas_.GetSprite(std::string(route.word) + "_bg");
        for (std::size_t i = 0; i < route.cells.size(); ++i) {
            const auto [row, col] = route.cells[i];
            // The column gives x and the row gives y.
            const engine::RectF rect{col * cell, row * cell, cell, cell};
            r.DrawSprite(*tint, rect);
            r.DrawSprite(*frame, rect);
            if (pipes) {
                // In the red route, cell (0, 3) has (0, 2) before it and (1, 3) after it, so its
                // sides are L | B, code 4: the "_wan" sprite turned by 270 degrees. An end cell
                // has just one neighbour and gets a "_middle" piece.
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
            // Both ends of the route get the marker, drawn last so that it lies over the pipe.
            if (i == 0 || i + 1 == route.cells.size()) {
                r.DrawSprite(*atlas_.GetSprite(std::string(route.word) + "_init"), rect);
            }
        }
    }
}

engine::Status WritePreviews(const std::string& assetsDir, const std::string& outDir) {
    auto atlas = engine::LoadSpriteAtlas(assetsDir, "Atlas/Pipe");
    if (!atlas) {
        return engine::Status::Failure(atlas.error());
    }
    const engine::SpriteAtlas& pipes = *atlas.value();
    const engine::Color background(0.13f, 0.16f, 0.27f);
    // The picture is taken while the frame is still open. The frame is ended even when saving
    // fails, and the status is handed on afterwards.
    auto save = [&outDir](engine::Renderer& r, const std::string& name) {
        engine::Status s = r.SaveScreenshot(outDir + "/" + name);
        r.EndFrame();
        return s;
    };

    // Boards at the smallest to the largest cell sizes of the game.
    BoardPreview board(pipes);
    for (int cell : {40, 64, 110, 187}) {
        // Five cells each way to match SolvedLevel, so the pictures run from 200 to 935 px wide.
        auto r = Target(5 * cell, 5 * cell);
        if (!r) {
            return engine::Status::Failure(r.error());
        }
        board.Draw(*r.value(), static_cast<float>(cell), true);
        if (auto s = save(*r.value(), "board_" + std::to_string(cell) + ".png"); !s) {
            return s;
        }
    }

    // Every colour's five sprites side by side, to tell the colours apart.
    const char* words[] = {"yellow", "red",    "blue",   "cyan",  "pink",
                           "green",  "purple", "orange", "brown", "bpurple"};
    const char* suffixes[] = {"_init", "_zhi", "_wan", "_middle", "_bg"};
    const float cell = 80;
    // One column per colour and one row per suffix; the size must follow the two lists above and
    // the cell size.
    auto palette = Target(10 * 80, 5 * 80);
    if (!palette) {
        return engine::Status::Failure(palette.error());
    }
    palette.value()->BeginFrame(background);
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 5; ++j) {
            const engine::RectF rect{i * cell, j * cell, cell, cell};
            palette.value()->DrawSprite(*pipes.GetSprite("kuang"), rect);
            palette.value()->DrawSprite(*pipes.GetSprite(std::string(words[i]) + suffixes[j]), rect);
        }
    }
    if (auto s = save(*palette.value(), "palette.png"); !s) {
        return s;
    }

    // The shared UI sprites; the sliced ones drawn wide and tinted as a screen might.
    const char* sprites[] = {"IconRestart", "IconHint",  "IconSkip",  "IconSettings", "IconClose",
                             "IconCoin",    "IconStar",  "IconMusic", "IconSound",    "IconVibrate",
                             "IconVideo",   "IconNoAds", "IconCheck", "SwitchOn",     "SwitchOff",
                             "Circle",      "White"};
    auto ui = Target(6 * 140, 5 * 140);
    if (!ui) {
        return engine::Status::Failure(ui.error());
    }
    ui.value()->BeginFrame(background);
    int n = 0;
    for (const char* name : sprites) {
        auto sp = engine::LoadSprite(assetsDir, std::string("Sprites/") + name);
        if (!sp) {
            // The frame is already open here, so it is ended before leaving early.
            ui.value()->EndFrame();
            return engine::Status::Failure(sp.error());
        }
        // Six slots of 140 px per row. The offset of 6 centres a 128 px icon in its slot; n = 7
        // lands in the second column of the second row, at (146, 146).
        const float x = static_cast<float>(n % 6) * 140 + 6;
        const float y = static_cast<float>(n / 6) * 140 + 6;
        ui.value()->DrawSprite(*sp.value(), {x, y, sp.value()->size().x, sp.value()->size().y});
        ++n;
    }
    for (const char* name : {"Button", "Panel"}) {
        auto sp = engine::LoadSprite(assetsDir, std::string("Sprites/") + name);
        if (!sp) {
            ui.value()->EndFrame();
            return engine::Status::Failure(sp.error());
        }
        engine::DrawOptions o;
        o.sliced = true;
        // The name is made a std::string because == on two char pointers would compare addresses,
        // not text.
        o.color = std::string(name) == "Button" ? engine::Color(0.3f, 0.8f, 0.35f) : engine::Color::white();
        ui.value()->DrawSprite(*sp.value(),
                               {static_cast<float>(n % 6) * 140 + 6, static_cast<float>(n / 6) * 140 + 6, 260, 110},
                               o);
        n += 2;
    }
    return save(*ui.value(), "ui.png");
}

}  // namespace assetpreview
