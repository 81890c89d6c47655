/*
 * Answers dependency checks and records analytics events. Each check runs on its own worker, which
 * queues an answer for the main thread and then sleeps on a shared Check until that answer
 * releases it. The main thread stays blocked while the worker runs the continuation, then joins
 * it, so the two never run game code at the same time. Events take a separate path: one mutex
 * guards the output file and its failure flag.
 */
#include "sdk/analytics_service.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/trace.hpp"
#include "engine/engine.hpp"
#include "engine/services/thread_start.hpp"

namespace sdk {

// State shared by one worker and the main thread, guarded by mutex. It goes from Waiting to Run to
// Done, or from Waiting to Cancelled.
struct AnalyticsService::Check {
    enum class State { Waiting, Run, Cancelled, Done };
    std::mutex mutex;
    std::condition_variable changed;
    State state = State::Waiting;
    std::thread worker;

    void set(State next) {
        {
            std::lock_guard lock(mutex);
            state = next;
        }
        changed.notify_all();
    }
};

AnalyticsService::AnalyticsService(const std::filesystem::path& dataDir,
                                   engine::DependencyStatus status,
                                   engine::MainThreadQueue& mainThread,
                                   const engine::GameClock& clock)
    : m_status(status),
      m_mainThread(mainThread),
      m_clock(clock),
      m_eventsPath(dataDir / "analytics.jsonl") {}

// Checks never answered (the run ended first) are cancelled: their continuations do not run.
AnalyticsService::~AnalyticsService() {
    for (auto& check : m_checks) {
        {
            std::lock_guard lock(check->mutex);
            if (check->state == Check::State::Waiting) {
                check->state = Check::State::Cancelled;
            }
        }
        check->changed.notify_all();
        if (check->worker.joinable()) {
            check->worker.join();
        }
    }
}

void AnalyticsService::checkAndFixDependencies(Continuation then) {
    // Drops the checks whose worker answer() has already joined.
    std::erase_if(m_checks, [](const std::shared_ptr<Check>& c) { return !c->worker.joinable(); });
    engine::MainThreadQueue::Ticket ticket = m_mainThread.promise(m_clock.now());
    // Copied, so a later setStatus() does not change a check already under way.
    const engine::DependencyStatus status = m_status;
    if (!engine::kMainThreadMayWait) {
        // A browser page may not wait for a worker (whose file writes its thread serves), so
        // the continuation runs on the page's thread, at the frame point a worker's would.
        m_mainThread.deliver(ticket, [then, status] { then(status); });
        return;
    }
    auto check = std::make_shared<Check>();
    engine::MainThreadQueue& queue = m_mainThread;
    auto work = [check, ticket, status, &queue, then] {
        queue.deliver(ticket, [check] { answer(*check); });
        std::unique_lock lock(check->mutex);
        // The predicate covers an answer that sets Run before this wait begins.
        check->changed.wait(lock, [&] { return check->state != Check::State::Waiting; });
        if (check->state != Check::State::Run) {
            return;
        }
        // set() locks this same mutex, so keeping it here would deadlock. The continuation must
        // not wait for the main thread, which is blocked in answer() until Done.
        lock.unlock();
        then(status);
        check->set(Check::State::Done);
    };
    try {
        check->worker = engine::startThread("analytics dependency check", std::move(work));
    } catch (const std::system_error&) {
        // No worker, no answer: the frame must not wait for one, and the check has failed.
        m_mainThread.withdraw(ticket);
        // Still usable after the move of work, because the lambda captured a copy.
        then(engine::DependencyStatus::Unknown);
        return;
    }
    m_checks.push_back(std::move(check));
}

// Main thread, from the frame loop: lets the worker run the continuation and waits for it.
void AnalyticsService::answer(Check& check) {
    std::unique_lock lock(check.mutex);
    // A check cancelled by the destructor has no worker left to wait for.
    if (check.state != Check::State::Waiting) {
        return;
    }
    // Assigned directly because set() would lock the mutex already held here.
    check.state = Check::State::Run;
    check.changed.notify_all();
    check.changed.wait(lock, [&] { return check.state == Check::State::Done; });
    lock.unlock();
    check.worker.join();
}

engine::AnalyticsApp AnalyticsService::defaultApp() {
    return {"[DEFAULT]"};
}

void AnalyticsService::logEvent(const std::string& name) {
    // Keys keep this order: "jump" at 1.5 seconds gives {"t":1.5,"name":"jump","params":{}}.
    nlohmann::ordered_json line = {{"t", engine::toSeconds(m_clock.now())},
                                   {"name", name},
                                   {"params", nlohmann::json::object()}};
    {
        std::lock_guard lock(m_fileMutex);
        std::string failed;
        if (!m_events.isOpen()) {
            failed = m_events.open(m_eventsPath);
        }
        // The replace handler substitutes invalid UTF-8 in a name, where the default would throw.
        if (failed.empty()) {
            failed = m_events.append(
                line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n');
        }
        // Closing makes the next event try to open the file again.
        if (!failed.empty()) {
            m_events.close();
            if (!m_eventsFailing && engine::Engine::installed()) {
                engine::log().error("analytics: " + failed + "; events are dropped");
            }
        }
        m_eventsFailing = !failed.empty();
    }
    if (engine::tracing()) {
        engine::trace("analytics", {{"name", name}});
    }
}

}  // namespace sdk
