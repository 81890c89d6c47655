#pragma once
// Starts the game's worker threads. A thread can fail to start (a process or memory limit):
// std::system_error is thrown then, as std::thread does, and each caller has a way on without
// the thread. Tests make every start fail for a while with RefuseThreadStarts.

#include <future>
#include <thread>
#include <utility>

namespace engine {

// Throws std::system_error (resource_unavailable_try_again) while starts are refused.
void checkThreadStart();

template <class Body>
std::thread startThread(Body&& body) {
    checkThreadStart();
    return std::thread(std::forward<Body>(body));
}

template <class Body>
auto startAsync(Body&& body) {
    checkThreadStart();
    return std::async(std::launch::async, std::forward<Body>(body));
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
