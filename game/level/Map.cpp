#include "game/level/Map.h"

#include <cstring>
#include <filesystem>
#include <future>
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

using Levels = engine::Result<std::vector<ObjectMap>>;

// The levels a worker read and parsed ahead of LoadMap, and the file they came from; empty
// when the worker could not read the file.
struct Prefetched {
    std::filesystem::path file;
    std::future<std::optional<Levels>> levels;
};

Prefetched& Pending() {
    static Prefetched pending;
    return pending;
}

// The prefetched levels of `file`, waiting for the worker when it is still at them; nothing when
// none were made or they are of another file. Taken once: the next LoadMap reads the file again.
std::optional<Levels> TakePrefetched(const std::optional<std::filesystem::path>& file) {
    Prefetched& pending = Pending();
    if (!pending.levels.valid()) {
        return std::nullopt;
    }
    std::optional<Levels> levels = pending.levels.get();
    if (!file || pending.file != *file) {
        return std::nullopt;
    }
    return levels;
}

// Replaces the levels with `levels`, logging each line left out; one error and no change when
// there is not one playable level.
engine::Status Install(Levels levels) {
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
    Map::listObjectMap = std::move(levels).value();
    return engine::Status::Ok();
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
    return Install(ParseLevels(text));
}

engine::Status Map::LoadMap() {
    const std::optional<std::filesystem::path> file = engine::Resources::FilePath(fileMapPath, ".txt");
    std::optional<Levels> prefetched = TakePrefetched(file);
    std::error_code error;
    if (!file || !std::filesystem::is_regular_file(*file, error)) {
        std::string message = FileName() + " is missing" +
                              (file ? " (" + file->string() + ")" : std::string()) +
                              "; there is no level to play";
        engine::Log::Error(message);
        return engine::Status::Failure(std::move(message));
    }
    if (prefetched) {
        return Install(std::move(*prefetched));
    }
    std::optional<std::string> text = engine::Resources::LoadText(fileMapPath);
    if (!text) {
        // The resources have logged why the file could not be read.
        return engine::Status::Failure(FileName() + " could not be read");
    }
    return LoadMapFromText(*text);
}

void Map::Prefetch() {
    Prefetched& pending = Pending();
    if (pending.levels.valid()) {
        return;
    }
    std::optional<std::filesystem::path> file = engine::Resources::FilePath(fileMapPath, ".txt");
    if (!file) {
        return;  // LoadMap names the unusable path
    }
    try {
        pending.levels = std::async(std::launch::async, [file = *file]() -> std::optional<Levels> {
            std::optional<std::string> text = engine::Resources::ReadText(file);
            if (!text) {
                return std::nullopt;  // LoadMap reads it again and logs why it cannot
            }
            return ParseLevels(*text);
        });
        pending.file = *file;
    } catch (const std::system_error&) {
        // No thread to spare: LoadMap reads the file itself.
    }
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
