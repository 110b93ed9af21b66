#pragma once

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace nettest {

// How a command run by SpawnCommand ended.
enum class CommandResult { Ok, NotStarted, Failed };

// Runs the program args[0] (found on PATH) with the rest as its arguments and waits for it.
inline CommandResult SpawnCommand(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return CommandResult::NotStarted;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? CommandResult::Ok : CommandResult::Failed;
}

}  // namespace nettest
