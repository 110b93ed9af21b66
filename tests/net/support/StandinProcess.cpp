#include "tests/net/support/StandinProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

extern char** environ;

namespace nettest {
namespace {

// Targets and locations can hold '&', '=' and '?', which would break up the form pairs: "/a?b=1"
// becomes "%2Fa%3Fb%3D1".
std::string FormEncode(const std::string& text) {
    return httplib::detail::encode_query_param(text);
}

}  // namespace

std::string StandinProcess::FixtureSettings() {
    return std::string(NET_TEST_FIXTURES) + "/Settings/QovFWSettings.json";
}

std::string StandinProcess::FixtureSdkSettings() {
    return std::string(NET_TEST_FIXTURES) + "/Settings/VerumoSettings.json";
}

// The vector type is spelled out because a bare {} would fit the overload taking a root string
// just as well.
StandinProcess::StandinProcess(const std::string& settingsPath) : StandinProcess(settingsPath, std::vector<std::string>{}) {}

std::filesystem::path StandinProcess::ScratchFolder() {
    // Chosen once per process, so later calls agree on the folder. The error_code form makes a
    // missing /dev/shm select the temporary folder and not throw.
    static const std::filesystem::path folder = [] {
        const std::filesystem::path memory = "/dev/shm";
        std::error_code ec;
        return std::filesystem::is_directory(memory, ec) && ::access(memory.c_str(), W_OK) == 0
                   ? memory
                   : std::filesystem::temp_directory_path();
    }();
    return folder;
}

std::string StandinProcess::NewScratchFolder(const std::string& prefix) {
    std::string pattern = (ScratchFolder() / (prefix + "-XXXXXX")).string();
    // mkdtemp replaces the X's in place, so `pattern` then holds the real folder name.
    return mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

StandinProcess::StandinProcess(const std::string& settingsPath, const std::vector<std::string>& options) {
    root_ = NewScratchFolder("standin");
    // Without a root nothing is started; port_ stays -1 and Running() is false.
    if (root_.empty()) {
        return;
    }
    Start(settingsPath, options);
}

StandinProcess::StandinProcess(const std::string& settingsPath, const std::string& root)
    : root_(root), ownsRoot_(false) {
    Start(settingsPath);
}

bool StandinProcess::Restart() {
    Kill();
    Start(settingsPath_, options_);
    return Running();
}

void StandinProcess::Crash() {
    Kill(SIGKILL);
}

// The pid check matters: kill() with -1 would signal all processes the user may signal. Waiting
// for the child reaps it and ensures the old server has ended before Restart opens the same root.
// Clearing pid_ makes a second call, such as the destructor's after Crash, do nothing.
void StandinProcess::Kill(int signal) {
    if (pid_ > 0) {
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    port_ = -1;
}

void StandinProcess::Start(const std::string& settingsPath, const std::vector<std::string>& options) {
    settingsPath_ = settingsPath;
    options_ = options;
    int out[2];
    if (pipe(out) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string exe = STANDIN_SERVER_PATH;
    std::vector<std::string> args = {exe,          "--port",         "0", "--root", root_, "--settings",
                                     settingsPath, "--sdk-settings", FixtureSdkSettings()};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& a : args) {
        // argv points into the strings of `args`, so `args` must be complete before this loop and
        // outlive the spawn.
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to drop its write end, or read() would never report end of file when the
    // server exits without printing a port.
    close(out[1]);
    if (rc != 0) {
        // After a failed spawn the value of pid_ is unspecified, and Kill must not act on it.
        pid_ = -1;
        close(out[0]);
        return;
    }
    // The first line is the port; give the server a few seconds to bind.
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        // Polling in steps of 100 ms lets the loop check its deadline while the server is silent.
        // The line may come in pieces, so they are joined until a newline appears.
        if (poll(&p, 1, 100) > 0) {
            char buffer[64];
            const ssize_t n = read(out[0], buffer, sizeof(buffer));
            if (n <= 0) {
                break;
            }
            line.append(buffer, static_cast<std::size_t>(n));
        }
    }
    close(out[0]);
    // "40123\n" gives 40123. An empty line gives 0, which Running() counts as not running, but
    // pid_ stays set so that Kill still stops the child.
    port_ = std::atoi(line.c_str());
}

StandinProcess::~StandinProcess() {
    Kill();
    if (!root_.empty() && ownsRoot_) {
        // Taking an error_code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
}

std::string StandinProcess::Base() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void StandinProcess::Control(const std::string& what, const std::string& form) {
    // A new client for each call, as Restart changes the port.
    httplib::Client client("127.0.0.1", port_);
    // Sent as plain text: the packaged httplib refuses url-encoded bodies above 8 KiB, and the
    // stand-in reads the pairs whatever the type.
    auto res = client.Post(("/_standin/" + what).c_str(), form, "text/plain");
    if (!res || res->status != 200) {
        throw std::runtime_error("stand-in control call failed: " + what);
    }
}

void StandinProcess::SetClock(std::int64_t systime) {
    Control("clock", "systime=" + std::to_string(systime));
}

void StandinProcess::Reset() {
    Control("reset", "");
}

// `kind` goes into the form unencoded, so it must be a plain word.
void StandinProcess::Fault(const std::string& target, const std::string& kind, int count, int ms,
                           std::size_t bytes) {
    Control("fault", "target=" + FormEncode(target) + "&kind=" + kind + "&count=" + std::to_string(count) +
                         "&ms=" + std::to_string(ms) + "&bytes=" + std::to_string(bytes));
}

void StandinProcess::Redirect(const std::string& target, int status, const std::string& location, int count) {
    Control("fault", "target=" + FormEncode(target) + "&kind=redirect&count=" + std::to_string(count) +
                         "&status=" + std::to_string(status) + "&location=" + FormEncode(location));
}

void StandinProcess::Reply(const std::string& target, const std::string& json,
                           const std::string& signedFields) {
    Control("reply", "target=" + FormEncode(target) + "&json=" + FormEncode(json) +
                         "&signed=" + FormEncode(signedFields));
}

VerumoFW::Json StandinProcess::Requests(const std::string& target) {
    httplib::Client client("127.0.0.1", port_);
    auto res = client.Get("/_standin/requests");
    if (!res || res->status != 200) {
        throw std::runtime_error("stand-in did not list its requests");
    }
    const auto all = VerumoFW::Json::parse(res->body);
    if (target.empty()) {
        return all;
    }
    VerumoFW::Json some = VerumoFW::Json::array();
    for (const auto& r : all) {
        // The whole string must match, query included where the server recorded one, as in
        // "/api/cfgpm.php?act=uploadpm3".
        if (r["target"] == target) {
            some.push_back(r);
        }
    }
    return some;
}

// `name` may have subfolders but must be relative: joining a path with a leading slash would
// discard the root. The temporary stream closes at the end of its statement, so the file is
// written out before the call returns.
void StandinProcess::PutFile(const std::string& name, const std::string& bytes) {
    const std::filesystem::path path = std::filesystem::path(root_) / "files" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string PatternBytes(std::size_t n, unsigned seed) {
    std::string out(n, '\0');
    unsigned x = seed;
    for (std::size_t i = 0; i < n; ++i) {
        // Unsigned arithmetic wraps, so a seed gives the same bytes on each run, and a shorter
        // pattern is the start of a longer one. Bits 16 to 23 are taken because the lowest bits of
        // such a generator repeat quickly. With seed 7, x becomes 3429651764 and the first byte is
        // 0x6C.
        x = x * 1103515245u + 12345u;
        out[i] = static_cast<char>(x >> 16);
    }
    return out;
}

}  // namespace nettest
