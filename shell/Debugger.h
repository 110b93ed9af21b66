#pragma once

#include <string_view>

// Log forwarders for callers that hold some object (a component, the game-server client); the
// object is not used.
class Debugger {
public:
    static void Log(const void* source, std::string_view message);
    static void LogError(const void* source, std::string_view message);
};
