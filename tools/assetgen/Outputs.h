#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "tools/assetgen/Canvas.h"

namespace assetgen {

// Generated files by path below the assets folder ("Atlas/Pipe.png"), with their bytes.
using Outputs = std::map<std::string, std::string>;

// Packs named pictures into one image with a sprite table (rows left to right, each picture
// surrounded by an extruded gutter) and adds "<path>.png" and "<path>.json" to the outputs.
class AtlasBuilder {
public:
    explicit AtlasBuilder(int maxWidth, int gutter = 2) : maxWidth_(maxWidth), gutter_(gutter) {}
    void Add(std::string name, Canvas picture, engine::SpriteBorder border = {});
    // False (and an error text) when the image cannot be encoded.
    bool Write(const std::string& path, Outputs& out, std::string& error) const;

private:
    struct Entry {
        std::string name;
        Canvas picture;
        engine::SpriteBorder border;
    };
    int maxWidth_;
    int gutter_;
    std::vector<Entry> entries_;
};

// A single sprite: "<path>.png", and "<path>.json" with the border when it has one.
bool AddSprite(const std::string& path, const Canvas& picture, engine::SpriteBorder border, Outputs& out,
               std::string& error);

// Every generated asset.
bool BuildPipeAtlas(Outputs& out, std::string& error);
bool BuildCoinAtlas(Outputs& out, std::string& error);
bool BuildUiSprites(Outputs& out, std::string& error);
bool BuildSounds(Outputs& out, std::string& error);
bool BuildAll(Outputs& out, std::string& error);

// The coin face used by the coin atlas and the coin icon; `angle` in radians, 0 facing.
Canvas DrawCoin(int size, float angle);

}  // namespace assetgen
