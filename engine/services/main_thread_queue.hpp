#pragma once
// Hands callbacks from service worker threads (ad network, consent, analytics) to the main
// thread, where the frame loop runs them before any behaviour sees the result. A worker that
// promises a delivery for a game time makes the frame at that time wait for it, so runs stay
// deterministic however the threads are scheduled.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <utility>

#include "engine/services/game_clock.hpp"

namespace engine {

class MainThreadQueue {
  public:
    using Callback = std::function<void()>;
    struct Ticket {
        Micros due = 0;
        uint64_t id = 0;
    };

    // Main thread or worker: reserves a delivery for game time `due`. runDue(now >= due) waits
    // until deliver() has been called for the ticket.
    Ticket promise(Micros due);
    // Any thread: the callback for a promised ticket.
    void deliver(Ticket ticket, Callback callback);
    // Any thread: gives up a promise that will never be delivered (its worker did not start),
    // so no frame waits for it. A ticket delivered already is left as it is.
    void withdraw(Ticket ticket);
    // Any thread: a callback run at the next runDue, not waited for.
    void post(Callback callback);

    // Main thread: waits for every promise due by `now`, then runs the due callbacks in order
    // of due time, then of promise. Callbacks may promise and post again; those run next frame.
    // Where the main thread may not wait (a browser page), it runs those due before the first
    // promise still undelivered and leaves the rest for a later call.
    void runDue(Micros now);
    // Promised or delivered callbacks not yet run.
    size_t pending() const;

  private:
    using Key = std::pair<Micros, uint64_t>;
    mutable std::mutex m_mutex;
    std::condition_variable m_delivered;
    uint64_t m_nextId = 1;
    std::set<Key> m_awaited;
    std::map<Key, Callback> m_ready;
};

}  // namespace engine
