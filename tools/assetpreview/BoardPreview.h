#pragma once

// Pictures of the game's art for looking at, not for checking: a solved 5 x 5 board drawn the
// way the game draws its cells (frame, tint, pipe piece by code, endpoint marker), every colour's
// pipe sprites side by side, and the shared UI sprites.

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Result.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteAtlas.h"

namespace assetpreview {

struct Route {
    const char* word;                        // colour word of the sprite names
    std::vector<std::pair<int, int>> cells;  // (row, col) from one endpoint to the other
};

// A solved 5 x 5 level: every cell on one route.
const std::vector<Route>& SolvedLevel();

// Draws SolvedLevel() with the pipe atlas, `cell` pixels a cell, from the top-left corner.
class BoardPreview {
public:
    explicit BoardPreview(const engine::SpriteAtlas& atlas) : atlas_(atlas) {}
    // Clears the frame and draws the board; without `pipes` only tints, frames and end markers.
    void Draw(engine::Renderer& r, float cell, bool pipes) const;

private:
    const engine::SpriteAtlas& atlas_;
};

// Writes board_<cell>.png at the game's smallest to largest cell sizes, palette.png and ui.png
// into `outDir`, from the assets under `assetsDir`.
engine::Status WritePreviews(const std::string& assetsDir, const std::string& outDir);

}  // namespace assetpreview
