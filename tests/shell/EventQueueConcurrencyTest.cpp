#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "shell/EventManager.h"

namespace {

// Producers on other threads fill both queues while the game thread pumps: every item arrives
// exactly once, each producer's items in the order it posted them, and never more than five
// names and five callbacks in one pump.
TEST(EventQueueConcurrencyTest, PostsFromManyThreadsAllArriveInOrder) {
    engine::Log::SetGameThread();
    constexpr int kThreads = 4;
    constexpr int kPerThread = 150;
    std::vector<std::vector<int>> received(kThreads);  // game thread only
    std::vector<int> namesSeen(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        EventManager::AddEvent("concurrency." + std::to_string(t), [&namesSeen, t] { ++namesSeen[t]; });
    }

    std::atomic<bool> go{false};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        producers.emplace_back([&, t] {
            while (!go.load()) {
                std::this_thread::yield();
            }
            for (int i = 0; i < kPerThread; ++i) {
                EventManager::Dispatch([&received, t, i] { received[t].push_back(i); });
                EventManager::MainThreadDispatchEvent("concurrency." + std::to_string(t));
            }
        });
    }
    go = true;

    int total = 0;
    int pumps = 0;
    while (total < kThreads * kPerThread * 2 && pumps < 100000) {
        int before = total;
        ASSERT_TRUE(EventManager::MainThreadCall());
        total = 0;
        for (int t = 0; t < kThreads; ++t) {
            total += static_cast<int>(received[t].size()) + namesSeen[t];
        }
        EXPECT_LE(total - before, EventManager::kNamesPerFrame + EventManager::kCallbacksPerFrame);
        ++pumps;
        if (total == before) {
            std::this_thread::yield();
        }
    }
    for (std::thread& p : producers) {
        p.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(namesSeen[t], kPerThread);
        ASSERT_EQ(received[t].size(), static_cast<std::size_t>(kPerThread));
        for (int i = 0; i < kPerThread; ++i) {
            EXPECT_EQ(received[t][i], i);
        }
    }
    EventManager::RemoveAllEvents();
}

}  // namespace
