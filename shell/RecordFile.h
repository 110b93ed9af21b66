#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/BinaryFormatter.h"
#include "engine/base/Log.h"

// Whole-object files: one record (or list, or value) per file in the engine's binary form.
// Saving replaces the file atomically, so an interrupted save (crash, full disk) leaves the old
// file whole, and removes what earlier interrupted saves left behind; loading refuses damaged,
// truncated and foreign files and never opens anything but a regular file. Whatever is in the
// file's place and cannot be read (a folder, a FIFO, a link loop, a read error) is moved to
// path + ".damaged" before a save, and a save that cannot move it aside does not replace it.
// Failures are logged and never thrown.
class RecordFile {
public:
    // Logs the file's full path on success and an error on failure.
    template <class T>
    static bool Save(const std::string& path, const T& obj) {
        std::string bytes;
        try {
            bytes = engine::BinaryFormatter::Serialize(obj);
        } catch (const std::exception& e) {
            engine::Log::Error("Cannot save " + path + ": " + e.what());
            return false;
        }
        return Write(path, bytes);
    }

    // Nothing (and no log) when no file exists at the path; nothing with a logged error when it
    // cannot be read or does not hold exactly one T. The file is never changed; one that cannot
    // be decoded is also copied to path + ".damaged", since the next save replaces it.
    template <class T>
    static std::optional<T> Load(const std::string& path) {
        std::optional<std::string> bytes = Read(path);
        if (!bytes) {
            return std::nullopt;
        }
        std::string why;
        std::optional<T> value = engine::BinaryFormatter::Deserialize<T>(*bytes, &why);
        if (!value) {
            engine::Log::Error("Cannot load " + path + ": " + why);
            KeepAside(path, *bytes);
        }
        return value;
    }

private:
    static bool Write(const std::string& path, std::string_view bytes);
    static std::optional<std::string> Read(const std::string& path);
    static void KeepAside(const std::string& path, std::string_view bytes);
    // False (logged) when something unreadable is at the path and cannot be moved aside.
    static bool SetAsideUnreadable(const std::string& path);
};
