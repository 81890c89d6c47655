/*
 * Runs the sequences and delayed calls that a behaviour owns, taking the clock, the queue and
 * error reporting from the installed CoreHost. Control alternates between a coroutine and the
 * host's queue: startSequence() runs the first step, WaitSeconds queues the next one, and resume()
 * runs it and then decides whether the sequence goes on or is finished. A delayed call uses the
 * same queue but arrives in runDelayedCall(). Teardown can also happen with no host installed, and
 * then the queue and the trace are left alone.
 */
#include "engine/core/behaviour.hpp"

#include "engine/core/class_registry.hpp"
#include "engine/core/core_host.hpp"
#include "engine/core/object.hpp"
#include "engine/core/trace.hpp"

namespace engine {

bool isBehaviourPart(const Part& part) {
    return dynamic_cast<const Behaviour*>(&part) != nullptr;
}

namespace {
// Starts at 1 because 0 in m_running means that no step is executing. The counter is shared by all
// behaviours, so ids differ between them too.
uint64_t g_nextSequenceId = 1;

// The running engine, as the object model's host.
CoreHost& host() {
    return CoreHost::current();
}
// Asked on the teardown paths; startSequence() and invoke() go straight to host() and need one
// installed.
bool hosted() {
    return CoreHost::installed() != nullptr;
}
Scheduler& queue() {
    return host().sequenceQueue();
}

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
    m_shutDown = true;
    stopAllSequences();
    for (const auto& [name, ticket] : m_invokes) {
        if (hosted()) {
            queue().cancel(ticket);
        }
    }
    m_invokes.clear();
}

void Behaviour::startSequence(const std::string& name, TimedSequence sequence) {
    if (m_shutDown) {
        return;
    }
    TimedSequence::Handle handle = sequence.release();
    uint64_t id = g_nextSequenceId++;
    handle.promise().owner = this;
    handle.promise().id = id;
    handle.promise().due = host().gameNow();
    // Stored before the first step runs, since resume() finds the handle by its id.
    m_sequences.emplace(id, Running{name, handle});
    traceSequence(*this, name, "start");
    resume(id);
}

void Behaviour::resume(uint64_t id) {
    auto it = m_sequences.find(id);
    if (it == m_sequences.end()) {
        return;
    }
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
    // An exception that left the step is held in the promise and rethrown here to read its
    // message. It ends this sequence alone and outranks a stop request made in the same step.
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            const std::string where = object().path() + ":" + kind() + "." + it->second.name;
            host().reportCaughtException(where, e.what());
        }
        finish(id, "end");
    } else if (promise.stopRequested) {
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
    m_sequences.erase(it);
    if (hosted()) {
        // Drops the wake-up still queued for a suspended sequence; its callback holds a raw
        // pointer to this behaviour, which may be about to go.
        queue().cancel(running.handle.promise().ticket);
    }
    running.handle.destroy();
    if (hosted()) {
        traceSequence(*this, running.name, op);
    }
}

void Behaviour::stopAllSequences() {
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
    promise.due += duration;
    Behaviour* owner = promise.owner;
    uint64_t id = promise.id;
    // The callback carries the id, not the handle, so resume() can ignore a sequence that was
    // finished in the meantime.
    promise.ticket = queue().schedule(promise.due, [owner, id] { owner->resume(id); });
}

void Behaviour::invoke(const std::string& operation, double seconds) {
    const OperationInfo* op = classInfo() != nullptr ? classInfo()->operation(operation) : nullptr;
    // A class without info and an operation that takes an argument are both reported as unknown; a
    // delayed call has no argument to pass.
    if (op == nullptr || op->arg != ArgKind::None) {
        host().logError(object().path() + ":" + kind() + ": invoke of unknown operation '" +
                        operation + "'");
        return;
    }
    // A negative delay counts as 0, so the call falls due at the current game time.
    Micros due = host().gameNow() + toMicros(seconds < 0 ? 0 : seconds);
    auto ticket = std::make_shared<Scheduler::Ticket>(0);
    *ticket =
        queue().schedule(due, [this, operation, ticket] { runDelayedCall(operation, *ticket); });
    m_invokes.emplace(operation, *ticket);
}

void Behaviour::runDelayedCall(const std::string& operation, Scheduler::Ticket ticket) {
    auto range = m_invokes.equal_range(operation);
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == ticket) {
            m_invokes.erase(it);
            break;
        }
    }
    try {
        // invoke() lets through only an existing operation without an argument, so the lookup is
        // not tested and the empty value fits.
        classInfo()->operation(operation)->call(*this, std::monostate{});
    } catch (const std::exception& e) {
        const std::string where = object().path() + ":" + kind() + "." + operation;
        host().reportCaughtException(where, e.what());
    }
}

void Behaviour::cancelInvoke(const std::string& operation) {
    auto range = m_invokes.equal_range(operation);
    for (auto it = range.first; it != range.second; ++it) {
        queue().cancel(it->second);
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
            // The type is compared before the untyped pointer is read, so a function of another
            // class or signature simply does not match. The first match wins if one function is
            // registered under two names.
            if (op.calls && op.calls(type, member)) {
                return &op.name;
            }
        }
    }
    host().logError(object().path() + ":" + kind() + ": " + use +
                    " of a member function that is not a registered operation");
    return nullptr;
}

}  // namespace engine
