// Start-up of the game executable: the time from starting the process to its first frame (or to
// its exit after one frame), and the process's peak memory, each beside the same figures of a bare
// SDL2 program measured in the same iteration: sdl-probe (one frame headless) and
// sdl-window-probe (one presented frame in a 540 x 960 window). The windowed pair runs under an
// Xvfb server the benchmark starts. Each iteration starts fresh processes.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

// The game under test: the one built beside this benchmark, or another build named by
// PIPE_PUZZLE_EXE (to pair two builds on one machine in one run).
std::string GameExe() {
    const char* other = std::getenv("PIPE_PUZZLE_EXE");
    return other != nullptr && *other != '\0' ? other : PIPE_PUZZLE_EXE;
}

struct Sample {
    double secondsToFirstFrame = -1;
    double secondsToExit = -1;
    long peakKilobytes = 0;
    bool ok = false;
};

// Runs `args` and waits for it to end; the time to the first output line holding `marker` and to
// the end of the process.
Sample StartOnce(std::vector<std::string> args, const std::string& marker) {
    Sample sample;
    int out[2];
    if (pipe(out) != 0) {
        return sample;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, args.front().c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        return sample;
    }
    FILE* stream = fdopen(out[0], "r");
    char line[4096];
    while (stream != nullptr && fgets(line, sizeof line, stream) != nullptr) {
        if (sample.secondsToFirstFrame < 0 &&
            std::string(line).find(marker) != std::string::npos) {
            sample.secondsToFirstFrame =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    if (stream != nullptr) {
        fclose(stream);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) == pid) {
        sample.secondsToExit = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        sample.peakKilobytes = usage.ru_maxrss;
        sample.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && sample.secondsToFirstFrame >= 0;
    }
    return sample;
}

void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    const std::string dataDir = (std::filesystem::temp_directory_path() / "pipe-puzzle-bench-data").string();
    double gameSeconds = 0;
    double probeSeconds = 0;
    long gamePeak = 0;
    long probePeak = 0;
    for (auto _ : state) {
        // The game logs "ran 1 frames" right after its first frame; the probe "drew 1 frame".
        Sample game = StartOnce({GameExe(), "--headless", "--frames", "1", "--data-dir", dataDir},
                                "pipe-puzzle: ran 1 frames");
        Sample probe = StartOnce({SDL_PROBE_EXE}, "sdl-probe: drew 1 frame");
        if (!game.ok || !probe.ok) {
            state.SkipWithError(game.ok ? "sdl-probe did not draw its frame" : "the game did not start and draw a frame");
            break;
        }
        state.SetIterationTime(game.secondsToFirstFrame);
        gameSeconds += game.secondsToFirstFrame;
        probeSeconds += probe.secondsToFirstFrame;
        gamePeak = std::max(gamePeak, game.peakKilobytes);
        probePeak = std::max(probePeak, probe.peakKilobytes);
    }
    const double n = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["first_frame_ms"] = gameSeconds * 1000 / n;
    state.counters["probe_first_frame_ms"] = probeSeconds * 1000 / n;
    state.counters["first_frame_x_probe"] = probeSeconds > 0 ? gameSeconds / probeSeconds : 0;
    state.counters["peak_rss_kb"] = static_cast<double>(gamePeak);
    state.counters["probe_peak_rss_kb"] = static_cast<double>(probePeak);
    state.counters["rss_over_probe_MiB"] = static_cast<double>(gamePeak - probePeak) / 1024.0;
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}
BENCHMARK(BM_ProcessStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A virtual X server for the windowed runs, on a display it picks itself; stopped at the end.
class VirtualDisplay {
public:
    VirtualDisplay() {
        const std::string xvfb = FindOnPath("Xvfb");
        if (xvfb.empty()) {
            error_ = "no Xvfb on PATH: the windowed pair is not measured (install the xvfb package)";
            return;
        }
        int ready[2];
        if (pipe(ready) != 0) {
            error_ = "cannot make a pipe for Xvfb";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, ready[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args = {xvfb, "-displayfd", std::to_string(ready[1]), "-screen", "0",
                                         "1280x1024x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&pid_, xvfb.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(ready[1]);
        if (spawned != 0) {
            close(ready[0]);
            pid_ = 0;
            error_ = "cannot start Xvfb";
            return;
        }
        // Xvfb writes its display number once it accepts clients.
        std::string number;
        pollfd wait{ready[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, 10000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') {
            number.push_back(c);
        }
        close(ready[0]);
        if (number.empty()) {
            error_ = "Xvfb did not report a display";
            return;
        }
        display_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    const std::string& display() const { return display_; }
    const std::string& error() const { return error_; }

private:
    static std::string FindOnPath(const std::string& name) {
        const char* path = std::getenv("PATH");
        std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
        std::size_t from = 0;
        while (from <= dirs.size()) {
            const std::size_t to = std::min(dirs.find(':', from), dirs.size());
            const std::string candidate = dirs.substr(from, to - from) + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
            from = to + 1;
        }
        return {};
    }

    pid_t pid_ = 0;
    std::string display_;
    std::string error_;
};

// The medians of one pair's runs, as counters: the game's figure, the probe's, their ratio and
// the memory above the probe.
void ReportPair(benchmark::State& state, std::vector<double> gameSeconds, std::vector<double> probeSeconds,
                long gamePeak, long probePeak) {
    auto median = [](std::vector<double>& v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    const double game = median(gameSeconds);
    const double probe = median(probeSeconds);
    state.counters["median_ms"] = game * 1000;
    state.counters["probe_median_ms"] = probe * 1000;
    state.counters["x_probe"] = probe > 0 ? game / probe : 0;
    state.counters["peak_rss_kb"] = static_cast<double>(gamePeak);
    state.counters["probe_peak_rss_kb"] = static_cast<double>(probePeak);
    state.counters["rss_over_probe_MiB"] = static_cast<double>(gamePeak - probePeak) / 1024.0;
}

// Runs the game and its probe once per iteration, each to its exit, and reports the pair; the
// first run that fails ends the benchmark with `gameFailed` or `probeFailed`.
void RunPairs(benchmark::State& state, const std::vector<std::string>& gameArgs, const std::string& gameMarker,
              const std::vector<std::string>& probeArgs, const std::string& probeMarker, const char* gameFailed,
              const char* probeFailed) {
    std::vector<double> gameSeconds;
    std::vector<double> probeSeconds;
    long gamePeak = 0;
    long probePeak = 0;
    for (auto _ : state) {
        Sample game = StartOnce(gameArgs, gameMarker);
        Sample probe = StartOnce(probeArgs, probeMarker);
        if (!game.ok || !probe.ok) {
            state.SkipWithError(game.ok ? probeFailed : gameFailed);
            break;
        }
        state.SetIterationTime(game.secondsToExit);
        gameSeconds.push_back(game.secondsToExit);
        probeSeconds.push_back(probe.secondsToExit);
        gamePeak = std::max(gamePeak, game.peakKilobytes);
        probePeak = std::max(probePeak, probe.peakKilobytes);
    }
    ReportPair(state, gameSeconds, probeSeconds, gamePeak, probePeak);
}

// Headless, start to exit of a run that draws one frame and writes it as a screenshot, beside
// sdl-probe's start to exit.
void BM_HeadlessScreenshotRun(benchmark::State& state) {
    const auto temp = std::filesystem::temp_directory_path();
    const std::string dataDir = (temp / "pipe-puzzle-bench-shot-data").string();
    const std::string shot = (temp / "pipe-puzzle-bench-shot.png").string();
    RunPairs(state, {GameExe(), "--headless", "--frames", "1", "--screenshot", shot, "--data-dir", dataDir},
             "pipe-puzzle: screenshot written", {SDL_PROBE_EXE}, "sdl-probe: drew 1 frame",
             "the game did not write its screenshot", "sdl-probe did not draw its frame");
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    std::filesystem::remove(shot, ec);
}
BENCHMARK(BM_HeadlessScreenshotRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

// In a window on Xvfb, start to exit of a run that presents one frame, beside sdl-window-probe.
void BM_WindowedFirstPresentedFrame(benchmark::State& state) {
    VirtualDisplay xvfb;
    if (!xvfb.error().empty()) {
        state.SkipWithError(xvfb.error().c_str());
        for (auto _ : state) {
        }
        return;
    }
    const char* previous = std::getenv("DISPLAY");
    const std::string restore = previous != nullptr ? previous : "";
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    const std::string dataDir = (std::filesystem::temp_directory_path() / "pipe-puzzle-bench-window-data").string();
    RunPairs(state, {GameExe(), "--frames", "1", "--data-dir", dataDir}, "pipe-puzzle: ran 1 frames",
             {SDL_WINDOW_PROBE_EXE}, "sdl-window-probe: presented 1 frame",
             "the game did not present a frame in the window", "sdl-window-probe did not present its frame");
    if (previous != nullptr) {
        setenv("DISPLAY", restore.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}
BENCHMARK(BM_WindowedFirstPresentedFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

BENCHMARK_MAIN();
