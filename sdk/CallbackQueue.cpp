/*
 * Passes actions from the threads that call Add to the one that calls RunOne, at most one action
 * per call.
 */
#include "sdk/CallbackQueue.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/base/Log.h"

namespace VerumoSDK {

void CallbackQueue::Add(Action action) {
    std::lock_guard<std::mutex> guard(lock_);
    actions_.push_back(std::move(action));
}

bool CallbackQueue::RunOne() {
    Action action;
    {
        // This inner block ends the lock before the action runs; otherwise an action that calls
        // Add would deadlock.
        std::lock_guard<std::mutex> guard(lock_);
        if (actions_.empty()) {
            return false;
        }
        action = std::move(actions_.front());
        actions_.pop_front();
    }
    if (!action) {
        // True, so a loop that runs until false goes on to the actions behind the empty one.
        return true;
    }
    try {
        action();
    } catch (const std::exception& e) {
        engine::Log::Exception(std::string("QovSDK: a queued SDK answer failed and was dropped: ") +
                               e.what());
    } catch (...) {
        engine::Log::Exception("QovSDK: a queued SDK answer failed and was dropped");
    }
    return true;
}

std::size_t CallbackQueue::size() const {
    std::lock_guard<std::mutex> guard(lock_);
    return actions_.size();
}

void CallbackQueue::Clear() {
    // Declared outside the locked block, so captured objects are destroyed after the lock is
    // released.
    std::deque<Action> dropped;
    {
        std::lock_guard<std::mutex> guard(lock_);
        dropped.swap(actions_);
    }
}

}  // namespace VerumoSDK
