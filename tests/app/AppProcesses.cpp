/*
 * Starts other programs for the tests in two ways. RunApp goes through the shell and blocks until
 * the command ends. StandinServer forks and execs a server, sends its output to a file and polls
 * that file for the port, which its later posts need, so a caller checks that port() is above 0
 * first.
 */
#include "tests/app/AppProcesses.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <httplib.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

AppRun RunApp(const std::string& arguments) {
    AppRun run;
    const std::string command = std::string(PIPE_PUZZLE_EXE) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        run.output += buffer.data();
    }
    const int raw = pclose(pipe);
    // A run ended by a signal has no exit code and gives -1, as does a pipe that never opened.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

StandinServer::StandinServer(const std::filesystem::path& root)
    : output_(root.parent_path() / (root.filename().string() + "-output.txt")) {
    // Close-on-exec drops this descriptor in the server, while the dup2 copies lack the flag and
    // stay open.
    const int out = open(output_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        const std::string rootArg = root.string();
        execl(STANDIN_SERVER_EXE, STANDIN_SERVER_EXE, "--port", "0", "--root", rootArg.c_str(),
              static_cast<char*>(nullptr));
        // Reached only when execl fails; _exit skips the exit handlers and stdio flushing of the
        // copied test process.
        _exit(127);
    }
    close(out);
    // The first line of its output is the port it took; give it a few seconds to bind.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
        const std::string text = Output();
        // Waiting for the newline keeps a half-written number, such as 401 of 40123, from being
        // taken.
        if (const auto end = text.find('\n'); end != std::string::npos) {
            port_ = std::atoi(text.substr(0, end).c_str());
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

StandinServer::~StandinServer() {
    // pid_ is -1 after a failed open or fork, and kill with -1 would signal every process it may.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

bool StandinServer::Control(const std::string& what, const std::string& form) const {
    httplib::Client client("127.0.0.1", port_);
    const auto res = client.Post(("/_standin/" + what).c_str(), form, "text/plain");
    return res && res->status == 200;
}

bool StandinServer::Reply(const std::string& target, const std::string& json) const {
    using httplib::detail::encode_query_param;
    // Encoding keeps an & or = inside the JSON from splitting the form.
    return Control("reply", "target=" + encode_query_param(target) + "&json=" + encode_query_param(json));
}

std::string StandinServer::Output() const {
    std::ifstream in(output_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
