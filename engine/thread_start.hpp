#pragma once
// Starts the game's worker threads. A thread can fail to start (a process or memory limit):
// std::system_error is thrown then, naming the thread ("cannot start the save writer thread:
// Resource temporarily unavailable"), and each caller has a way on without it or ends the run
// with that message. Tests make every start fail for a while with RefuseThreadStarts.

#include <future>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

namespace engine {

// Throws std::system_error (resource_unavailable_try_again) while starts are refused.
void checkThreadStart(const char* name);
// The error of a thread named `name` that could not start.
[[noreturn]] void throwThreadStartFailed(const char* name, const std::system_error& cause);

template <class Body>
std::thread startThread(const char* name, Body&& body) {
    checkThreadStart(name);
    try {
        return std::thread(std::forward<Body>(body));
    } catch (const std::system_error& e) {
        throwThreadStartFailed(name, e);
    }
}

template <class Body>
auto startAsync(const char* name, Body&& body) {
    checkThreadStart(name);
    try {
        return std::async(std::launch::async, std::forward<Body>(body));
    } catch (const std::system_error& e) {
        throwThreadStartFailed(name, e);
    }
}

// While one lives, every thread start above fails as under an exhausted process limit.
class RefuseThreadStarts {
  public:
    RefuseThreadStarts();
    ~RefuseThreadStarts();
    RefuseThreadStarts(const RefuseThreadStarts&) = delete;
    RefuseThreadStarts& operator=(const RefuseThreadStarts&) = delete;
};

}  // namespace engine
