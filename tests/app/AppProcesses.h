#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

// The game executable and the server stand-in run as processes of their own, as a user runs
// them.

// One run of the game: its exit status and everything it wrote to stdout and stderr.
struct AppRun {
    int status = -1;
    std::string output;
};

// Runs the game with `arguments` (a shell command line) and waits for it to end.
AppRun RunApp(const std::string& arguments);

// The loopback server stand-in on a free port, its stdout and stderr kept whole in a file beside
// its root; stopped when it goes out of scope.
class StandinServer {
public:
    explicit StandinServer(const std::filesystem::path& root);
    ~StandinServer();
    StandinServer(const StandinServer&) = delete;
    StandinServer& operator=(const StandinServer&) = delete;

    int port() const { return port_; }
    // POST /_standin/<what> with the form body; false unless the answer is 200.
    bool Control(const std::string& what, const std::string& form) const;
    // Every request for `target` gets the signed reply `json` from now on.
    bool Reply(const std::string& target, const std::string& json) const;
    // Everything the stand-in wrote so far.
    std::string Output() const;

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::filesystem::path output_;
};
