/*
 * Opens asset bundles and hands out the bytes of their entries. Both loaders end in a ZipArchive
 * that the bundle owns; a package address goes through PackageFile::Read and LoadFromMemory first.
 * LoadAsset calls ReadEntry when loaded_ has no match and then decodes the bytes. A null archive_
 * is the mark of an unloaded bundle.
 */
#include "engine/bundle/AssetBundle.h"

#include "engine/base/Log.h"
#include "engine/bundle/PackageFile.h"

namespace engine {

AssetBundle::AssetBundle(std::unique_ptr<ZipArchive> archive, std::string name)
    : archive_(std::move(archive)), name_(std::move(name)) {}

Result<std::shared_ptr<AssetBundle>> AssetBundle::LoadFromFile(const std::string& path) {
    using R = Result<std::shared_ptr<AssetBundle>>;
    if (PackageFile::IsAddress(path)) {
        auto bytes = PackageFile::Read(path);
        if (!bytes) {
            return R::Failure("asset bundle: " + bytes.error());
        }
        return LoadFromMemory(std::move(bytes).value(), path);
    }
    auto archive = ZipArchive::OpenFile(path);
    if (!archive) {
        return R::Failure("asset bundle: " + archive.error());
    }
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<AssetBundle>(new AssetBundle(std::move(archive).value(), path));
}

Result<std::shared_ptr<AssetBundle>> AssetBundle::LoadFromMemory(std::string bytes, std::string name) {
    using R = Result<std::shared_ptr<AssetBundle>>;
    // The label is a copy of name, because the bundle takes name itself below.
    auto archive = ZipArchive::OpenBytes(std::move(bytes), name);
    if (!archive) {
        return R::Failure("asset bundle: " + archive.error());
    }
    return std::shared_ptr<AssetBundle>(new AssetBundle(std::move(archive).value(), std::move(name)));
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    return archive_ ? archive_->entryNames() : std::vector<std::string>{};
}

bool AssetBundle::Contains(std::string_view path) const {
    return archive_ && archive_->Contains(path);
}

Result<std::string> AssetBundle::ReadEntry(std::string_view path) {
    using R = Result<std::string>;
    std::string error;
    if (!archive_) {
        error = "asset bundle " + name_ + " is unloaded";
    } else if (!archive_->Contains(path)) {
        error = "asset bundle " + name_ + " holds no asset '" + std::string(path) + "'";
    } else if (auto bytes = archive_->Read(path)) {
        return std::move(bytes).value();
    } else {
        error = "asset bundle: " + bytes.error();
    }
    // The three failures meet here, so each is logged as well as returned.
    Log::Error(error);
    return R::Failure(error);
}

void AssetBundle::Unload() {
    archive_.reset();
    // LoadAsset looks in loaded_ before it needs the archive, so assets left here would still be
    // handed out after unloading.
    loaded_.clear();
}

}  // namespace engine
