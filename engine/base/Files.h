#pragma once

#include <string>
#include <string_view>

#include "engine/base/Result.h"

namespace engine {

// Whole-file operations on local files. Texts here are byte strings; nothing is re-encoded.
class Files {
public:
    // The whole content, or an error when the file is missing or cannot be read. Anything but a
    // regular file (or a link to one) is refused without being opened.
    static Result<std::string> ReadAll(const std::string& path);

    // How far WriteAtomic waits for the disk. Durable: the bytes and then the new name are
    // flushed, so that after a power cut the file is the old or the whole new one. Replaced: no
    // flush, which can take many milliseconds on a busy disk; readers still see the old or the
    // whole new file, but a power cut soon after may leave the new one empty or lost. For files
    // that are made again at will, such as screenshots, never for records.
    enum class Durability { Durable, Replaced };

    // Replaces the file with `data` so that a reader only ever sees the old or the new content:
    // the bytes go to a temporary file in the same folder, are flushed to the disk (Durable), and
    // the temporary then takes the file's name. On any failure the old file is left as it was and
    // the temporary is removed. A new file gets owner-only access; a replaced file keeps its mode.
    static Status WriteAtomic(const std::string& path, std::string_view data,
                              Durability durability = Durability::Durable);
    // Removes the temporaries that WriteAtomic calls for `path` left behind when the process died
    // mid-way; returns how many. Only for a file that has one writer, which is not writing now.
    static int RemoveStaleTemporaries(const std::string& path);

    // True for an existing regular file (not a folder).
    static bool Exists(const std::string& path);

    // Removes the file. A file that is already missing is not an error.
    static Status Delete(const std::string& path);

    // Creates the folder and its parents when missing.
    static Status CreateDirectories(const std::string& path);
};

}  // namespace engine
