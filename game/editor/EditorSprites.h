#pragma once

#include <memory>
#include <string_view>

namespace engine {
class Sprite;
}

// Where the pipe level generator finds its coloured sprites. The generator asks by resource
// path below "Images/pipe/" (a colour's folder for the pipes, the top for points and
// backgrounds); this project keeps every pipe sprite in the one atlas "Atlas/Pipe", whose
// sprite names ("red_wan", "red_init") are those file names, so both lookups go to the atlas;
// a colour folder holds the sprites whose names begin with its colour word.
class EditorSprites {
public:
    static constexpr std::string_view kRoot = "Images/pipe/";

    // The sprite named `name` among those of a folder below the root ("Images/pipe/red");
    // null when the folder lies elsewhere or holds no such sprite.
    static std::shared_ptr<const engine::Sprite> FindInFolder(std::string_view folder, std::string_view name);

    // The sprite at a path below the root ("Images/pipe/red_init"); null when there is none.
    static std::shared_ptr<const engine::Sprite> Load(std::string_view path);
};
