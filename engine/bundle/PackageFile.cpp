/*
 * Builds package addresses and reads the files they name. Read splits an address into package and
 * name, checks the name, then takes the bytes from an unpacked folder or from a zip archive, which
 * it opens anew on each call.
 */
#include "engine/bundle/PackageFile.h"

#include "engine/base/Files.h"
#include "engine/bundle/ZipArchive.h"

namespace engine {

std::string PackageFile::AssetsAddress(const std::filesystem::path& package) {
    return std::string(kScheme) + package.generic_string() + std::string(kAssetsMark);
}

Result<std::string> PackageFile::Read(std::string_view address) {
    using R = Result<std::string>;
    const std::string text(address);
    const std::size_t mark = address.find(kAssetsMark);
    if (!IsAddress(address) || mark == std::string_view::npos || mark == kScheme.size()) {
        return R::Failure("'" + text + "' is not a package address (jar:file://PACKAGE!/assets/NAME)");
    }
    const std::filesystem::path package(std::string(address.substr(kScheme.size(), mark - kScheme.size())));
    const std::string name(address.substr(mark + kAssetsMark.size()));
    // Checked ahead of both branches, since the folder branch joins the name to a real path.
    if (!ZipArchive::IsSafeEntryName(name)) {
        return R::Failure("package address '" + text + "': '" + name + "' is not a plain relative name");
    }
    std::error_code ec;
    // With ec this does not throw; a missing package counts as no folder and OpenFile reports it.
    if (std::filesystem::is_directory(package, ec)) {
        auto bytes = Files::ReadAll((package / "StreamingAssets" / name).string());
        if (!bytes) {
            return R::Failure("package address '" + text + "': " + bytes.error());
        }
        return std::move(bytes).value();
    }
    auto archive = ZipArchive::OpenFile(package);
    if (!archive) {
        return R::Failure("package address '" + text + "': " + archive.error());
    }
    return archive.value()->Read("assets/" + name);
}

}  // namespace engine
