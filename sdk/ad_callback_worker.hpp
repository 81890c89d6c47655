#pragma once
// The service thread of the simulated ad network and consent service: results are decided on
// the main thread, promised to the main-thread queue for their game time, and delivered from
// here, as a real SDK calls back from its own thread. When the thread cannot start, each result
// is delivered as it is promised, and still runs in its frame.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/services/main_thread_queue.hpp"

namespace sdk {

class AdCallbackWorker {
  public:
    explicit AdCallbackWorker(engine::MainThreadQueue& queue);
    ~AdCallbackWorker();
    AdCallbackWorker(const AdCallbackWorker&) = delete;
    AdCallbackWorker& operator=(const AdCallbackWorker&) = delete;

    // Main thread: `callback` runs on the main thread in the first frame at or after `due`.
    void deliverAt(engine::Micros due, engine::MainThreadQueue::Callback callback);

  private:
    void run();

    engine::MainThreadQueue& m_queue;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::pair<engine::MainThreadQueue::Ticket, engine::MainThreadQueue::Callback>>
        m_jobs;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace sdk
