/*
 * Turns resource paths or PNG bytes into textures, sprites and sprite atlases, and hooks these
 * loaders into Resources. AssetFile maps a path to a file below the root; LoadSprite and
 * LoadSpriteAtlas both go through LoadTexture first and then add what the JSON file beside the
 * image says. Failures travel back as Result messages that name the asset, and ToLoadResult
 * converts them for Resources.
 */
#include "engine/render/AssetLoaders.h"

#include <nlohmann/json.hpp>

#include "engine/base/Files.h"
#include "engine/core/Resources.h"

namespace engine {

std::optional<std::filesystem::path> AssetFile(const std::filesystem::path& root, std::string_view path,
                                               std::string_view extension) {
    std::filesystem::path rel{std::string(path)};
    // Joining a path that has its own root can replace `root` instead of extending it. The
    // separate root checks matter on Windows, where "C:x" and "/x" are not absolute.
    if (path.empty() || rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) {
        return std::nullopt;
    }
    for (const auto& part : rel) {
        // Compares whole path components, so "ui/../x" is refused while a name such as "a..b" is
        // allowed.
        if (part == "..") {
            return std::nullopt;
        }
    }
    // The extension is appended to the text, not swapped in, so a dot in the name survives:
    // "ui/pipe.v2" becomes "ui/pipe.v2.png".
    return root / std::filesystem::path(std::string(path) + std::string(extension));
}

Result<std::shared_ptr<const Texture>> LoadTexture(const std::filesystem::path& root, std::string_view path) {
    using R = Result<std::shared_ptr<const Texture>>;
    auto file = AssetFile(root, path, ".png");
    if (!file) {
        return R::Failure("texture '" + std::string(path) + "': not a usable resource path");
    }
    auto bytes = Files::ReadAll(file->string());
    if (!bytes) {
        return R::Failure("texture '" + std::string(path) + "': " + bytes.error());
    }
    // Decoded when first drawn or read: a screen's textures cost nothing until it shows them.
    auto tex = Texture::DecodeWhenNeeded(std::move(bytes.value()), std::string(path));
    if (!tex) {
        return R::Failure(tex.error());
    }
    return std::shared_ptr<const Texture>(tex.value());
}

Result<std::shared_ptr<const Sprite>> LoadSprite(const std::filesystem::path& root, std::string_view path) {
    using R = Result<std::shared_ptr<const Sprite>>;
    auto tex = LoadTexture(root, path);
    if (!tex) {
        return R::Failure(tex.error());
    }
    // Used below without a check: LoadTexture has already failed for any path AssetFile refuses,
    // and the extension plays no part in that decision. Keep the texture load first.
    auto metaFile = AssetFile(root, path, ".json");
    nlohmann::json meta = nlohmann::json::object();
    if (Files::Exists(metaFile->string())) {
        auto text = Files::ReadAll(metaFile->string());
        if (!text) {
            return R::Failure("sprite '" + std::string(path) + "': " + text.error());
        }
        // The false turns parse exceptions off, so bad JSON comes back as a discarded value. A
        // file that exists but is broken fails the load; only a missing one means an empty table.
        meta = nlohmann::json::parse(text.value(), nullptr, false);
        if (meta.is_discarded()) {
            return R::Failure("sprite '" + std::string(path) + "': " + metaFile->string() +
                              " is not valid JSON");
        }
    }
    // The sprite's name is the last part of its path, like an asset's name.
    std::string name = std::filesystem::path(std::string(path)).filename().string();
    return ParseSpriteEntry(name, tex.value(), meta, false);
}

Result<std::shared_ptr<const SpriteAtlas>> LoadSpriteAtlas(const std::filesystem::path& root,
                                                           std::string_view path) {
    using R = Result<std::shared_ptr<const SpriteAtlas>>;
    auto tex = LoadTexture(root, path);
    if (!tex) {
        return R::Failure("atlas '" + std::string(path) + "': " + tex.error());
    }
    auto tableFile = AssetFile(root, path, ".json");
    // Read without an existence check, unlike a sprite's JSON: an atlas is nothing without its
    // table, so a missing file is a failure.
    auto text = Files::ReadAll(tableFile->string());
    if (!text) {
        return R::Failure("atlas '" + std::string(path) + "': " + text.error());
    }
    return SpriteAtlas::Parse(std::string(path), tex.value(), text.value());
}

namespace {

template <class T>
LoadResult<T> ToLoadResult(Result<std::shared_ptr<const T>> r) {
    if (!r) {
        return LoadResult<T>::Failure(r.error());
    }
    return LoadResult<T>(std::move(r).value());
}

}  // namespace

Result<std::shared_ptr<const Sprite>> SpriteFromBytes(std::string_view name, std::string_view bytes) {
    using R = Result<std::shared_ptr<const Sprite>>;
    // The bytes are copied because decoding may happen after this call, when the caller's view may
    // be gone.
    auto tex = Texture::DecodeWhenNeeded(std::string(bytes), std::string(name));
    if (!tex) {
        return R::Failure(tex.error());
    }
    // Named like a file's asset: the last part of its path, without the extension.
    std::string spriteName = std::filesystem::path(std::string(name)).stem().string();
    return ParseSpriteEntry(spriteName, tex.value(), nlohmann::json::object(), false);
}

void RegisterRenderLoaders() {
    Resources::RegisterBytesLoader<Texture>("texture", {".png"}, [](std::string_view name, std::string_view bytes) {
        auto tex = Texture::DecodeWhenNeeded(std::string(bytes), std::string(name));
        if (!tex) {
            return LoadResult<Texture>::Failure(tex.error());
        }
        return LoadResult<Texture>(std::shared_ptr<const Texture>(tex.value()));
    });
    Resources::RegisterBytesLoader<Sprite>("sprite", {".png"}, [](std::string_view name, std::string_view bytes) {
        return ToLoadResult<Sprite>(SpriteFromBytes(name, bytes));
    });
    // Resources::Root() is asked for inside the loader, at each load, so the root need not be
    // known when the loaders are registered.
    Resources::RegisterLoader<Texture>(
        [](std::string_view path) { return ToLoadResult<Texture>(LoadTexture(Resources::Root(), path)); });
    Resources::RegisterLoader<Sprite>(
        [](std::string_view path) { return ToLoadResult<Sprite>(LoadSprite(Resources::Root(), path)); });
    Resources::RegisterLoader<SpriteAtlas>([](std::string_view path) {
        return ToLoadResult<SpriteAtlas>(LoadSpriteAtlas(Resources::Root(), path));
    });
}

}  // namespace engine
