#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

// Timed routines: C++20 coroutines started on a component with Component::StartCoroutine.
//
//   engine::Routine Blink() {
//       while (true) {
//           Toggle();
//           co_await engine::WaitForSeconds{0.1f};
//       }
//   }
//   StartCoroutine(Blink());
//
// A routine runs synchronously up to its first co_await inside StartCoroutine, then resumes once
// per frame after Update when its wait is over (end-of-frame waits resume after rendering). A wait
// that began in a frame never ends in that same frame's resume phase. Routines end when their
// component is destroyed or its object becomes inactive in the hierarchy (disabling only the
// component does not stop them); an exception ends the routine and is logged as an exception.
//
// Coroutine lambdas must not capture by reference anything that may die before the routine ends;
// member functions and parameters taken by value are the safe forms.
namespace engine {

class Component;

// co_await NextFrame{} (or co_await nullptr): resume in the next frame.
struct NextFrame {};
// Resume once `count` frames have begun since the wait started (1 = next frame).
struct WaitFrames {
    int count = 1;
};
// Resume once this much scaled time (Time::time) has passed.
struct WaitForSeconds {
    double seconds = 0.0;
};
// Resume once this much real time (Time::realtimeSinceStartup) has passed.
struct WaitForSecondsRealtime {
    double seconds = 0.0;
};
// Resume at the end of the current frame (after LateUpdate, tweens and rendering).
struct WaitForEndOfFrame {};
// Resume in the first later frame in which the condition holds (checked once per frame).
// The routine takes the condition over, with whatever it captured, until the wait ends or the
// routine is destroyed. Await a named wait:
//
//   engine::WaitUntil done{[request] { return request->IsDone(); }};
//   co_await done;
//
// GCC 12 destroys the temporaries of a co_await operand wrongly when they have destructors (a
// member twice, a captured shared_ptr never), so `co_await WaitUntil{...}` does not compile: a
// named wait leaves no temporary across the suspension.
struct WaitUntil {
    std::function<bool()> condition;
};
// Resume in the first later frame in which the condition no longer holds; awaited by name too.
struct WaitWhile {
    std::function<bool()> condition;
};

namespace detail {
class World;
struct RoutineState;
struct WaitNone {};
struct WaitOnRoutine {
    std::weak_ptr<RoutineState> other;
};
using Wait = std::variant<WaitNone, NextFrame, WaitFrames, WaitForSeconds, WaitForSecondsRealtime,
                          WaitForEndOfFrame, WaitUntil, WaitWhile, WaitOnRoutine>;
}  // namespace detail

class Routine;

// Handle to a started routine; weak: it does not keep the routine alive.
// co_await a handle to wait until that routine has ended: a routine that finishes resumes its
// waiters at once, in the same frame; one that is stopped lets them go on in the next resume phase.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    void Stop() const;

private:
    friend class Routine;
    friend class Component;
    friend class detail::World;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    std::weak_ptr<detail::RoutineState> state_;
};

// The return type of a routine coroutine. Until it is started it owns the coroutine frame; after
// StartCoroutine the scheduler owns it. co_await another Routine inside a routine starts it on the
// same component and waits for it to end; stopping the outer routine stops the inner one too.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        detail::Wait wait;
        std::exception_ptr error;
        detail::RoutineState* state = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        struct Suspend {
            bool ready = false;
            bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Suspend await_transform(std::nullptr_t);
        Suspend await_transform(NextFrame w);
        Suspend await_transform(WaitFrames w);
        Suspend await_transform(WaitForSeconds w);
        Suspend await_transform(WaitForSecondsRealtime w);
        Suspend await_transform(WaitForEndOfFrame w);
        Suspend await_transform(WaitUntil& w);
        Suspend await_transform(WaitWhile& w);
        Suspend await_transform(WaitUntil&& w) = delete;  // name the wait (see WaitUntil)
        Suspend await_transform(WaitWhile&& w) = delete;
        Suspend await_transform(const RoutineHandle& h);
        Suspend await_transform(Routine&& inner);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }

private:
    friend class detail::World;
    explicit Routine(Handle h) : handle_(h) {}
    Handle release() { return std::exchange(handle_, {}); }
    Handle handle_;
};

}  // namespace engine
