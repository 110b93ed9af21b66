#include "game/level/ObjectMap.h"

#include <charconv>
#include <string>
#include <system_error>

namespace {

std::string Quoted(std::string_view text) {
    constexpr std::size_t kShown = 20;
    std::string shown(text.substr(0, kShown));
    if (text.size() > kShown) {
        shown += "...";
    }
    return "\"" + shown + "\"";
}

// Why a piece is not a code.
std::string Why(std::string_view text, std::errc error) {
    if (text.empty()) {
        return "an empty code (two spaces in a row or a leading space)";
    }
    if (error == std::errc::result_out_of_range) {
        return Quoted(text) + " is out of range";
    }
    return Quoted(text) + " is not a decimal integer";
}

}  // namespace

engine::Result<ObjectMap> ObjectMap::Parse(std::string_view stringMap) {
    ObjectMap map;
    std::size_t begin = 0;
    int piece = 0;
    for (std::size_t space = stringMap.find(' '); space != std::string_view::npos;
         begin = space + 1, space = stringMap.find(' ', begin)) {
        ++piece;
        std::string_view text = stringMap.substr(begin, space - begin);
        int value = 0;
        // from_chars takes exactly an optional minus sign and digits, the format of a code.
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
            return engine::Result<ObjectMap>::Failure("code " + std::to_string(piece) + ": " +
                                                      Why(text, error));
        }
        map.listPath.push_back(value);
        map.listMap.push_back(value >= 1 ? value : 0);
    }
    return map;
}
