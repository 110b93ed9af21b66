#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Result.h"

namespace engine {

// A zip archive opened for reading. Opening checks the whole directory first: an archive with a
// damaged directory, an unsafe or duplicate entry name, or an entry larger than kMaxEntryBytes
// unpacked is refused as a whole, so a caller never holds half of a bad archive. Reading an entry
// checks its checksum. Folder entries ("a/") are skipped. Game thread only (one reader at a time).
class ZipArchive {
public:
    static constexpr std::uint64_t kMaxEntryBytes = std::uint64_t{64} << 20;

    static Result<std::unique_ptr<ZipArchive>> OpenFile(const std::filesystem::path& file);
    // `label` names the archive in error texts.
    static Result<std::unique_ptr<ZipArchive>> OpenBytes(std::string bytes, std::string label);

    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;
    ~ZipArchive();

    const std::string& label() const { return label_; }
    // File entries in archive order.
    const std::vector<std::string>& entryNames() const { return names_; }
    bool Contains(std::string_view name) const { return index_.find(name) != index_.end(); }
    // Unpacked size of an entry; 0 for an unknown name.
    std::uint64_t EntrySize(std::string_view name) const;
    // The unpacked bytes of an entry; an error for an unknown name or damaged data.
    Result<std::string> Read(std::string_view name);

    // A relative path of non-empty components, none "." or "..", without backslashes, colons,
    // control characters or a leading slash, in valid UTF-8.
    static bool IsSafeEntryName(std::string_view name);

private:
    struct Handle;
    ZipArchive(std::unique_ptr<Handle> handle, std::string label);
    static Result<std::unique_ptr<ZipArchive>> Adopt(std::unique_ptr<Handle> handle, std::string label);

    std::unique_ptr<Handle> handle_;
    std::string label_;
    std::vector<std::string> names_;
    std::map<std::string, std::uint64_t, std::less<>> index_;  // name -> entry index
    std::map<std::string, std::uint64_t, std::less<>> sizes_;  // name -> unpacked size
};

}  // namespace engine
