// The composition root: systems run in the order of the system table whatever order they are
// handed over in, input sources by input priority, and a name the table lacks is refused.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/system_table.hpp"
#include "support/sequence_probe.hpp"
#include "support/test_runtime.hpp"

using testing_support::TestRuntime;

namespace {

// Writes its name into a shared log from the hooks the test looks at.
class HookLog final : public runtime::System {
  public:
    HookLog(std::string name, std::vector<std::string>& log)
        : m_name(std::move(name)), m_log(log) {}
    void input(runtime::World&) override { m_log.push_back("input " + m_name); }
    void lateUpdate(runtime::World&, engine::Micros) override { m_log.push_back("late " + m_name); }

  private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

TEST(SystemTable, RunsSystemsInTableOrderAndInputSourcesByPriority) {
    TestRuntime test(testing_support::fixtureContent(), testing_support::registerProbe);
    std::vector<std::string> log;
    app::SystemSet systems(test.rt());
    // Handed over back to front: the table, not this order, decides.
    for (const char* name : {"autoplay", "audio", "autopilot", "movers", "player input"}) {
        systems.add(name, std::make_unique<HookLog>(name, log));
    }
    EXPECT_TRUE(log.empty());
    systems.commit();
    test.start("Probe");
    test.rt().step();
    EXPECT_EQ(log, (std::vector<std::string>{"input player input", "input movers", "input audio",
                                             "input autoplay", "input autopilot",
                                             "late player input", "late movers", "late autopilot",
                                             "late audio", "late autoplay"}))
        << "the autopilot's input comes last, so that its controls win";
}

TEST(SystemTable, RefusesUnknownAndRepeatedNames) {
    TestRuntime test(testing_support::fixtureContent(), testing_support::registerProbe);
    std::vector<std::string> log;
    app::SystemSet systems(test.rt());
    EXPECT_THROW(systems.add("phsyics", std::make_unique<HookLog>("x", log)), std::logic_error);
    systems.add("physics", std::make_unique<HookLog>("a", log));
    EXPECT_THROW(systems.add("physics", std::make_unique<HookLog>("b", log)), std::logic_error);
}

}  // namespace
