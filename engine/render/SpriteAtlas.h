#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/Result.h"
#include "engine/render/Sprite.h"

namespace engine {

// Sprites cut from one texture, found by name.
//
// Sprite table (the .json beside the atlas image): an object from sprite name to
//   {"x": 0, "y": 0, "w": 64, "h": 64,                      pixels from the image's top-left
//    "border": {"left": 8, "bottom": 8, "right": 8, "top": 8},   optional, for sliced drawing
//    "padding": {"left": 2, "bottom": 0, "right": 2, "top": 0},  optional, margins with no picture
//    "pivot": {"x": 0.5, "y": 0.5},                          optional, from the bottom-left
//    "pixelsPerUnit": 100}                                   optional
class SpriteAtlas {
public:
    SpriteAtlas(std::string name, std::shared_ptr<const Texture> texture,
                std::vector<std::shared_ptr<const Sprite>> sprites);

    // Reads a sprite table for `texture`. Any malformed entry fails the whole table, with an
    // error naming the entry and the problem.
    static Result<std::shared_ptr<const SpriteAtlas>> Parse(std::string name,
                                                            std::shared_ptr<const Texture> texture,
                                                            std::string_view json);

    const std::string& name() const { return name_; }
    const std::shared_ptr<const Texture>& texture() const { return texture_; }

    // The sprite of that name; null when the atlas has none.
    std::shared_ptr<const Sprite> GetSprite(std::string_view name) const;
    int spriteCount() const { return static_cast<int>(sprites_.size()); }
    // Every name, sorted.
    std::vector<std::string> spriteNames() const;

private:
    std::string name_;
    std::shared_ptr<const Texture> texture_;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
};

// Reads one sprite entry ("border", "padding", "pivot", "pixelsPerUnit"; "x", "y", "w", "h" when
// `needsRect`, else the whole texture) of a sprite table or of a single sprite's .json.
Result<std::shared_ptr<const Sprite>> ParseSpriteEntry(const std::string& spriteName,
                                                       const std::shared_ptr<const Texture>& texture,
                                                       const nlohmann::json& entry, bool needsRect);

}  // namespace engine
