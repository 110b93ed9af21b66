#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace VerumoFW {

// Joins names from outside (cache keys, file names a server sends) onto the data folder,
// refusing every name that would land outside it.
class DataFolder {
public:
    // folder + "/" + name, or nothing when the name is empty, absolute, holds a NUL byte or a
    // ".." component, or ends in a separator.
    static std::optional<std::string> Join(std::string_view folder, std::string_view name);

    // True for one file name and nothing more: 1 to 255 bytes, no separator, no control byte,
    // not "." or "..". Names from a server that must stay in the folder itself are held to this.
    static bool IsPlainName(std::string_view name);

    // True when no component of `path` is "..": such a path cannot climb out of the folder it
    // was built from.
    static bool HasNoParentStep(std::string_view path);
};

}  // namespace VerumoFW
