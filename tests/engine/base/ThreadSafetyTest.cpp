/*
 * Checks that Preferences keeps every value when four threads write and read at once, with calls
 * to Application and Random mixed in.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/base/Application.h"
#include "engine/base/Preferences.h"
#include "engine/base/Random.h"
#include "tests/engine/base/TempDir.h"

using engine::Application;
using engine::Preferences;

namespace {

TEST(ThreadSafetyTest, PreferencesFromSeveralThreadsKeepEveryValue) {
    TempDir dir;
    Application::SetPersistentDataPath(dir.path());
    Preferences::Reload();
    constexpr int kThreads = 4;
    constexpr int kEach = 15;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int k = 0; k < kEach; ++k) {
                std::string key = std::to_string(t) + "/" + std::to_string(k);
                // Keys and values are unique to a writer: thread 2 at step 7 stores 207 under
                // "2/7", so a mix-up between threads would show.
                Preferences::SetInt(key, t * 100 + k);
                EXPECT_EQ(Preferences::GetInt(key), t * 100 + k);
                Application::deviceName();
                engine::Random::Range(0, 10);
            }
        });
    }
    for (auto& th : threads)
        th.join();
    // Drops the values in memory, so the check below reads what the concurrent writes left in the
    // file.
    Preferences::Reload();
    for (int t = 0; t < kThreads; ++t) {
        for (int k = 0; k < kEach; ++k) {
            // The default -1 is never stored, so a lost key can't pass as a value.
            EXPECT_EQ(Preferences::GetInt(std::to_string(t) + "/" + std::to_string(k), -1), t * 100 + k);
        }
    }
    Application::SetPersistentDataPath("");
    Preferences::Reload();
}

}  // namespace
