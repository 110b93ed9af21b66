#include "engine/base/Log.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct Message {
    std::string text;
    std::string stack;
    LogType type;
};

struct HookEntry {
    int id;
    std::shared_ptr<Log::Hook> hook;
};

// Messages from other threads wait here for the next frame. The bound keeps a process that never
// runs a frame loop (a tool, a stalled game thread) from growing without end.
constexpr std::size_t kMaxPending = 10000;

struct State {
    std::mutex mutex;  // guards hooks, nextId, pending, dropped
    std::vector<HookEntry> hooks;
    int nextId = 1;
    std::deque<Message> pending;
    std::size_t dropped = 0;
    std::mutex printMutex;  // keeps printed lines whole when threads write at once
    std::atomic<std::thread::id> gameThread{};
};

State& state() {
    static State* s = new State();  // never destroyed: threads may log during static destruction
    return *s;
}

thread_local bool tInsideHook = false;

void AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += c;
        }
    }
}

void Print(LogType type, std::string_view text, std::string_view stack) {
    std::string line = "[";
    line += Log::TypeName(type);
    line += "] ";
    AppendEscaped(line, text);
    if (!stack.empty()) {
        line += " | stack: ";
        AppendEscaped(line, stack);
    }
    line += '\n';
    State& s = state();
    std::lock_guard lock(s.printMutex);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

std::vector<std::shared_ptr<Log::Hook>> SnapshotHooks() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<std::shared_ptr<Log::Hook>> out;
    out.reserve(s.hooks.size());
    for (const auto& entry : s.hooks) {
        out.push_back(entry.hook);
    }
    return out;
}

// Runs every hook for one message on the game thread. The lock is not held, so hooks may log,
// add or remove hooks without deadlock; tInsideHook stops their own messages from recursing.
void RunHooks(const Message& m) {
    auto hooks = SnapshotHooks();
    tInsideHook = true;
    for (const auto& hook : hooks) {
        try {
            (*hook)(m.text, m.stack, m.type);
        } catch (const std::exception& e) {
            Print(LogType::Exception, std::string("log hook threw: ") + e.what(), {});
        } catch (...) {
            Print(LogType::Exception, "log hook threw an unknown exception", {});
        }
    }
    tInsideHook = false;
}

bool OnGameThread() {
    std::thread::id game = state().gameThread.load();
    if (game == std::thread::id{}) {
        return ::gettid() == ::getpid();  // not chosen yet: the process's main thread
    }
    return game == std::this_thread::get_id();
}

}  // namespace

const char* Log::TypeName(LogType type) {
    switch (type) {
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Warning:
            return "Warning";
        case LogType::Log:
            return "Log";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}

void Log::Info(std::string_view text) {
    Write(LogType::Log, text);
}
void Log::Warning(std::string_view text) {
    Write(LogType::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogType::Error, text);
}
void Log::Assert(std::string_view text) {
    Write(LogType::Assert, text);
}
void Log::Exception(std::string_view text, std::string_view stack) {
    Write(LogType::Exception, text, stack);
}

void Log::Write(LogType type, std::string_view text, std::string_view stack) {
    Print(type, text, stack);
    if (tInsideHook) {
        return;
    }
    Message m{std::string(text), std::string(stack), type};
    if (OnGameThread()) {
        // Earlier messages from other threads go first, so hooks see them in a sensible order.
        DeliverPending();
        RunHooks(m);
        return;
    }
    State& s = state();
    std::lock_guard lock(s.mutex);
    if (s.hooks.empty()) {
        return;  // nobody to tell; hooks added later start with later messages
    }
    if (s.pending.size() >= kMaxPending) {
        s.pending.pop_front();
        ++s.dropped;
    }
    s.pending.push_back(std::move(m));
}

int Log::AddHook(Hook hook) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.hooks.push_back({id, std::make_shared<Hook>(std::move(hook))});
    return id;
}

void Log::RemoveHook(int id) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.hooks, [id](const HookEntry& e) { return e.id == id; });
}

void Log::DeliverPending() {
    State& s = state();
    std::thread::id none{};
    s.gameThread.compare_exchange_strong(none, std::this_thread::get_id());
    if (!OnGameThread() || tInsideHook) {
        return;
    }
    std::deque<Message> batch;
    std::size_t dropped = 0;
    {
        std::lock_guard lock(s.mutex);
        batch.swap(s.pending);
        dropped = s.dropped;
        s.dropped = 0;
    }
    if (dropped > 0) {
        Message note{
            std::to_string(dropped) + " log messages were dropped before delivery", {}, LogType::Warning};
        Print(note.type, note.text, {});
        RunHooks(note);
    }
    for (const auto& m : batch) {
        RunHooks(m);
    }
}

void Log::SetGameThread(std::thread::id id) {
    state().gameThread.store(id);
}

}  // namespace engine
