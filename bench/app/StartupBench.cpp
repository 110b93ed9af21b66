// Start-up of the game executable, headless: the time from starting the process to its first
// frame, and the process's peak memory, each beside the same figures of sdl-probe (a bare SDL2
// program that draws one frame) measured in the same iteration. Each iteration starts fresh
// processes.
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

// Runs `args` and waits for it to end; the time to the first output line holding `marker`.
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
        Sample game = StartOnce({PIPE_PUZZLE_EXE, "--headless", "--frames", "1", "--data-dir", dataDir},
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

}  // namespace

BENCHMARK_MAIN();
