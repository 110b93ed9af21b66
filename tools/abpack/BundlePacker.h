#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"
#include "engine/bundle/ZipWriter.h"

// Packs files of a project tree into an asset bundle: a zip archive whose entries are the files'
// paths from the project root, lower-case, beginning with "assets/", with their extensions.
class BundlePacker {
public:
    // The entry name of a path given relative to the root: refused when it is empty, absolute,
    // climbs with "..", or lies outside "assets/".
    static engine::Result<std::string> EntryName(std::string_view path);

    // Reads every path below `root` into a writer; the first refused or unreadable path, or two
    // paths with one entry name, fail the whole pack.
    static engine::Result<engine::ZipWriter> Collect(const std::filesystem::path& root,
                                                     const std::vector<std::string>& paths);

    // Collect, then write `out` (replaced only when the whole bundle is written).
    static engine::Status Pack(const std::filesystem::path& out, const std::filesystem::path& root,
                               const std::vector<std::string>& paths);
};
