#pragma once
// A timed sequence: a coroutine owned by a behaviour that runs steps separated by waits in
// seconds of scaled game time (`co_await wait(3.5)`). Each step is due at the previous step's
// due time plus its wait, so a long chain does not drift. Start one with
// Behaviour::startSequence; it runs up to its first wait before the starter continues.

#include <coroutine>
#include <exception>
#include <string>

#include "engine/core/game_time.hpp"
#include "engine/core/scheduler.hpp"

namespace engine {

class Behaviour;

class TimedSequence {
  public:
    struct promise_type {
        Behaviour* owner = nullptr;
        uint64_t id = 0;
        Micros due = 0;  // due time of the step now running
        Scheduler::Ticket ticket = 0;
        bool stopRequested = false;
        std::exception_ptr error;

        TimedSequence get_return_object() {
            return TimedSequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    TimedSequence(TimedSequence&& other) noexcept : m_handle(other.m_handle) {
        other.m_handle = {};
    }
    TimedSequence& operator=(TimedSequence&&) = delete;
    TimedSequence(const TimedSequence&) = delete;
    ~TimedSequence() {
        if (m_handle) {
            m_handle.destroy();
        }
    }

    // Hands the coroutine over to its owner.
    Handle release() {
        Handle h = m_handle;
        m_handle = {};
        return h;
    }

  private:
    explicit TimedSequence(Handle handle) : m_handle(handle) {}
    Handle m_handle;
};

// Awaitable returned by wait(): suspends the sequence until its next step is due.
struct WaitSeconds {
    Micros duration;
    bool await_ready() const noexcept { return false; }
    void await_suspend(TimedSequence::Handle handle);
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) {
    return WaitSeconds{toMicros(seconds < 0 ? 0 : seconds)};
}

}  // namespace engine
