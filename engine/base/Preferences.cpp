/*
 * Keeps typed key-value entries in memory and mirrors them to a JSON file in the persistent data
 * folder. Public calls other than Reload pass through WithStore, which takes the one lock, loads
 * the current folder's file if it is not yet loaded, and then runs the operation. Changes rewrite
 * the whole file at once, and a failed write leaves a dirty mark that Save acts on. Log messages
 * gathered under the lock go out after it is released.
 */
#include "engine/base/Preferences.h"

#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

#include "engine/base/Application.h"
#include "engine/base/Base64.h"
#include "engine/base/Files.h"
#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/base/Utf8.h"

namespace engine {
namespace {

using nlohmann::json;
using Value = std::variant<std::int32_t, float, std::string>;

constexpr int kFormatVersion = 1;

struct State {
    std::mutex mutex;
    // Holds the full file path; empty means that nothing has been read yet or that Reload asked
    // for a fresh read.
    std::optional<std::string> loadedFrom;  // file the entries belong to
    std::map<std::string, Value> entries;
    // True while the entries hold changes that the last write failed to put on disk.
    bool dirty = false;
};

State& state() {
    static State* s = new State();
    return *s;
}

// Messages are logged only after the store's lock is released: a log hook may itself read
// preferences, and must not find the lock taken.
struct LogLater {
    std::vector<std::pair<LogType, std::string>> messages;
    void Add(LogType type, std::string text) { messages.emplace_back(type, std::move(text)); }
    ~LogLater() {
        for (auto& [type, text] : messages)
            Log::Write(type, text);
    }
};

// JSON has no literal for NaN or the infinities, and the library would write them as null, so they
// travel as texts. Finite values widen to double exactly and narrow back to the same float.
json FloatToJson(float f) {
    if (std::isnan(f))
        return "NaN";
    if (std::isinf(f))
        return f > 0 ? "Infinity" : "-Infinity";
    return static_cast<double>(f);
}

std::optional<float> FloatFromJson(const json& v) {
    if (v.is_number())
        return static_cast<float>(v.get<double>());
    if (v == "NaN")
        return std::nanf("");
    if (v == "Infinity")
        return INFINITY;
    if (v == "-Infinity")
        return -INFINITY;
    return std::nullopt;
}

// Each value is wrapped in an object naming its kind, so an int 3 under "k" becomes {"k": {"int":
// 3}} and cannot come back as a float.
json ToJson(const std::map<std::string, Value>& entries) {
    json out = json::object();
    for (const auto& [key, value] : entries) {
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            out[key] = {{"int", *i}};
        } else if (const auto* f = std::get_if<float>(&value)) {
            out[key] = {{"float", FloatToJson(*f)}};
        } else {
            const auto& s = std::get<std::string>(value);
            // JSON texts must be UTF-8; other bytes are kept exactly through Base64.
            out[key] = Utf8::IsValid(s) ? json{{"string", s}} : json{{"bytes", Base64::Encode(s)}};
        }
    }
    return json{{"version", kFormatVersion}, {"entries", out}};
}

// All or nothing: one malformed entry fails the whole document, so the caller never receives a
// partly filled map.
Result<std::map<std::string, Value>> FromJson(const json& doc) {
    using R = Result<std::map<std::string, Value>>;
    if (!doc.is_object() || !doc.contains("entries") || !doc["entries"].is_object()) {
        return R::Failure("no entries object");
    }
    std::map<std::string, Value> entries;
    for (const auto& [key, item] : doc["entries"].items()) {
        // Exactly one member is required, which also makes the begin() below valid to read.
        if (!item.is_object() || item.size() != 1) {
            return R::Failure("entry '" + key + "' is not a typed value");
        }
        auto first = item.begin();
        const std::string& kind = first.key();
        const json& v = first.value();
        // The type check refuses 3.0 and "3", which FindInt alone would convert; FindInt then
        // refuses integers beyond 32 bits, such as 3000000000.
        if (kind == "int" && v.is_number_integer() && Json::FindInt(item, "int")) {
            entries[key] = *Json::FindInt(item, "int");
        } else if (kind == "float" && FloatFromJson(v)) {
            entries[key] = *FloatFromJson(v);
        } else if (kind == "string" && v.is_string()) {
            entries[key] = v.get<std::string>();
        } else if (kind == "bytes" && v.is_string() && Base64::Decode(v.get<std::string>())) {
            entries[key] = Base64::Decode(v.get<std::string>()).value();
        } else {
            return R::Failure("entry '" + key + "' has a bad value");
        }
    }
    return entries;
}

std::string FilePath(const std::string& folder) {
    return folder + "/" + Preferences::kFileName;
}

// Makes sure the entries are those of the current folder's file. Called with the lock held.
void EnsureLoaded(State& s, const std::string& folder, LogLater& log) {
    std::string path = FilePath(folder);
    if (s.loadedFrom == path) {
        return;
    }
    // Recorded before reading, so a missing or damaged file is examined once and not again on
    // every call.
    s.loadedFrom = path;
    s.entries.clear();
    s.dirty = false;
    if (!Files::Exists(path)) {
        return;
    }
    auto text = Files::ReadAll(path);
    if (!text) {
        log.Add(LogType::Error, "Preferences: " + text.error());
        return;
    }
    auto doc = Json::Parse(text.value());
    // Parse errors and a wrong document shape are merged into one result, so both take the
    // damaged-file path below.
    auto entries = doc ? FromJson(doc.value()) : Result<std::map<std::string, Value>>::Failure(doc.error());
    if (!entries) {
        // Keep the damaged file for inspection; the next write replaces the original.
        std::string aside = path + ".damaged";
        Status kept = Files::WriteAtomic(aside, text.value());
        log.Add(LogType::Error, "Preferences: '" + path + "' is damaged (" + entries.error() +
                                    "); starting empty" +
                                    (kept ? ", the old file is kept as '" + aside + "'" : ""));
        return;
    }
    s.entries = std::move(entries.value());
}

// Called with the lock held.
Status Write(State& s, LogLater& log) {
    // Needs loadedFrom to be set, which EnsureLoaded guarantees before any operation runs.
    Status written = Files::WriteAtomic(*s.loadedFrom, Json::Dump(ToJson(s.entries), 2));
    s.dirty = !written.ok();
    if (!written) {
        log.Add(LogType::Error, "Preferences: " + written.error());
    }
    return written;
}

template <class F>
auto WithStore(F f) {
    std::string folder = Application::persistentDataPath();  // before the lock: it may log
    // Declared before the lock guard, so it is destroyed after it: the mutex is already free when
    // the messages are written. Swapping the two would run log hooks under the lock.
    LogLater log;
    State& s = state();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s, folder, log);
    return f(s, log);
}

template <class T>
T Get(const std::string& key, T fallback) {
    return WithStore([&](State& s, LogLater&) {
        auto it = s.entries.find(key);
        if (it == s.entries.end())
            return fallback;
        // Gives null when the key holds another kind, so a key set as the int 3 and read as a
        // float yields the fallback, not 3.0.
        const T* v = std::get_if<T>(&it->second);
        return v ? *v : fallback;
    });
}

void Set(const std::string& key, Value value) {
    WithStore([&](State& s, LogLater& log) {
        // The new value stays in memory even if the write fails, and later reads see it.
        s.entries[key] = std::move(value);
        Write(s, log);
    });
}

}  // namespace

std::int32_t Preferences::GetInt(const std::string& key, std::int32_t fallback) {
    return Get(key, fallback);
}
void Preferences::SetInt(const std::string& key, std::int32_t value) {
    Set(key, value);
}
float Preferences::GetFloat(const std::string& key, float fallback) {
    return Get(key, fallback);
}
void Preferences::SetFloat(const std::string& key, float value) {
    Set(key, value);
}
std::string Preferences::GetString(const std::string& key, const std::string& fallback) {
    return Get(key, fallback);
}
void Preferences::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

bool Preferences::HasKey(const std::string& key) {
    return WithStore([&](State& s, LogLater&) { return s.entries.count(key) > 0; });
}

void Preferences::DeleteKey(const std::string& key) {
    WithStore([&](State& s, LogLater& log) {
        // Deleting an absent key leaves the file untouched.
        if (s.entries.erase(key) > 0)
            Write(s, log);
    });
}

void Preferences::DeleteAll() {
    WithStore([&](State& s, LogLater& log) {
        s.entries.clear();
        Write(s, log);
    });
}

Status Preferences::Save() {
    return WithStore([&](State& s, LogLater& log) { return s.dirty ? Write(s, log) : Status::Ok(); });
}

// Takes the lock directly, since WithStore would first load the file only for it to be forgotten.
// Changes still waiting for Save are discarded.
void Preferences::Reload() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.loadedFrom.reset();
    s.entries.clear();
    s.dirty = false;
}

}  // namespace engine
