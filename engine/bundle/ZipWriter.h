#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "engine/base/Result.h"

namespace engine {

// Builds a zip archive whose bytes depend on its entries alone: entries in name order, one fixed
// time stamp (1980-01-01 00:00), fixed attributes (a regular file, rw-r--r--), deflate at level 9.
class ZipWriter {
public:
    // Refuses a name that ZipArchive would refuse (unsafe, already added, or bytes over its
    // limit); nothing is added then.
    Status Add(std::string name, std::string bytes);
    bool empty() const { return entries_.empty(); }

    // Writes the archive to a temporary file beside `file` and renames it over `file`, so a
    // failure leaves whatever was there before.
    Status WriteFile(const std::filesystem::path& file) const;

private:
    std::map<std::string, std::string> entries_;
};

}  // namespace engine
