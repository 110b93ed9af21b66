#pragma once

#include <signal.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "net/protocol/Json.h"

namespace nettest {

// Runs the standin-server executable for one test: on a free loopback port, with its own
// temporary root folder, stopped and cleaned up on destruction. Control calls block.
class StandinProcess {
public:
    // `settingsPath`: the settings asset whose salt the server checks against; the SDK server
    // always runs with the fixture SDK settings.
    explicit StandinProcess(const std::string& settingsPath);
    // With `options` on the command line as they are ("--time-window", "0").
    StandinProcess(const std::string& settingsPath, const std::vector<std::string>& options);
    // On a root folder of the caller's, which stays when the server stops (a restart on the
    // same root finds the server's store).
    StandinProcess(const std::string& settingsPath, const std::string& root);
    ~StandinProcess();
    StandinProcess(const StandinProcess&) = delete;
    StandinProcess& operator=(const StandinProcess&) = delete;

    bool Running() const { return port_ > 0; }
    int Port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string Base() const;
    const std::string& Root() const { return root_; }

    // Stops the server and starts it again on the same root (on a new port).
    bool Restart();
    // Kills the server at once (SIGKILL), in the middle of whatever it was doing; Restart starts
    // it again.
    void Crash();
    // The server's process id, or -1.
    pid_t Pid() const { return pid_; }

    void Reset();
    // The stand-in's clock stands at `systime` (Unix seconds); 0: the real clock.
    void SetClock(std::int64_t systime);
    // POST /_standin/<what> with a form body ("systime=5"); throws unless the answer is 200.
    void Control(const std::string& what, const std::string& form);
    void Fault(const std::string& target, const std::string& kind, int count = 1, int ms = 0,
               std::size_t bytes = 0);
    // The next `count` requests for `target` (-1: all) get `status` with "Location: `location`".
    void Redirect(const std::string& target, int status, const std::string& location, int count = 1);
    void Reply(const std::string& target, const std::string& json, const std::string& signedFields = "");
    // Every recorded request, or only those for `target`.
    VerumoFW::Json Requests(const std::string& target = "");
    // A file under the server's files folder, served at "/" + name.
    void PutFile(const std::string& name, const std::string& bytes);

    // Where the servers' roots and the clients' data folders go: a memory file system when the
    // machine has one, else the temporary folder. The store and the client flush what they write,
    // and a busy disk can hold a flush past the fixture's 1 s time-out: the client then sends the
    // request again, and a repeated registration, save or server login is answered differently.
    static std::filesystem::path ScratchFolder();
    // A new folder in ScratchFolder(), or empty when none could be made; the caller removes it.
    static std::string NewScratchFolder(const std::string& prefix);

    // The fixture settings of the net tests (time-out 1 s, a test salt).
    static std::string FixtureSettings();
    // The fixture SDK settings (time-out 1 s, a test salt of its own).
    static std::string FixtureSdkSettings();

private:
    void Start(const std::string& settingsPath, const std::vector<std::string>& options = {});
    void Kill(int signal = SIGTERM);

    std::string settingsPath_;
    std::vector<std::string> options_;
    pid_t pid_ = -1;
    int port_ = -1;
    std::string root_;
    bool ownsRoot_ = true;
};

// Bytes 0..n-1 of a repeatable pseudo-random pattern, for file transfers.
std::string PatternBytes(std::size_t n, unsigned seed = 7);

}  // namespace nettest
