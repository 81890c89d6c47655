/*
 * Callbacks live in a map by ticket while the queue holds only due times, so cancel touches the
 * map alone and runDue skips the leftover entry when it surfaces.
 */
#include "engine/core/scheduler.hpp"

namespace engine {

Scheduler::Ticket Scheduler::schedule(Micros due, Callback callback) {
    Ticket ticket = m_next++;
    m_callbacks.emplace(ticket, std::move(callback));
    m_queue.push({due, ticket});
    return ticket;
}

void Scheduler::cancel(Ticket ticket) {
    m_callbacks.erase(ticket);
}

void Scheduler::runDue(Micros now) {
    while (!m_queue.empty() && m_queue.top().due <= now) {
        Entry entry = m_queue.top();
        m_queue.pop();
        auto it = m_callbacks.find(entry.ticket);
        if (it == m_callbacks.end()) {
            continue;  // cancelled
        }
        // Moved out and erased before the call, so the callback itself may schedule, cancel or
        // clear.
        Callback callback = std::move(it->second);
        m_callbacks.erase(it);
        callback();
    }
}

void Scheduler::clear() {
    m_callbacks.clear();
    m_queue = {};
}

}  // namespace engine
