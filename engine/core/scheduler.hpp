#pragma once
// A queue of callbacks ordered by integer due time, then by the order they were scheduled.
// Sequence steps and delayed calls both run from here; a frame in which nothing is due costs
// one look at the front of the queue, however many are pending.

#include <cstdint>
#include <functional>
#include <queue>
#include <unordered_map>
#include <vector>

#include "engine/core/game_time.hpp"

namespace engine {

class Scheduler {
  public:
    using Ticket = uint64_t;
    using Callback = std::function<void()>;

    Ticket schedule(Micros due, Callback callback);
    // Cancelling a ticket that already ran or was cancelled does nothing.
    void cancel(Ticket ticket);
    bool isPending(Ticket ticket) const { return m_callbacks.count(ticket) != 0; }

    // Runs every callback due at or before `now`, earliest first. Callbacks scheduled while
    // running that are already due run in the same pass.
    void runDue(Micros now);

    size_t pending() const { return m_callbacks.size(); }
    void clear();

  private:
    struct Entry {
        Micros due;
        Ticket ticket;
        bool operator>(const Entry& o) const {
            return due != o.due ? due > o.due : ticket > o.ticket;
        }
    };

    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> m_queue;
    std::unordered_map<Ticket, Callback> m_callbacks;
    Ticket m_next = 1;
};

}  // namespace engine
