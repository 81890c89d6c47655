/*
 * Drives a behaviour's timed sequences and delayed calls on the engine's scheduler. A started
 * sequence is kept in m_sequences under a fresh id and run to its first wait; that wait schedules
 * a callback which comes back through resume() for the next step, until finish() destroys the
 * coroutine. Delayed calls are kept by operation name with their tickets, so they can be cancelled
 * or asked about. Both are ended by shutDown(), which the destructor also runs, because the
 * scheduled callbacks hold a plain pointer to the behaviour.
 */
#include "engine/behaviour.hpp"

#include "engine/class_registry.hpp"
#include "engine/crash_reporter.hpp"
#include "engine/engine.hpp"
#include "engine/object.hpp"
#include "engine/trace.hpp"

namespace engine {

bool isBehaviourPart(const Part& part) {
    return dynamic_cast<const Behaviour*>(&part) != nullptr;
}

namespace {
uint64_t g_nextSequenceId = 1;

void traceSequence(const Behaviour& owner, const std::string& name, const char* op) {
    if (tracing()) {
        trace("seq",
              {{"owner", owner.object().path() + ":" + owner.kind()}, {"name", name}, {"op", op}});
    }
}
}  // namespace

Behaviour::~Behaviour() {
    shutDown();
}

void Behaviour::shutDown() {
    if (m_shutDown) {
        return;
    }
    // Set before anything is stopped, so that startSequence() refuses a sequence begun while the
    // others are being torn down.
    m_shutDown = true;
    stopAllSequences();
    for (const auto& [name, ticket] : m_invokes) {
        if (Engine::installed()) {
            scheduler().cancel(ticket);
        }
    }
    m_invokes.clear();
}

void Behaviour::startSequence(const std::string& name, TimedSequence sequence) {
    if (m_shutDown) {
        return;
    }
    // From here the behaviour holds the coroutine, and finish() is where it gets destroyed.
    TimedSequence::Handle handle = sequence.release();
    uint64_t id = g_nextSequenceId++;
    handle.promise().owner = this;
    handle.promise().id = id;
    handle.promise().due = time().now();
    m_sequences.emplace(id, Running{name, handle});
    traceSequence(*this, name, "start");
    resume(id);
}

void Behaviour::resume(uint64_t id) {
    auto it = m_sequences.find(id);
    if (it == m_sequences.end()) {
        return;
    }
    // A step that starts another sequence nests a second resume(). With 5 running and 6 started,
    // m_running goes 5, 6, 5, so a later stopAllSequences() in step 5 still recognises its own id.
    uint64_t outer = m_running;
    m_running = id;
    {
        // A step leaves the reference label as it found it: built with clang 14, a step that
        // waited after a statement through a bound field left that field's label set while it
        // was suspended, and the next frame's updates traced under it.
        RefScope keep(nullptr);
        it->second.handle.resume();
    }
    m_running = outer;

    // The step may have started or stopped other sequences: look the entry up again.
    it = m_sequences.find(id);
    if (it == m_sequences.end()) {
        return;
    }
    TimedSequence::promise_type& promise = it->second.handle.promise();
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            const std::string where = object().path() + ":" + kind() + "." + it->second.name;
            log().error(where + ": " + e.what());
            reportCaughtException(where, e.what());
        }
        finish(id, "end");
    } else if (promise.stopRequested) {
        // Tested before done(), so a sequence stopped in what proves to be its last step is traced
        // as stopped.
        finish(id, "stopped");
    } else if (it->second.handle.done()) {
        finish(id, "end");
    }
}

void Behaviour::finish(uint64_t id, const char* op) {
    auto it = m_sequences.find(id);
    if (it == m_sequences.end()) {
        return;
    }
    Running running = std::move(it->second);
    // Out of the map before destroy(), which runs the destructors of the coroutine's locals; the
    // moved copy keeps the name for the trace.
    m_sequences.erase(it);
    if (Engine::installed()) {
        scheduler().cancel(running.handle.promise().ticket);
    }
    running.handle.destroy();
    if (Engine::installed()) {
        traceSequence(*this, running.name, op);
    }
}

void Behaviour::stopAllSequences() {
    // finish() erases from m_sequences, so the ids are copied before the loop that calls it.
    std::vector<uint64_t> ids;
    for (const auto& [id, running] : m_sequences) {
        ids.push_back(id);
    }
    for (uint64_t id : ids) {
        if (id == m_running) {
            // Its step is still executing: it ends when that step reaches its next wait.
            m_sequences.at(id).handle.promise().stopRequested = true;
        } else {
            finish(id, "stopped");
        }
    }
}

void WaitSeconds::await_suspend(TimedSequence::Handle handle) {
    TimedSequence::promise_type& promise = handle.promise();
    if (promise.stopRequested) {
        return;  // the owner ends it when the step returns
    }
    // Added to the previous due time, not to the current time, so late frames do not add up: for a
    // start at 10 s, waits of 2 s and 3 s fall due at 12 s and 15 s even if the first is served at
    // 12.1 s.
    promise.due += duration;
    Behaviour* owner = promise.owner;
    uint64_t id = promise.id;
    promise.ticket = scheduler().schedule(promise.due, [owner, id] { owner->resume(id); });
}

void Behaviour::invoke(const std::string& operation, double seconds) {
    const OperationInfo* op = classInfo() != nullptr ? classInfo()->operation(operation) : nullptr;
    if (op == nullptr || op->arg != ArgKind::None) {
        log().error(object().path() + ":" + kind() + ": invoke of unknown operation '" + operation +
                    "'");
        return;
    }
    Micros due = time().now() + toMicros(seconds < 0 ? 0 : seconds);
    // The callback needs the ticket that schedule() has yet to return, so both share a cell that
    // is filled in afterwards.
    auto ticket = std::make_shared<Scheduler::Ticket>(0);
    *ticket = scheduler().schedule(
        due, [this, operation, ticket] { runDelayedCall(operation, *ticket); });
    m_invokes.emplace(operation, *ticket);
}

void Behaviour::runDelayedCall(const std::string& operation, Scheduler::Ticket ticket) {
    // Removes just this call's entry, before the operation runs: a second pending call of the same
    // name stays, and an operation that invokes itself again adds a fresh entry.
    auto range = m_invokes.equal_range(operation);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == ticket) {
            m_invokes.erase(it);
            break;
        }
    }
    try {
        classInfo()->operation(operation)->call(*this, std::monostate{});
    } catch (const std::exception& e) {
        const std::string where = object().path() + ":" + kind() + "." + operation;
        log().error(where + ": " + e.what());
        reportCaughtException(where, e.what());
    }
}

void Behaviour::cancelInvoke(const std::string& operation) {
    auto range = m_invokes.equal_range(operation);
    for (auto it = range.first; it != range.second; ++it) {
        scheduler().cancel(it->second);
    }
    m_invokes.erase(range.first, range.second);
}

bool Behaviour::isInvoking(const std::string& operation) const {
    return m_invokes.count(operation) != 0;
}

const std::string* Behaviour::registeredOperation(const std::type_info& type, const void* member,
                                                  const char* use) const {
    if (classInfo() != nullptr) {
        for (const OperationInfo& op : classInfo()->operations) {
            if (op.calls && op.calls(type, member)) {
                return &op.name;
            }
        }
    }
    log().error(object().path() + ":" + kind() + ": " + use +
                " of a member function that is not a registered operation");
    return nullptr;
}

}  // namespace engine
