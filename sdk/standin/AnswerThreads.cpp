/*
 * Worker threads share one loop over a heap of delayed tasks. A single mutex guards the heap, the
 * running count and the stop flag; it is released while a task runs, so a task may itself post
 * another. Posting wakes a worker, and finishing the last task wakes those waiting for idle.
 */
#include "sdk/standin/AnswerThreads.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/base/Log.h"

namespace standin {

AnswerThreads::AnswerThreads(int threads) {
    // At least one worker is started, even for 0 or a negative count.
    for (int i = 0; i < std::max(1, threads); ++i) {
        threads_.emplace_back([this] { Work(); });
    }
}

AnswerThreads::~AnswerThreads() {
    size_t dropped = 0;
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
        dropped = tasks_.size();
    }
    wake_.notify_all();
    // The lock is already released here, because a worker must retake it to see the flag and
    // leave.
    for (std::thread& t : threads_) {
        t.join();
    }
    if (dropped > 0) {
        engine::Log::Info("SDK stand-in: shut down; dropped " + std::to_string(dropped) + " answers not yet sent");
    }
}

bool AnswerThreads::Later(const Task& a, const Task& b) {
    // The standard heap puts the greatest element on top, so "greater" means later: due 10
    // precedes due 20, and equal times run in posting order.
    return a.due != b.due ? a.due > b.due : a.order > b.order;
}

void AnswerThreads::Post(std::chrono::milliseconds delay, std::function<void()> task) {
    {
        std::lock_guard<std::mutex> guard(lock_);
        tasks_.push_back({Clock::now() + delay, nextOrder_++, std::move(task)});
        std::push_heap(tasks_.begin(), tasks_.end(), Later);
    }
    wake_.notify_one();
}

bool AnswerThreads::WaitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> guard(lock_);
    return idle_.wait_for(guard, timeout, [this] { return tasks_.empty() && running_ == 0; });
}

void AnswerThreads::Work() {
    std::unique_lock<std::mutex> guard(lock_);
    while (true) {
        if (stopping_) {
            return;
        }
        if (tasks_.empty()) {
            wake_.wait(guard);
            continue;
        }
        Clock::time_point due = tasks_.front().due;  // a copy: the heap may move while we wait
        if (Clock::now() < due) {
            wake_.wait_until(guard, due);
            // Starts over after waking, since an earlier task or a stop may have arrived
            // meanwhile.
            continue;
        }
        std::pop_heap(tasks_.begin(), tasks_.end(), Later);
        Task task = std::move(tasks_.back());
        tasks_.pop_back();
        // Counted before unlocking, so WaitIdle cannot see an empty heap while a task is in hand.
        ++running_;
        guard.unlock();
        try {
            task.run();
        } catch (const std::exception& e) {
            engine::Log::Exception(std::string("SDK stand-in: an answer failed: ") + e.what());
        } catch (...) {
            engine::Log::Exception("SDK stand-in: an answer failed");
        }
        task.run = nullptr;  // release what the answer held before reporting idle
        guard.lock();
        --running_;
        if (tasks_.empty() && running_ == 0) {
            idle_.notify_all();
        }
    }
}

}  // namespace standin
