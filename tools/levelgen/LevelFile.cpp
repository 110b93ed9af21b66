#include "tools/levelgen/LevelFile.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "game/generator/LevelLine.h"
#include "game/generator/SeededRandom.h"
#include "tools/levelgen/LevelKey.h"
#include "tools/levelgen/LevelPlan.h"
#include "tools/levelgen/UniqueLevelMaker.h"

namespace {

using Text = engine::Result<std::string>;

// One candidate of a stage, from a generator of its own, so that candidates can be made on
// several threads and still come out the same for the same seed.
std::optional<UniqueLevelMaker::Made> Candidate(const LevelPlan::Stage& stage, std::uint32_t seed, int index) {
    SeededRandom random(seed * 2654435761u ^ static_cast<std::uint32_t>(stage.side) * 40503u ^
                        static_cast<std::uint32_t>(index) * 2246822519u);
    const int routes = random.Range(stage.pipeNumberMin, stage.pipeNumberMax + 1);
    return UniqueLevelMaker::TryMake(stage.side, routes, random);
}

// Candidates first..first + count - 1, made on up to kThreads threads, in index order.
std::vector<std::optional<UniqueLevelMaker::Made>> Candidates(const LevelPlan::Stage& stage, std::uint32_t seed,
                                                              int first, int count) {
    constexpr unsigned kThreads = 8;
    std::vector<std::optional<UniqueLevelMaker::Made>> made(static_cast<std::size_t>(count));
    std::atomic<int> next{0};
    auto work = [&] {
        for (int k = next++; k < count; k = next++) {
            made[static_cast<std::size_t>(k)] = Candidate(stage, seed, first + k);
        }
    };
    const unsigned threads = std::max(1u, std::min(kThreads, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) {
        pool.emplace_back(work);
    }
    work();
    for (std::thread& thread : pool) {
        thread.join();
    }
    return made;
}

// The levels of one stage, easiest first: `wanted` levels picked evenly from a pool half as large
// again, so that the stage spans the range of difficulty its board offers.
engine::Result<std::vector<UniqueLevelMaker::Made>> MakeStage(const LevelPlan::Stage& stage, int wanted,
                                                              std::uint32_t seed, std::set<std::string>& keys) {
    using Stage = engine::Result<std::vector<UniqueLevelMaker::Made>>;
    // 9 x 9 levels are the slowest to make: a smaller pool.
    const int pool = stage.side >= 9 ? wanted + wanted / 5 : wanted + wanted / 2;
    const int tries = 400 * pool + 5000;
    constexpr int kBatch = 64;
    // A small board has only a few distinct levels: once it has the ones it needs and a long run
    // of candidates brings no new one, the rest of the tries would not either.
    constexpr int kFruitless = 2048;
    std::vector<UniqueLevelMaker::Made> made;
    int lastNew = 0;
    for (int first = 0; first < tries && static_cast<int>(made.size()) < pool; first += kBatch) {
        if (static_cast<int>(made.size()) >= wanted && first - lastNew >= kFruitless) {
            break;
        }
        for (std::optional<UniqueLevelMaker::Made>& level : Candidates(stage, seed, first, kBatch)) {
            if (static_cast<int>(made.size()) < pool && level &&
                keys.insert(LevelKey::Of(level->endpoints, stage.side)).second) {
                made.push_back(std::move(*level));
                lastNew = first;
            }
        }
    }
    if (static_cast<int>(made.size()) < wanted) {
        return Stage::Failure(std::to_string(stage.side) + " x " + std::to_string(stage.side) + ": only " +
                              std::to_string(made.size()) + " distinct levels with one solution found for " +
                              std::to_string(wanted));
    }
    std::stable_sort(made.begin(), made.end(),
                     [](const auto& a, const auto& b) { return a.effort < b.effort; });
    std::vector<UniqueLevelMaker::Made> picked;
    picked.reserve(static_cast<std::size_t>(wanted));
    const std::size_t have = made.size();
    for (int k = 0; k < wanted; ++k) {
        const std::size_t at = wanted == 1 ? 0 : static_cast<std::size_t>(k) * (have - 1) / static_cast<std::size_t>(wanted - 1);
        picked.push_back(std::move(made[at]));
    }
    return picked;
}

}  // namespace

engine::Result<std::string> LevelFile::Generate(std::uint32_t seed, int count, const Progress& progress) {
    if (count < 1 || count > kLargestCount) {
        return Text::Failure("level count " + std::to_string(count) + " is outside 1.." +
                             std::to_string(kLargestCount));
    }
    std::set<std::string> keys;
    std::string text;
    int done = 0;
    for (std::size_t s = 0; s < LevelPlan::kStages.size() && done < count; ++s) {
        const LevelPlan::Stage& stage = LevelPlan::kStages[s];
        const bool last = s + 1 == LevelPlan::kStages.size();
        // Every stage but the last is made whole, whatever the count, and then cut short.
        const int size = last ? count - stage.firstLevel + 1 : LevelPlan::kStages[s + 1].firstLevel - stage.firstLevel;
        auto levels = MakeStage(stage, size, seed, keys);
        if (!levels) {
            return Text::Failure("levels from " + std::to_string(stage.firstLevel) + ", " + levels.error());
        }
        for (const UniqueLevelMaker::Made& level : levels.value()) {
            if (done == count) {
                break;
            }
            engine::Result<std::string> line = LevelLine::Format(level.level);
            if (!line) {
                return Text::Failure("level " + std::to_string(done + 1) + ": " + line.error());
            }
            text += line.value();
            text += '\n';
            ++done;
        }
        if (progress) {
            progress(done);
        }
    }
    return text;
}
