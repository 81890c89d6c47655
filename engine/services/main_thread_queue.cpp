/*
 * Moves each promised key from an awaited set to a ready map on delivery, both sorted by due time
 * and then id, and runs the ready ones up to the frame's time. One mutex guards both containers
 * and the id counter. Delivery or withdrawal wakes a frame blocked on an awaited key.
 */
#include "engine/services/main_thread_queue.hpp"

#include <vector>

#include "engine/services/thread_start.hpp"

namespace engine {

MainThreadQueue::Ticket MainThreadQueue::promise(Micros due) {
    std::lock_guard lock(m_mutex);
    Ticket ticket{due, m_nextId++};
    m_awaited.insert({ticket.due, ticket.id});
    return ticket;
}

void MainThreadQueue::deliver(Ticket ticket, Callback callback) {
    {
        std::lock_guard lock(m_mutex);
        Key key{ticket.due, ticket.id};
        if (m_awaited.erase(key) == 0) {
            return;  // never promised, or delivered twice: the first delivery stands
        }
        m_ready.emplace(key, std::move(callback));
    }
    m_delivered.notify_all();
}

void MainThreadQueue::withdraw(Ticket ticket) {
    {
        std::lock_guard lock(m_mutex);
        m_awaited.erase(Key{ticket.due, ticket.id});
    }
    m_delivered.notify_all();
}

void MainThreadQueue::post(Callback callback) {
    std::lock_guard lock(m_mutex);
    // Due 0 sorts a post ahead of promises with later due times; the id keeps posts in order of
    // arrival.
    m_ready.emplace(Key{0, m_nextId++}, std::move(callback));
}

void MainThreadQueue::runDue(Micros now) {
    std::vector<Callback> due;
    {
        std::unique_lock lock(m_mutex);
        if (m_ready.empty() && m_awaited.empty()) {
            return;
        }
        // The largest id takes in every key due at now: with now 500, {500, 7} runs and {501, 2}
        // stays.
        Key last{now, UINT64_MAX};
        if (kMainThreadMayWait) {
            m_delivered.wait(lock,
                             [&] { return m_awaited.empty() || m_awaited.begin()->first > now; });
        } else if (!m_awaited.empty() && m_awaited.begin()->first <= now) {
            // A browser page must not wait: what is due after the first undelivered promise
            // waits for a later frame, in order.
            last = *m_awaited.begin();
        }
        auto end = m_ready.upper_bound(last);
        for (auto it = m_ready.begin(); it != end; ++it) {
            due.push_back(std::move(it->second));
        }
        m_ready.erase(m_ready.begin(), end);
    }
    // The lock is released by here: a callback that promises or posts takes the same mutex and
    // would deadlock.
    for (Callback& callback : due) {
        callback();
    }
}

size_t MainThreadQueue::pending() const {
    std::lock_guard lock(m_mutex);
    return m_awaited.size() + m_ready.size();
}

}  // namespace engine
