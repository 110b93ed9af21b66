#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace VerumoSDK {

// First-in first-out queue of actions, filled from any thread and drained on the game thread.
// The lock guards the queue only; it is never held while an action runs, so an action may
// queue further actions.
class CallbackQueue {
public:
    using Action = std::function<void()>;

    void Add(Action action);

    // Takes the oldest action out and runs it (an empty action is skipped). An action that
    // throws is logged; it has left the queue either way. False when the queue was empty.
    bool RunOne();

    std::size_t size() const;
    void Clear();

private:
    mutable std::mutex lock_;
    std::deque<Action> actions_;
};

}  // namespace VerumoSDK
