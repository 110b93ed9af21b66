#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace standin {

// The stand-in SDK's own threads: tasks run after their delay, earliest due first, on one of a
// fixed set of worker threads. Posting never blocks for longer than taking a lock. Destroying
// the pool drops the tasks that have not started and waits for those that have.
class AnswerThreads {
public:
    explicit AnswerThreads(int threads);
    ~AnswerThreads();
    AnswerThreads(const AnswerThreads&) = delete;
    AnswerThreads& operator=(const AnswerThreads&) = delete;

    void Post(std::chrono::milliseconds delay, std::function<void()> task);

    // Waits until no task is waiting or running; false when `timeout` passed first.
    bool WaitIdle(std::chrono::milliseconds timeout);

private:
    using Clock = std::chrono::steady_clock;
    struct Task {
        Clock::time_point due;
        std::uint64_t order;
        std::function<void()> run;
    };
    static bool Later(const Task& a, const Task& b);
    void Work();

    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::vector<Task> tasks_;  // a heap, earliest due on top
    std::uint64_t nextOrder_ = 0;
    int running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace standin
