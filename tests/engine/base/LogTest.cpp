/*
 * Checks that Log runs hooks on one chosen thread and loses nothing that other threads send. The
 * fixture makes the test's own thread the game thread: a message logged there reaches the hooks
 * before the call returns, while one from a worker waits until DeliverPending runs here. Hooks and
 * waiting messages outlast a test, so SetUp drains the queue and TearDown removes the hooks.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using engine::Log;
using engine::LogType;

namespace {

struct Seen {
    std::string text;
    std::string stack;
    LogType type;
    std::thread::id thread;
};

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetGameThread();
        // Runs before this test has a hook, so messages an earlier test left waiting can't be
        // counted here.
        Log::DeliverPending();
    }
    void TearDown() override {
        for (int id : hooks_)
            Log::RemoveHook(id);
    }
    // TearDown removes the id again even if the test already did, so RemoveHook has to accept an
    // id that is gone.
    int Hook(Log::Hook hook) {
        int id = Log::AddHook(std::move(hook));
        hooks_.push_back(id);
        return id;
    }
    // A hook that records what it sees; only the game thread may run it.
    int Recorder(std::vector<Seen>& seen) {
        return Hook([&seen](const std::string& text, const std::string& stack, LogType type) {
            seen.push_back({text, stack, type, std::this_thread::get_id()});
        });
    }
    std::vector<int> hooks_;
};

TEST_F(LogTest, GameThreadMessagesReachHooksAtOnceWithTextStackAndKind) {
    std::vector<Seen> seen;
    Recorder(seen);
    Log::Error("e");
    Log::Exception("boom", "at Foo()\nat Bar()");
    Log::Warning("w");
    Log::Info("i");
    Log::Assert("a");
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0].type, LogType::Error);
    EXPECT_EQ(seen[1].type, LogType::Exception);
    EXPECT_EQ(seen[1].text, "boom");
    EXPECT_EQ(seen[1].stack, "at Foo()\nat Bar()");
    EXPECT_EQ(seen[2].type, LogType::Warning);
    EXPECT_EQ(seen[3].type, LogType::Log);
    EXPECT_EQ(seen[4].type, LogType::Assert);
}

TEST_F(LogTest, MessagesFromOtherThreadsWaitForDeliveryOnTheGameThread) {
    std::vector<Seen> seen;
    Recorder(seen);
    constexpr int kThreads = 4;
    constexpr int kEach = 250;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        // A text such as 2:17 carries the writer and its own running number, so order can be
        // checked per writer; order between writers is left open.
        writers.emplace_back([t] {
            for (int k = 0; k < kEach; ++k)
                Log::Warning(std::to_string(t) + ":" + std::to_string(k));
        });
    }
    for (auto& w : writers)
        w.join();
    EXPECT_TRUE(seen.empty()) << "hooks ran off the game thread's frame";
    Log::DeliverPending();
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kEach));
    std::vector<int> next(kThreads, 0);
    for (const auto& s : seen) {
        EXPECT_EQ(s.thread, std::this_thread::get_id());
        EXPECT_EQ(s.type, LogType::Warning);
        int t = std::stoi(s.text.substr(0, s.text.find(':')));
        int k = std::stoi(s.text.substr(s.text.find(':') + 1));
        // For 2:17, next[2] must be 17 here and becomes 18, so a lost, doubled or swapped message
        // shows up.
        EXPECT_EQ(k, next[t]++) << "messages of one thread came out of order";
    }
}

TEST_F(LogTest, WritersAndDeliveryRunningTogetherLoseNothing) {
    std::atomic<int> count{0};
    Hook([&count](const std::string&, const std::string&, LogType) { count.fetch_add(1); });
    std::atomic<bool> done{false};
    std::vector<std::thread> writers;
    for (int t = 0; t < 3; ++t) {
        writers.emplace_back([] {
            for (int k = 0; k < 300; ++k)
                Log::Info("x");
        });
    }
    // A separate thread joins the writers so that this one can keep delivering while they run.
    // done is set after the last join, so when the loop ends all 900 writer messages are logged
    // and one more DeliverPending hands over the rest.
    std::thread joiner([&] {
        for (auto& w : writers)
            w.join();
        done = true;
    });
    int own = 0;
    while (!done) {
        Log::DeliverPending();
        Log::Info("from the game thread");
        ++own;
    }
    joiner.join();
    Log::DeliverPending();
    EXPECT_EQ(count.load(), 900 + own);
}

TEST_F(LogTest, MainThreadIsTheGameThreadUntilAnotherIsChosen) {
    std::vector<Seen> seen;
    Recorder(seen);
    // A default-constructed id stands for no thread, which undoes the choice made in SetUp.
    Log::SetGameThread(std::thread::id{});
    Log::Info("main");  // gtest runs tests on the process's main thread
    ASSERT_EQ(seen.size(), 1u);
    std::thread([] { Log::Info("worker"); }).join();
    EXPECT_EQ(seen.size(), 1u);
    Log::DeliverPending();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].text, "worker");
}

TEST_F(LogTest, HookThatLogsDoesNotRecurse) {
    int calls = 0;
    Hook([&calls](const std::string& text, const std::string&, LogType) {
        ++calls;
        Log::Error("hook saw: " + text);  // must not come back into this hook
    });
    Log::Error("first");
    // The hook's own message must not be waiting either: delivering it to the hook would raise
    // calls to 2.
    Log::DeliverPending();
    EXPECT_EQ(calls, 1);
    Log::Error("second");
    EXPECT_EQ(calls, 2);
}

TEST_F(LogTest, HookThatThrowsDoesNotStopOtherHooksOrLaterMessages) {
    std::vector<Seen> seen;
    // Log has to stop the exception itself; otherwise it would leave Log::Error and end the test.
    Hook([](const std::string&, const std::string&, LogType) { throw std::runtime_error("bad hook"); });
    Recorder(seen);
    Log::Error("one");
    Log::Error("two");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].text, "two");
}

TEST_F(LogTest, HookMayAddAndRemoveHooksWhileRunning) {
    int added = 0;
    int selfId = 0;
    // selfId is captured by reference because its value is known only after Hook returns. The
    // closure still uses its captures after removing itself, so the running callable must stay
    // alive until it returns.
    selfId = Hook([&](const std::string&, const std::string&, LogType) {
        Log::RemoveHook(selfId);
        Hook([&added](const std::string&, const std::string&, LogType) { ++added; });
    });
    Log::Info("a");  // runs the first hook, which swaps itself for the second
    Log::Info("b");
    // The hook added while "a" is handled must not see "a" itself, only "b".
    EXPECT_EQ(added, 1);
}

TEST_F(LogTest, RemovedHookSeesNothingMore) {
    std::vector<Seen> seen;
    int id = Recorder(seen);
    Log::Info("kept");
    Log::RemoveHook(id);
    Log::Info("gone");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "kept");
}

TEST_F(LogTest, EachMessageIsPrintedAsOneLine) {
    testing::internal::CaptureStdout();
    Log::Error("two\nlines");
    Log::Exception("oops", "frame1\nframe2");
    std::string out = testing::internal::GetCapturedStdout();
    // A line break inside a text or stack comes out as a backslash and an n, so the only real line
    // break is the one that ends the message.
    EXPECT_EQ(out, "[Error] two\\nlines\n[Exception] oops | stack: frame1\\nframe2\n");
}

}  // namespace
