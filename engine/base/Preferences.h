#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Result.h"

namespace engine {

// A key-value store of integers, floats and texts that outlives the process, kept as the JSON
// file "preferences.json" in the persistent data folder. Every change is written to the disk at
// once (atomically); Save retries a write that failed. A damaged file loads as empty, is logged
// as an error and kept beside as "preferences.json.damaged". A key holds one kind of value:
// reading it as another kind gives the default. Keys are UTF-8 texts; values may be any bytes.
// Safe to call from any thread.
//
// The store follows the persistent data folder: after SetPersistentDataPath the next call reads
// the file of the new folder.
class Preferences {
public:
    static std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0);
    static void SetInt(const std::string& key, std::int32_t value);
    static float GetFloat(const std::string& key, float fallback = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& fallback = {});
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes unsaved changes (left by an earlier failed write); Ok when nothing is pending.
    static Status Save();

    // Forgets what was read, so the next call reads the file again.
    static void Reload();

    static constexpr const char* kFileName = "preferences.json";
};

}  // namespace engine
