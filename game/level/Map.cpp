#include "game/level/Map.h"

#include <optional>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Resources.h"

namespace {

// Calls `line` for every line of `text`, the way a line reader sees them.
template <class F>
void ForEachLine(std::string_view text, F&& line) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) {
            line(text.substr(begin));
            return;
        }
        line(text.substr(begin, end - begin));
        begin = end + 1;
        if (text[end] == '\r' && begin < text.size() && text[begin] == '\n') {
            ++begin;
        }
    }
}

}  // namespace

engine::Result<std::vector<ObjectMap>> Map::ParseLevels(std::string_view text) {
    std::vector<ObjectMap> levels;
    std::string error;
    ForEachLine(text, [&](std::string_view line) {
        if (!error.empty()) {
            return;
        }
        engine::Result<ObjectMap> level = ObjectMap::Parse(line);
        if (!level) {
            error = "line " + std::to_string(levels.size() + 1) + ", " + level.error();
            return;
        }
        levels.push_back(std::move(level).value());
    });
    if (!error.empty()) {
        return engine::Result<std::vector<ObjectMap>>::Failure(std::move(error));
    }
    return levels;
}

engine::Status Map::LoadMapFromText(std::string_view text) {
    engine::Result<std::vector<ObjectMap>> levels = ParseLevels(text);
    if (!levels) {
        std::string error = "level file \"" + fileMapPath + "\": " + levels.error();
        engine::Log::Error(error);
        return engine::Status::Failure(std::move(error));
    }
    listObjectMap = std::move(levels).value();
    return engine::Status::Ok();
}

engine::Status Map::LoadMap() {
    std::optional<std::string> text = engine::Resources::LoadText(fileMapPath);
    if (!text) {
        // The resources have logged why the file could not be read.
        return engine::Status::Failure("level file \"" + fileMapPath + "\" could not be loaded");
    }
    return LoadMapFromText(*text);
}

const ObjectMap* Map::getObjectMap(int level) {
    if (listObjectMap.empty()) {
        LoadMap();
    }
    if (listObjectMap.empty()) {
        return nullptr;
    }
    if (level >= 0 && static_cast<std::size_t>(level) < listObjectMap.size()) {
        return &listObjectMap[static_cast<std::size_t>(level)];
    }
    return &listObjectMap.front();
}

int Map::GetMapCount() {
    return static_cast<int>(listObjectMap.size());
}
