#pragma once
// A fixture behaviour: runs one timed sequence of the waits it is given, toggling its target
// at each step and recording when each step ran.

#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"

namespace testing_support {

class SequenceProbe : public engine::Behaviour {
  public:
    WC_CLASS(SequenceProbe);
    static void describe(engine::ClassBuilder<SequenceProbe>& c);

    WC_FIELD(std::vector<float>, waits);
    WC_OPTIONAL_FIELD(engine::SceneRef, target);
    WC_FIELD(bool, keepAcrossLoads) = false;

    std::vector<double> stepTimes;
    int count = 0;
    int destroyed = 0;

    void start() override;
    void onDestroy() override { ++destroyed; }

    void Count() { ++count; }
    void Add(int amount) { count += amount; }
    void Run() { startSequence("steps", steps(waits)); }
    // A sequence that holds a reference label over its one wait of a second, as a statement's
    // temporaries kept alive over the suspension that follows it would.
    void HoldLabel() { startSequence("held", labelHeldOverWait()); }
    void Stop() { stopAllSequences(); }
    void Load(const std::string& scene);

  private:
    engine::TimedSequence steps(std::vector<float> list);
    engine::TimedSequence labelHeldOverWait();
};

void registerProbe(engine::ClassRegistry& registry);

}  // namespace testing_support
