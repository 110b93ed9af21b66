/*
 * Turns canvases into PNG and JSON bytes held in one map keyed by path; nothing here writes to
 * disk. AtlasBuilder stores pictures until Write places, draws and encodes them, while AddSprite
 * encodes a single picture directly. The builders share the map and the error text, and a failure
 * returns false with earlier results still in the map.
 */
#include "tools/assetgen/Outputs.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/render/Png.h"

namespace assetgen {
namespace {

nlohmann::json BorderJson(const engine::SpriteBorder& b) {
    // Borders are whole pixels here.
    nlohmann::json j;
    j["left"] = static_cast<int>(b.left);
    j["bottom"] = static_cast<int>(b.bottom);
    j["right"] = static_cast<int>(b.right);
    j["top"] = static_cast<int>(b.top);
    return j;
}

}  // namespace

void AtlasBuilder::Add(std::string name, Canvas picture, engine::SpriteBorder border) {
    entries_.push_back({std::move(name), std::move(picture), border});
}

bool AtlasBuilder::Write(const std::string& path, Outputs& out, std::string& error) const {
    // Shelf packing in the order the pictures were added.
    struct Place {
        int x, y;
    };
    // Runs parallel to entries_: places[i] belongs to entries_[i].
    std::vector<Place> places;
    int x = 0;
    int y = 0;
    int shelf = 0;
    int width = 0;
    for (const auto& e : entries_) {
        const int w = e.picture.width() + 2 * gutter_;
        const int h = e.picture.height() + 2 * gutter_;
        // With a limit of 396 and pictures 132 wide including gutters, three fit exactly and the
        // fourth starts a new shelf at y = 132. The x > 0 test keeps a picture wider than the
        // limit from opening an empty shelf first; the atlas then grows beyond the limit.
        if (x > 0 && x + w > maxWidth_) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        // The corner of the picture itself, inside its gutter, which is also what the table
        // records.
        places.push_back({x + gutter_, y + gutter_});
        x += w;
        shelf = std::max(shelf, h);
        width = std::max(width, x);
    }
    // y is only the top of the last shelf, so that shelf's height is still to be added.
    const int height = y + shelf;
    Canvas atlas(width, height);
    nlohmann::json table = nlohmann::json::object();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const auto& e = entries_[i];
        atlas.Blit(e.picture, places[i].x, places[i].y);
        // Needs the picture already in place, because it copies that picture's outer pixels into
        // the gutter.
        atlas.Extrude(places[i].x, places[i].y, e.picture.width(), e.picture.height(), gutter_);
        nlohmann::json j;
        j["x"] = places[i].x;
        j["y"] = places[i].y;
        j["w"] = e.picture.width();
        j["h"] = e.picture.height();
        if (!e.border.empty()) {
            j["border"] = BorderJson(e.border);
        }
        // Keyed by name, so a repeated name keeps only the later position, though both pictures
        // are drawn.
        table[e.name] = j;
    }
    auto png = engine::Png::Encode(width, height, atlas.ToRgba8());
    if (!png) {
        error = path + ": " + png.error();
        return false;
    }
    // Stored only once encoding has succeeded, so a failed atlas adds neither file.
    out[path + ".png"] = png.value();
    out[path + ".json"] = table.dump(2) + "\n";
    return true;
}

bool AddSprite(const std::string& path, const Canvas& picture, engine::SpriteBorder border, Outputs& out,
               std::string& error) {
    auto png = engine::Png::Encode(picture.width(), picture.height(), picture.ToRgba8());
    if (!png) {
        error = path + ": " + png.error();
        return false;
    }
    out[path + ".png"] = png.value();
    if (!border.empty()) {
        nlohmann::json j;
        j["border"] = BorderJson(border);
        out[path + ".json"] = j.dump(2) + "\n";
    }
    return true;
}

bool BuildAll(Outputs& out, std::string& error) {
    // Stops at the first builder that fails, leaving its message in error.
    return BuildPipeAtlas(out, error) && BuildCoinAtlas(out, error) && BuildUiSprites(out, error) &&
           BuildSounds(out, error);
}

}  // namespace assetgen
