// Routines: C++20 coroutines that run on the main thread and wait seconds or frames.
#pragma once

#include <exception>
#include <utility>

#include "platform/engine/Coroutine.h"

namespace platform {

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, Seconds } kind = Kind::NextFrame;
    float seconds = 0;
};

/// `co_await WaitForSeconds(s)`: resume in the first frame at or after s seconds of game time.
inline RoutineWait WaitForSeconds(float seconds) {
    return {RoutineWait::Kind::Seconds, seconds};
}
/// `co_await NextFrame()`: resume in the next frame's routine phase.
inline RoutineWait NextFrame() {
    return {RoutineWait::Kind::NextFrame, 0};
}

/// The return type of a routine function. Start it with Behaviour::StartRoutine, which runs it at
/// once up to its first wait; the engine resumes it after its waits and drops it when the
/// behaviour's object is disabled or destroyed.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        auto await_transform(RoutineWait w) {
            wait = w;
            return std::suspend_always{};
        }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

private:
    std::coroutine_handle<promise_type> handle_;
};

}  // namespace platform
