#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tables/AllLevelConfig.h"
#include "tables/LanguageTable.h"

namespace {

// Eight threads touch both tables for the first time at once: all of them see one and the same
// filled dictionary. (This test owns its process, so the touch is the first one.)
TEST(TablesFirstFillTest, EightThreadsAtOnceSeeOneFill) {
    constexpr int kThreads = 8;
    std::atomic<int> ready{0};
    std::vector<const LanguageTable::Dictionary*> texts(kThreads);
    std::vector<const AllLevelConfig::Dictionary*> levels(kThreads);
    std::vector<std::size_t> textSizes(kThreads), levelSizes(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            ready.fetch_add(1);
            while (ready.load() < kThreads) std::this_thread::yield();
            texts[i] = &LanguageTable::list();
            levels[i] = &AllLevelConfig::list();
            textSizes[i] = texts[i]->size();
            levelSizes[i] = levels[i]->size();
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(texts[i], texts[0]);
        EXPECT_EQ(levels[i], levels[0]);
        EXPECT_EQ(textSizes[i], texts[0]->size());
        EXPECT_EQ(levelSizes[i], 272u);
    }
    EXPECT_GT(texts[0]->size(), 0u);
}

}  // namespace
