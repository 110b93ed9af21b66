#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/base/Result.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

namespace engine {

// Loaders of the drawing assets by resource path below `root`:
// - texture "X"      -> <root>/X.png
// - sprite "X"       -> <root>/X.png, the whole image, plus an optional <root>/X.json holding
//                       {"border": {...}, "pivot": {...}} as in a sprite table entry
// - sprite atlas "X" -> <root>/X.png and the sprite table <root>/X.json (SpriteAtlas)
// A path that is absolute or leads out of the root with ".." is refused.
Result<std::shared_ptr<const Texture>> LoadTexture(const std::filesystem::path& root, std::string_view path);
Result<std::shared_ptr<const Sprite>> LoadSprite(const std::filesystem::path& root, std::string_view path);
Result<std::shared_ptr<const SpriteAtlas>> LoadSpriteAtlas(const std::filesystem::path& root,
                                                           std::string_view path);

// A sprite of the whole image of PNG bytes, with the default pivot and no border, named by the
// last part of `name` without its extension.
Result<std::shared_ptr<const Sprite>> SpriteFromBytes(std::string_view name, std::string_view bytes);

// The file of a resource path: <root>/<path><extension>; none for an unusable path.
std::optional<std::filesystem::path> AssetFile(const std::filesystem::path& root, std::string_view path,
                                               std::string_view extension);

// Makes Resources::Load<Texture/Sprite/SpriteAtlas> use the loaders above with Resources' root,
// and Resources::LoadFromBytes<Texture/Sprite> decode ".png" bytes.
void RegisterRenderLoaders();

}  // namespace engine
