#include "game/level/Map.h"

#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/Resources.h"

namespace {

// Calls `line` for every line of `text`, the way a line reader sees them.
template <class F>
void ForEachLine(std::string_view text, F&& line) {
    const char* const data = text.data();
    const char* const stop = data + text.size();
    const char* begin = data;
    while (begin < stop) {
        // Line feeds end nearly every line; a carriage return before one is looked for in the
        // line alone.
        const auto* feed = static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(stop - begin)));
        const char* end = feed != nullptr ? feed : stop;
        const auto* ret = static_cast<const char*>(std::memchr(begin, '\r', static_cast<std::size_t>(end - begin)));
        if (ret != nullptr) {
            end = ret;
        }
        line(std::string_view(begin, static_cast<std::size_t>(end - begin)));
        if (end == stop) {
            return;
        }
        begin = end + 1;
        if (*end == '\r' && begin < stop && *begin == '\n') {
            ++begin;
        }
    }
}

std::string FileName() {
    return "level file \"" + Map::fileMapPath + "\"";
}

}  // namespace

engine::Result<std::vector<ObjectMap>> Map::ParseLevels(std::string_view text) {
    std::vector<ObjectMap> levels;
    // A line of a 9 x 9 level takes at least 162 characters; smaller levels take fewer.
    levels.reserve(text.size() / 100 + 1);
    ForEachLine(text, [&levels](std::string_view line) {
        engine::Result<ObjectMap> level = ObjectMap::Parse(line);
        if (level) {
            levels.push_back(std::move(level).value());
        } else {
            levels.push_back(
                ObjectMap::Dropped("line " + std::to_string(levels.size() + 1) + ": " + level.error()));
        }
    });
    if (levels.empty()) {
        return engine::Result<std::vector<ObjectMap>>::Failure("the file is empty");
    }
    return levels;
}

engine::Status Map::LoadMapFromText(std::string_view text) {
    engine::Result<std::vector<ObjectMap>> levels = ParseLevels(text);
    if (!levels) {
        std::string error = FileName() + ": " + levels.error() + "; there is no level to play";
        engine::Log::Error(error);
        return engine::Status::Failure(std::move(error));
    }
    std::size_t playable = 0;
    for (const ObjectMap& level : levels.value()) {
        if (level.playable()) {
            ++playable;
        } else {
            engine::Log::Error(FileName() + " " + level.fault + "; that level is left out");
        }
    }
    if (playable == 0) {
        std::string error = FileName() + ": no line is a playable level";
        engine::Log::Error(error);
        return engine::Status::Failure(std::move(error));
    }
    listObjectMap = std::move(levels).value();
    return engine::Status::Ok();
}

engine::Status Map::LoadMap() {
    const std::optional<std::filesystem::path> file = engine::Resources::FilePath(fileMapPath, ".txt");
    std::error_code error;
    if (!file || !std::filesystem::is_regular_file(*file, error)) {
        std::string message = FileName() + " is missing" +
                              (file ? " (" + file->string() + ")" : std::string()) +
                              "; there is no level to play";
        engine::Log::Error(message);
        return engine::Status::Failure(std::move(message));
    }
    std::optional<std::string> text = engine::Resources::LoadText(fileMapPath);
    if (!text) {
        // The resources have logged why the file could not be read.
        return engine::Status::Failure(FileName() + " could not be read");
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
