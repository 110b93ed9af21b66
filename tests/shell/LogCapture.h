/*
 * Adds a log hook on construction and removes it on destruction, so a test can check the messages
 * logged in between, or since the last Clear().
 */
#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

// Collects the log messages written on this thread while it lives.
class LogCapture {
public:
    struct Entry {
        std::string text;
        engine::LogType type;
    };

    LogCapture() {
        engine::Log::SetGameThread();
        id_ = engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogType type) {
            entries_.push_back({text, type});
        });
    }
    ~LogCapture() { engine::Log::RemoveHook(id_); }
    // The hook captures this and is released through id_, so a copy would receive no messages and
    // would remove the original's hook when destroyed.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Entry>& entries() const { return entries_; }
    int Count(engine::LogType type) const {
        int n = 0;
        for (const Entry& e : entries_) {
            n += e.type == type ? 1 : 0;
        }
        return n;
    }
    void Clear() { entries_.clear(); }

private:
    int id_ = 0;
    std::vector<Entry> entries_;
};
