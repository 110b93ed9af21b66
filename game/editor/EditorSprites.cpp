/*
 * Answers path-style sprite requests from the single pipe atlas: both lookups check the root,
 * reduce the request to a bare sprite name and pass it to FromAtlas.
 */
#include "game/editor/EditorSprites.h"

#include "engine/core/Resources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "shell/DataPath.h"

namespace {

std::shared_ptr<const engine::Sprite> FromAtlas(std::string_view name) {
    // Atlas names have no folders, so Load("Images/pipe/red/red_wan") ends here with null, while
    // "Images/pipe/red_wan" is looked up.
    if (name.empty() || name.find('/') != std::string_view::npos) {
        return nullptr;
    }
    engine::LoadResult<engine::SpriteAtlas> atlas =
        engine::Resources::Load<engine::SpriteAtlas>(DataPath::PipeAtlas);
    return atlas ? atlas->GetSprite(name) : nullptr;
}

// The root ends in a slash, so "Images/pipe" alone fails. Passing this test also guarantees that
// the later substr calls start within the text.
bool UnderRoot(std::string_view path) {
    return path.substr(0, EditorSprites::kRoot.size()) == EditorSprites::kRoot;
}

}  // namespace

std::shared_ptr<const engine::Sprite> EditorSprites::FindInFolder(std::string_view folder,
                                                                  std::string_view name) {
    if (!UnderRoot(folder)) {
        return nullptr;
    }
    // The atlas groups a colour's sprites by their leading colour word, which is the folder's name.
    const std::string_view colour = folder.substr(kRoot.size());
    if (colour.empty() || name.substr(0, colour.size()) != colour) {
        return nullptr;
    }
    return FromAtlas(name);
}

std::shared_ptr<const engine::Sprite> EditorSprites::Load(std::string_view path) {
    if (!UnderRoot(path)) {
        return nullptr;
    }
    return FromAtlas(path.substr(kRoot.size()));
}
