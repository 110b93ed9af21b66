// Start-up of the game executable, headless: the time from starting the process to its first
// rendered frame, and the process's peak memory. Each iteration starts a fresh process.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

namespace {

struct Sample {
    double secondsToFirstFrame = -1;
    long peakKilobytes = 0;
    bool ok = false;
};

// Runs one frame headless; the game logs "ran 1 frames" right after that frame was drawn.
Sample StartOnce(const std::string& dataDir) {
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
    std::vector<std::string> args = {PIPE_PUZZLE_EXE, "--headless", "--frames", "1", "--data-dir", dataDir};
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, PIPE_PUZZLE_EXE, &actions, nullptr, argv.data(), environ);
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
            std::string(line).find("pipe-puzzle: ran 1 frames") != std::string::npos) {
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
        sample.peakKilobytes = usage.ru_maxrss;
        sample.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && sample.secondsToFirstFrame >= 0;
    }
    return sample;
}

void BM_ProcessStartToFirstFrame(benchmark::State& state) {
    const std::string dataDir = (std::filesystem::temp_directory_path() / "pipe-puzzle-bench-data").string();
    double totalSeconds = 0;
    long peak = 0;
    for (auto _ : state) {
        Sample s = StartOnce(dataDir);
        if (!s.ok) {
            state.SkipWithError("the game did not start and draw a frame");
            break;
        }
        state.SetIterationTime(s.secondsToFirstFrame);
        totalSeconds += s.secondsToFirstFrame;
        peak = std::max(peak, s.peakKilobytes);
    }
    state.counters["first_frame_ms"] = benchmark::Counter(
        state.iterations() ? totalSeconds * 1000 / static_cast<double>(state.iterations()) : 0);
    state.counters["peak_rss_kb"] = benchmark::Counter(static_cast<double>(peak));
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}
BENCHMARK(BM_ProcessStartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
