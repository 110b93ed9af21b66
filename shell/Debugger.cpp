#include "shell/Debugger.h"

#include "engine/base/Log.h"

void Debugger::Log(const void*, std::string_view message) {
    engine::Log::Info(message);
}

void Debugger::LogError(const void*, std::string_view message) {
    engine::Log::Error(message);
}
