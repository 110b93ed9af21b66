#include "game/level/Map.h"

#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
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

// One read-ahead of the level file: its file read and its lines parsed on a worker. Whoever comes
// first does the work: the worker once it runs, else LoadMap itself, so that a load never waits
// for a thread the system has not got round to running yet (a busy machine).
class ReadAhead {
public:
    ReadAhead() = default;
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;
    ~ReadAhead() { Join(); }

    // Game thread only, as Start and Take.
    bool active() const { return active_; }

    void Start(std::filesystem::path file) {
        Join();  // the worker of an earlier read-ahead whose work was taken from it
        file_ = std::move(file);
        claimed_ = false;
        finished_ = false;
        levels_.reset();
        try {
            worker_ = std::thread([this] { Work(); });
            active_ = true;
        } catch (const std::system_error&) {
            // No thread to spare: LoadMap reads the file itself.
        }
    }

    // The levels of `file` when the worker read that file, waiting for it while it is at them;
    // nothing when it had not begun (the caller reads the file), could not read it or read another
    // file. Taken once.
    std::optional<Levels> Take(const std::optional<std::filesystem::path>& file) {
        if (!active_) {
            return std::nullopt;
        }
        active_ = false;
        std::unique_lock lock(mutex_);
        if (!claimed_) {
            claimed_ = true;
            return std::nullopt;
        }
        done_.wait(lock, [this] { return finished_; });
        if (!file || *file != file_) {
            return std::nullopt;
        }
        return std::move(levels_);
    }

    // Until the worker has read and parsed the file; at once when no read-ahead is under way.
    // While one is, only the worker can claim the work, so it will finish.
    void Wait() {
        if (!active_) {
            return;
        }
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return finished_; });
    }

private:
    void Work() {
        {
            std::lock_guard lock(mutex_);
            if (claimed_) {
                return;
            }
            claimed_ = true;
        }
        std::optional<Levels> levels;
        // A file that cannot be read is left to LoadMap, which reads it again and logs why.
        if (std::optional<std::string> text = engine::Resources::ReadText(file_)) {
            levels = Map::ParseLevels(*text);
        }
        {
            std::lock_guard lock(mutex_);
            levels_ = std::move(levels);
            finished_ = true;
        }
        done_.notify_all();
    }

    void Join() {
        if (worker_.joinable()) {
            worker_.join();
        }
    }

    bool active_ = false;
    // Set by Start before the worker begins; read by both sides after.
    std::filesystem::path file_;
    std::mutex mutex_;
    std::condition_variable done_;
    bool claimed_ = false;
    bool finished_ = false;
    std::optional<Levels> levels_;
    std::thread worker_;
};

ReadAhead& Pending() {
    static ReadAhead pending;
    return pending;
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
    std::optional<Levels> prefetched = Pending().Take(file);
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
    ReadAhead& pending = Pending();
    if (pending.active()) {
        return;
    }
    if (std::optional<std::filesystem::path> file = engine::Resources::FilePath(fileMapPath, ".txt")) {
        pending.Start(std::move(*file));
    }  // else LoadMap names the unusable path
}

void Map::WaitForPrefetch() {
    Pending().Wait();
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
