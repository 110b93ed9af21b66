#include "net/protocol/DataFolder.h"

namespace VerumoFW {

bool DataFolder::HasNoParentStep(std::string_view path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        if (path.substr(start, end - start) == "..") {
            return false;
        }
        start = end + 1;
    }
    return true;
}

bool DataFolder::IsPlainName(std::string_view name) {
    if (name.empty() || name.size() > 255 || name == "." || name == "..") {
        return false;
    }
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> DataFolder::Join(std::string_view folder, std::string_view name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.back() == '/' ||
        name.back() == '\\' || name.find('\0') != std::string_view::npos || !HasNoParentStep(name)) {
        return std::nullopt;
    }
    std::string path(folder);
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

}  // namespace VerumoFW
