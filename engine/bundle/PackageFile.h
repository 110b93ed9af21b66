#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/Result.h"

namespace engine {

// Files inside the application package, addressed as "jar:file://X!/assets/N": entry "assets/N"
// of the zip archive X, or, when X is a folder (the desktop's unpacked package, its assets
// folder), the file X/StreamingAssets/N. N must be a plain relative path (no "..", no leading
// slash), so an address can never reach outside the package.
class PackageFile {
public:
    static constexpr std::string_view kScheme = "jar:file://";
    static constexpr std::string_view kAssetsMark = "!/assets/";

    static bool IsAddress(std::string_view text) { return text.starts_with(kScheme); }
    // "jar:file://" + package + "!/assets/".
    static std::string AssetsAddress(const std::filesystem::path& package);
    // The bytes the address names; an error for a malformed address, an unsafe N, or a file or
    // entry that cannot be read.
    static Result<std::string> Read(std::string_view address);
};

}  // namespace engine
