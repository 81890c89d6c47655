#pragma once
// The base of every game behaviour: lifecycle hooks called by the frame loop, timed sequences
// and delayed calls that it owns and that end with it.

#include <map>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/part.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/core/timed_sequence.hpp"

namespace engine {

class Object;

class Behaviour : public Part {
  public:
    Behaviour() = default;
    ~Behaviour() override;

    // Lifecycle, in frame-loop order: awake when created, start in the first frame its object
    // is active, update every frame while active and enabled.
    virtual void awake() {}
    virtual void start() {}
    virtual void update() {}
    virtual void onTriggerEnter(Object& /*other*/) {}
    virtual void onTriggerExit(Object& /*other*/) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onDestroy() {}

    // Runs `sequence` up to its first wait, then returns. `name` appears in the trace.
    void startSequence(const std::string& name, TimedSequence sequence);
    // Ends every sequence this behaviour owns; none of their later steps run.
    void stopAllSequences();
    size_t runningSequences() const { return m_sequences.size(); }

    // Calls the public operation `operation` of this behaviour after `seconds`.
    void invoke(const std::string& operation, double seconds);
    // Cancels every pending delayed call of that name.
    void cancelInvoke(const std::string& operation);
    bool isInvoking(const std::string& operation) const;

    // Typed delayed calls: `invoke(&GamePlayVorn::RadioOn, 2)` is `invoke("RadioOn", 2)` with
    // the name checked by the compiler. They go by the operation's registered name, so calls
    // scheduled either way are one and the same to cancel and to ask about.
    template <class T>
    void invoke(void (T::*operation)(), double seconds) {
        if (const std::string* name = operationName(operation, "invoke")) {
            invoke(*name, seconds);
        }
    }
    template <class T>
    void cancelInvoke(void (T::*operation)()) {
        if (const std::string* name = operationName(operation, "cancelInvoke")) {
            cancelInvoke(*name);
        }
    }
    template <class T>
    bool isInvoking(void (T::*operation)()) const {
        const std::string* name = operationName(operation, "isInvoking");
        return name != nullptr && isInvoking(*name);
    }
    // The registered name of the operation that calls `member`; null, with an error line naming
    // `use`, when this behaviour's class registers no such operation.
    template <class T>
    const std::string* operationName(void (T::*member)(), const char* use) const {
        static_assert(std::is_base_of_v<Behaviour, T>, "an operation of a behaviour");
        return registeredOperation(typeid(member), &member, use);
    }
    const std::string* registeredOperation(const std::type_info& type, const void* member,
                                           const char* use) const;

    // Frame-loop state, kept by the runtime.
    int startOrder = 0;
    bool awoken = false;
    bool started = false;
    uint64_t visitPass = 0;  // the last frame-loop pass that reached it

    // Ends everything this behaviour owns: called on destruction, before its object goes.
    void shutDown();

  private:
    friend struct WaitSeconds;
    struct Running {
        std::string name;
        TimedSequence::Handle handle;
    };

    void resume(uint64_t id);
    void finish(uint64_t id, const char* op);
    void runDelayedCall(const std::string& operation, Scheduler::Ticket ticket);

    std::map<uint64_t, Running> m_sequences;
    std::multimap<std::string, Scheduler::Ticket> m_invokes;
    uint64_t m_running = 0;  // id of the sequence whose step is executing, 0 if none
    bool m_shutDown = false;
};

}  // namespace engine
