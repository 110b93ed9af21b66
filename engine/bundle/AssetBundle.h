#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/base/Result.h"
#include "engine/bundle/ZipArchive.h"
#include "engine/core/Resources.h"

namespace engine {

// An asset bundle: a zip archive whose entries are asset paths (lower-case, from "assets/", with
// their extensions), opened whole (ZipArchive refuses a bad one before anything is loaded).
// Assets are decoded from an entry's bytes by Resources::LoadFromBytes and kept while the bundle
// is open, so the same path and kind give the same asset. Game thread only.
class AssetBundle {
public:
    // A zip file, or a package address "jar:file://X!/assets/N" (PackageFile).
    static Result<std::shared_ptr<AssetBundle>> LoadFromFile(const std::string& path);
    // `name` names the bundle in logs and errors.
    static Result<std::shared_ptr<AssetBundle>> LoadFromMemory(std::string bytes, std::string name);

    const std::string& name() const { return name_; }
    // The paths of every asset in the bundle, in archive order; empty once unloaded.
    std::vector<std::string> GetAllAssetNames() const;
    bool Contains(std::string_view path) const;

    // The asset of kind T at `path`; an error when the bundle was unloaded, holds no such path,
    // its entry is damaged, or it is not a T.
    template <class T>
    LoadResult<T> LoadAsset(std::string_view path) {
        const auto key = std::make_pair(std::type_index(typeid(T)), std::string(path));
        if (auto it = loaded_.find(key); it != loaded_.end()) {
            return LoadResult<T>(std::static_pointer_cast<const T>(it->second));
        }
        auto bytes = ReadEntry(path);
        if (!bytes) {
            return LoadResult<T>::Failure(bytes.error());
        }
        LoadResult<T> asset = Resources::LoadFromBytes<T>(path, bytes.value());
        if (asset) {
            loaded_.emplace(key, std::static_pointer_cast<const void>(asset.shared()));
        }
        return asset;
    }

    // Closes the archive and forgets the loaded assets; whoever holds one keeps it alive.
    void Unload();
    bool unloaded() const { return archive_ == nullptr; }

private:
    AssetBundle(std::unique_ptr<ZipArchive> archive, std::string name);
    Result<std::string> ReadEntry(std::string_view path);

    std::unique_ptr<ZipArchive> archive_;
    std::string name_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> loaded_;
};

}  // namespace engine
