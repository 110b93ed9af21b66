#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

enum class LogType { Error, Assert, Warning, Log, Exception };

// The engine log. Every message is printed to standard output at once, one line per message
// (line breaks inside a text are shown as "\n"), from whichever thread wrote it.
//
// Hooks see every message on the game thread only, as (text, stack, kind):
// - a message written on the game thread reaches the hooks at once;
// - a message written on any other thread is queued under a lock and reaches the hooks from
//   DeliverPending(), which the frame loop calls once per frame on the game thread.
// The game thread is the one set with SetGameThread(), else the first thread that calls
// DeliverPending(), else the process's main thread.
//
// A message written from inside a hook (directly or through a hook that throws) is printed but
// not handed to the hooks again, so a hook can never recurse into itself. Hooks may add or
// remove hooks while running; the change applies from the next message.
struct Log {
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Assert(std::string_view text);
    static void Exception(std::string_view text, std::string_view stack = {});
    static void Write(LogType type, std::string_view text, std::string_view stack = {});

    using Hook = std::function<void(const std::string& text, const std::string& stack, LogType)>;
    // Returns an id for RemoveHook; ids are never reused.
    static int AddHook(Hook hook);
    static void RemoveHook(int id);

    // Called once per frame by the frame loop on the game thread: hooks run here, on the game
    // thread, for messages written on any thread.
    static void DeliverPending();

    // Makes `id` the game thread (the calling thread by default); an empty id goes back to the
    // rule above.
    static void SetGameThread(std::thread::id id = std::this_thread::get_id());

    // The name printed for a kind: "Error", "Assert", "Warning", "Log", "Exception".
    static const char* TypeName(LogType type);
};

}  // namespace engine
