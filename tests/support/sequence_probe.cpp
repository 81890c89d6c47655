/*
 * Registers the operations that tests can invoke by name, and supplies the two coroutine bodies
 * that Run and HoldLabel hand to startSequence.
 */
#include "support/sequence_probe.hpp"

#include <memory>
#include <string>

#include "engine/core/trace.hpp"
#include "engine/engine.hpp"
#include "engine/services/scene_manager.hpp"

namespace testing_support {

void SequenceProbe::describe(engine::ClassBuilder<SequenceProbe>& c) {
    WC_OP(c, Count);
    WC_OP(c, Add);
    WC_OP(c, Run);
    WC_OP(c, Stop);
    WC_OP(c, Load);
}

void SequenceProbe::start() {
    if (keepAcrossLoads) {
        engine::scenes().dontDestroyOnLoad(object());
    }
    if (!waits.empty()) {
        Run();
    }
}

void SequenceProbe::Load(const std::string& scene) {
    engine::scenes().loadScene(scene);
}

// Takes the list by value so the coroutine keeps its own copy: a test may reassign waits while an
// earlier sequence is still suspended.
engine::TimedSequence SequenceProbe::steps(std::vector<float> list) {
    for (float seconds : list) {
        co_await engine::wait(seconds);
        // Waits add up: 1.5, 2 and 0.25 begun at 0 record 1.5, 3.5 and 3.75.
        stepTimes.push_back(engine::time().seconds());
        if (target.isBound()) {
            target.setActive(!target.object().activeSelf());
        }
    }
}

engine::TimedSequence SequenceProbe::labelHeldOverWait() {
    // Static, since the scope is given its address and outlives the suspension.
    static const std::string label = "SequenceProbe.held";
    auto held = std::make_unique<engine::RefScope>(&label);
    co_await engine::wait(1);
}

void registerProbe(engine::ClassRegistry& registry) {
    registry.add<SequenceProbe>();
}

}  // namespace testing_support
