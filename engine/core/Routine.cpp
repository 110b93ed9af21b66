/*
 * Turns each co_await in a routine into a wait record on its promise, and manages ownership of the
 * coroutine frame until World takes it. The simple waits differ only in the record they store.
 * Waiting on another routine also enters the awaiting one in that routine's waiters, and does not
 * suspend when there is nothing to wait for.
 */
#include "engine/core/Routine.h"

#include "engine/core/World.h"

namespace engine {

using Promise = Routine::promise_type;

namespace {
Promise::Suspend SuspendOn(Promise& p, detail::Wait wait) {
    // Stored before MarkSuspended, so World already finds the new wait on the promise.
    p.wait = std::move(wait);
    if (p.state != nullptr) {
        detail::World::Get().MarkSuspended(p.state);
    }
    // False becomes the result of await_ready, which makes the coroutine suspend.
    return {false};
}
}  // namespace

Promise::Suspend Promise::await_transform(std::nullptr_t) {
    return SuspendOn(*this, NextFrame{});
}
Promise::Suspend Promise::await_transform(NextFrame w) {
    return SuspendOn(*this, w);
}
Promise::Suspend Promise::await_transform(WaitFrames w) {
    return SuspendOn(*this, w);
}
Promise::Suspend Promise::await_transform(WaitForSeconds w) {
    return SuspendOn(*this, w);
}
Promise::Suspend Promise::await_transform(WaitForSecondsRealtime w) {
    return SuspendOn(*this, w);
}
Promise::Suspend Promise::await_transform(WaitForEndOfFrame w) {
    return SuspendOn(*this, w);
}
Promise::Suspend Promise::await_transform(WaitUntil& w) {
    // Moves the condition out of the caller's named wait, so a loop must set it again before
    // awaiting the same variable again.
    return SuspendOn(*this, std::move(w));
}
Promise::Suspend Promise::await_transform(WaitWhile& w) {
    return SuspendOn(*this, std::move(w));
}

Promise::Suspend Promise::await_transform(const RoutineHandle& h) {
    auto other = h.state_.lock();
    // A routine awaiting its own handle would wait for ever, so it carries on at once, as it does
    // when the other has ended.
    if (!other || other->finished || other.get() == state) {
        return {true};
    }
    if (state != nullptr) {
        other->waiters.push_back(state->self);
    }
    return SuspendOn(*this, detail::WaitOnRoutine{other});
}

Promise::Suspend Promise::await_transform(Routine&& inner) {
    if (state == nullptr) {
        return {true};
    }
    auto& world = detail::World::Get();
    auto child = world.StartRoutineState(state->owner.get(), std::move(inner), false);
    // The inner routine may finish during the start call, for instance when it has no co_await. It
    // must not be waited on then, as its end has already passed.
    if (!child || child->finished) {
        return {true};
    }
    state->child = child;
    child->waiters.push_back(state->self);
    return SuspendOn(*this, detail::WaitOnRoutine{child});
}

Routine& Routine::operator=(Routine&& other) noexcept {
    // Without this test a self-move would destroy the frame and then keep its dangling handle.
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        // Emptying the source leaves one owner, so the frame is not destroyed twice.
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

bool RoutineHandle::IsRunning() const {
    auto st = state_.lock();
    return st && !st->finished;
}

void RoutineHandle::Stop() const {
    if (auto st = state_.lock()) {
        detail::World::Get().StopRoutine(st);
    }
}

}  // namespace engine
