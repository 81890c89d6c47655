#pragma once
// Starts the game's worker threads. A thread can fail to start (a process or memory limit, or a
// browser's worker pool used up): std::system_error is thrown then, naming the thread ("cannot
// start the save writer thread: Resource temporarily unavailable"), and each caller has a way on
// without it or ends the run with that message. Tests make starts fail with RefuseThreadStarts
// (every start) or LimitThreadStarts (past a number of live threads, as a browser's pool does).

#include <atomic>
#include <future>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

namespace engine {

// A browser's page thread must never block on a worker: there, results are polled each frame
// and what is not ready is made on the spot or later. Elsewhere the main thread may wait.
#ifdef __EMSCRIPTEN__
inline constexpr bool kMainThreadMayWait = false;
#else
inline constexpr bool kMainThreadMayWait = true;
#endif

// A live thread's place in the count; released when the thread's body is done.
class ThreadSlot {
  public:
    // Throws std::system_error (resource_unavailable_try_again) naming the thread while starts
    // are refused.
    static ThreadSlot take(const char* name);
    ThreadSlot(ThreadSlot&& other) noexcept : m_held(std::exchange(other.m_held, false)) {}
    ThreadSlot& operator=(ThreadSlot&&) = delete;
    ~ThreadSlot();

  private:
    ThreadSlot() : m_held(true) {}
    bool m_held;
};

// The error of a thread named `name` that could not start.
[[noreturn]] void throwThreadStartFailed(const char* name, const std::system_error& cause);

template <class Body>
std::thread startThread(const char* name, Body&& body) {
    ThreadSlot slot = ThreadSlot::take(name);
    try {
        return std::thread(
            [slot = std::move(slot), body = std::forward<Body>(body)]() mutable { body(); });
    } catch (const std::system_error& e) {
        throwThreadStartFailed(name, e);
    }
}

// A result made on a thread of its own. The thread is joined when the task goes, as the future
// of std::async would wait for it; `ready` tells without waiting. Where the main thread may not
// wait (a browser page, where even a join of a finished thread blocks), the thread starts
// detached instead: its body owns all it touches, and `ready` says once the body is over.
template <class Result>
class AsyncTask {
  public:
    AsyncTask() = default;
    AsyncTask(std::future<Result> future, std::thread thread,
              std::shared_ptr<std::atomic<bool>> finished)
        : m_future(std::move(future)),
          m_thread(std::move(thread)),
          m_finished(std::move(finished)) {}
    AsyncTask(AsyncTask&&) noexcept = default;
    AsyncTask& operator=(AsyncTask&& other) noexcept {
        join();
        m_future = std::move(other.m_future);
        m_thread = std::move(other.m_thread);
        m_finished = std::move(other.m_finished);
        return *this;
    }
    ~AsyncTask() { join(); }

    bool valid() const { return m_future.valid(); }
    bool ready() const { return valid() && m_finished->load(); }
    void wait() const { m_future.wait(); }
    // Waits for the result (rethrowing what the body threw).
    Result get() {
        struct Joiner {
            AsyncTask* task;
            ~Joiner() { task->join(); }
        } joiner{this};
        return m_future.get();
    }

  private:
    void join() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    std::future<Result> m_future;
    std::thread m_thread;  // none when started detached
    std::shared_ptr<std::atomic<bool>> m_finished;
};

namespace detail {

// Runs `run(job)` on a detached thread (nothing ever joins it); throws std::system_error naming
// the thread when it cannot start.
void startDetached(const char* name, void* (*run)(void*), void* job);

template <class Job>
void* runJob(void* job) {
    std::unique_ptr<Job> owned(static_cast<Job*>(job));
    (*owned)();
    return nullptr;
}

}  // namespace detail

// Runs `body` on a thread of its own. Unlike std::async, whose thread in some standard libraries
// waits for ever when it cannot start, a start that fails throws here.
template <class Body>
auto startAsync(const char* name, Body&& body) {
    using Result = std::invoke_result_t<std::decay_t<Body>&>;
    std::packaged_task<Result()> task(std::forward<Body>(body));
    std::future<Result> future = task.get_future();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    ThreadSlot slot = ThreadSlot::take(name);
    auto job = [slot = std::move(slot), task = std::move(task), finished]() mutable {
        task();
        task = {};  // what the body held goes before the task counts as finished
        finished->store(true);
    };
    std::thread thread;
    if (kMainThreadMayWait) {
        try {
            thread = std::thread(std::move(job));
        } catch (const std::system_error& e) {
            throwThreadStartFailed(name, e);
        }
    } else {
        using Job = decltype(job);
        auto owned = std::make_unique<Job>(std::move(job));
        detail::startDetached(name, &detail::runJob<Job>, owned.get());
        owned.release();  // the thread owns it now
    }
    return AsyncTask<Result>(std::move(future), std::move(thread), std::move(finished));
}

// While one lives, every thread start above fails as under an exhausted process limit.
class RefuseThreadStarts {
  public:
    RefuseThreadStarts();
    ~RefuseThreadStarts();
    RefuseThreadStarts(const RefuseThreadStarts&) = delete;
    RefuseThreadStarts& operator=(const RefuseThreadStarts&) = delete;
};

// While one lives, a start fails when `live` threads started above are still running, as in a
// browser with a pool of that many workers. The most seen at once is kept for the test to read.
class LimitThreadStarts {
  public:
    explicit LimitThreadStarts(int live);
    ~LimitThreadStarts();
    LimitThreadStarts(const LimitThreadStarts&) = delete;
    LimitThreadStarts& operator=(const LimitThreadStarts&) = delete;
    static int mostAtOnce();
};

}  // namespace engine
