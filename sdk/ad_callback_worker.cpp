/*
 * Carries callbacks from the main thread through a service thread back to the main-thread queue.
 * deliverAt first takes a ticket from the queue, then hands ticket and callback to run, which
 * delivers them in the order they were queued. m_mutex guards the jobs and the stop flag.
 */
#include "sdk/ad_callback_worker.hpp"

#include <string>
#include <system_error>

#include "engine/access/log.hpp"
#include "engine/services/thread_start.hpp"

namespace sdk {

AdCallbackWorker::AdCallbackWorker(engine::MainThreadQueue& queue) : m_queue(queue) {
    if (!engine::kMainThreadMayWait) {
        return;  // a page's frame may not wait for a worker: callbacks are handed over in place
    }
    try {
        m_thread = engine::startThread("ad callback", [this] { run(); });
    } catch (const std::system_error& e) {
        engine::log().error(std::string("ads: could not start the callback thread (") + e.what() +
                            "); callbacks are handed over on the main thread");
    }
}

// Every promise is delivered before the thread ends, so no frame waits for it forever.
AdCallbackWorker::~AdCallbackWorker() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void AdCallbackWorker::deliverAt(engine::Micros due, engine::MainThreadQueue::Callback callback) {
    // Promised before the hand-over, so the queue knows of the callback before the worker can
    // deliver it.
    engine::MainThreadQueue::Ticket ticket = m_queue.promise(due);
    if (!m_thread.joinable()) {
        m_queue.deliver(ticket, std::move(callback));
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        m_jobs.emplace_back(ticket, std::move(callback));
    }
    m_wake.notify_one();
}

void AdCallbackWorker::run() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
        // A stop alone does not end the loop: jobs still queued are delivered first.
        if (m_jobs.empty()) {
            return;
        }
        auto job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Delivered without the lock, so deliverAt can queue more jobs meanwhile.
        lock.unlock();
        m_queue.deliver(job.first, std::move(job.second));
        lock.lock();
    }
}

}  // namespace sdk
