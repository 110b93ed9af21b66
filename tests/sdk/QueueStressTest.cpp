// Several SDK threads answering while the game thread runs frames.
#include <atomic>
#include <map>
#include <thread>
#include <utility>
#include <vector>

#include "SdkTestSupport.h"
#include "sdk/CallbackSlot.h"
#include "sdk/standin/AnswerThreads.h"

namespace {

using namespace VerumoSDK;

class QueueStressTest : public sdktest::SdkTest {};

// Each producer queues numbered callbacks, and the recorded pairs then show loss, repeats and
// reordering. The order between different threads is left open.
TEST_F(QueueStressTest, NothingIsLostOrRunTwiceAndEachThreadKeepsItsOrder) {
    constexpr int kThreads = 4;
    constexpr int kPerThread = 1500;
    AddHost();
    const std::thread::id game = std::this_thread::get_id();
    std::vector<std::pair<int, int>> ran;  // (thread, sequence), written on the game thread only
    bool offThread = false;
    // Holds the producers back until all four exist, so that they really compete for the queue.
    std::atomic<bool> go{false};
    std::atomic<int> finished{0};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        producers.emplace_back([&, t] {
            while (!go.load()) {
                std::this_thread::yield();
            }
            for (int i = 0; i < kPerThread; ++i) {
                if (i % 50 == 0) {
                    std::this_thread::yield();  // let the frames interleave with the answers
                }
                // The numbers are copied because the callback runs after its loop turn has ended.
                // The vector and the flag need no lock as long as callbacks run on the game
                // thread, which the callback itself checks.
                QovSDK::AddCallBack([&ran, &offThread, game, t, i] {
                    offThread = offThread || std::this_thread::get_id() != game;
                    ran.emplace_back(t, i);
                });
            }
            // Counted after the last AddCallBack, so once all four are counted nothing more can
            // enter the queue. The frame loop therefore reads this counter before the pending
            // count; the other way round, a late answer could slip in between.
            finished.fetch_add(1);
        });
    }
    go = true;
    // Frames run while the producers fill the queue, until everything queued has been drained.
    while (!(finished.load() == kThreads && QovSDK::PendingCallBacks() == 0)) {
        // Comparing the size around a single step shows how many callbacks that frame ran.
        size_t before = ran.size();
        loop.Step(0.001);
        if (ran.size() > before + 1) {
            ADD_FAILURE() << "more than one answer ran in one frame";
            break;  // the producers are still joined below
        }
    }
    for (auto& p : producers) {
        p.join();
    }
    ASSERT_EQ(ran.size(), static_cast<size_t>(kThreads * kPerThread));
    EXPECT_FALSE(offThread);
    std::map<int, int> next;
    // A missing map entry starts at 0, so every thread must begin at 0 and go up by one; a lost or
    // repeated number fails at once.
    for (auto [t, i] : ran) {
        ASSERT_EQ(i, next[t]) << "thread " << t;
        next[t] = i + 1;
    }
}

TEST_F(QueueStressTest, StandinAnswersFromManyThreadsEachArriveOnce) {
    standin.reset();
    standin::StandinSettings s;
    s.answerDelayMs = 1;
    s.answerThreads = 4;
    standin = standin::VerumoSdkStandin::Create(s, java);
    AddHost();
    constexpr int kCalls = 200;
    std::vector<int> closed(kCalls, 0);
    for (int i = 0; i < kCalls; ++i) {
        VerumoApp::ShowInterstitialAd("k", OnIntersListener::Create([&closed, i] { ++closed[i]; }));
    }
    ASSERT_TRUE(standin->WaitIdle(std::chrono::seconds(30)));
    // One answer runs per frame, so 200 calls need 200 frames; the two extra ones would expose a
    // repeated answer.
    Frames(kCalls + 2);
    for (int i = 0; i < kCalls; ++i) {
        EXPECT_EQ(closed[i], 1) << i;
    }
}

TEST(AnswerThreadsConcurrencyTest, TasksPostedFromSeveralThreadsWithMixedDelaysAllRunOnce) {
    constexpr int kPerPoster = 150;
    std::vector<std::atomic<int>> runs(2 * kPerPoster);
    {
        // The inner scope destroys the workers before the counters are read.
        standin::AnswerThreads threads(3);
        auto post = [&](int base) {
            for (int i = 0; i < kPerPoster; ++i) {
                // Later posts are often due earlier, so the waiting workers see the heap change.
                threads.Post(std::chrono::milliseconds((kPerPoster - i) % 7),
                             [&runs, base, i] { ++runs[base + i]; });
            }
        };
        std::thread a(post, 0);
        // The second poster starts at 150, so no two tasks share a counter.
        std::thread b(post, kPerPoster);
        a.join();
        b.join();
        ASSERT_TRUE(threads.WaitIdle(std::chrono::seconds(30)));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].load(), 1) << i;
    }
}

TEST(CallbackSlotConcurrencyTest, SubscribersChangeWhileAnotherThreadRunsTheSlot) {
    std::atomic<int> permanent{0};
    CallbackSlot<void()> slot([&] { permanent.fetch_add(1); });
    std::atomic<bool> stop{false};
    // The subscriber list keeps changing during the runs, yet the permanent subscriber must be
    // neither skipped nor run twice.
    std::thread changer([&] {
        while (!stop.load()) {
            int id = slot.Add([] {});
            slot.Remove(id);
        }
    });
    for (int i = 0; i < 20000; ++i) {
        slot();
    }
    stop = true;
    changer.join();
    EXPECT_EQ(permanent.load(), 20000);
}

}  // namespace
