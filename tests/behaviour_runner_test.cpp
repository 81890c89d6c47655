// The behaviour lifecycle passes: a pass reaches behaviours that earlier ones switch on or off,
// and one that moves an object to the survivors mid-pass does not make anyone run twice.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/engine.hpp"
#include "engine/services/scene_manager.hpp"
#include "support/test_runtime.hpp"

namespace {

using Calls = std::vector<std::string>;

// Notes each hook it gets, with the frame; what it does in start and update is up to the test.
class Recorder : public engine::Behaviour {
  public:
    Recorder(std::string name, Calls& calls) : m_name(std::move(name)), m_calls(calls) {}
    void awake() override { note("awake"); }
    void start() override {
        note("start");
        if (onStart) {
            onStart();
        }
    }
    void update() override {
        note("update");
        if (onUpdate) {
            onUpdate();
        }
    }
    std::function<void()> onStart;
    std::function<void()> onUpdate;

  private:
    void note(const char* hook) {
        m_calls.push_back(m_name + " " + hook + " " + std::to_string(engine::time().frame()));
    }
    std::string m_name;
    Calls& m_calls;
};

struct Frames {
    testing_support::TestRuntime test;
    Calls calls;
    std::shared_ptr<engine::Object> a = std::make_shared<engine::Object>("A");
    std::shared_ptr<engine::Object> b = std::make_shared<engine::Object>("B");
    Recorder* ra = &a->add<Recorder>("A", calls);
    Recorder* rb = &b->add<Recorder>("B", calls);

    void start() {
        auto scene = std::make_unique<runtime::Scene>();
        scene->name = "Fixture";
        scene->addRoot(a);
        scene->addRoot(b);
        test.rt().start(std::move(scene));
    }
};

TEST(BehaviourRunner, OneSwitchedOnEarlierInThePassRunsInTheSamePass) {
    Frames run;
    run.b->setActiveSilently(false);
    run.ra->onStart = [&] { run.b->setActive(true); };
    run.start();
    run.test.rt().step();
    EXPECT_EQ(run.calls,
              (Calls{"A awake 0", "A start 0", "B start 0", "A update 0", "B update 0"}));
}

TEST(BehaviourRunner, OneSwitchedOffEarlierInThePassIsSkipped) {
    Frames run;
    run.start();
    run.test.rt().step();
    run.calls.clear();
    run.ra->onUpdate = [&] { run.b->setActive(false); };
    run.test.rt().step();
    EXPECT_EQ(run.calls, Calls{"A update 1"});
}

TEST(BehaviourRunner, MovingAnObjectToTheSurvivorsMidPassRunsNobodyTwice) {
    Frames run;
    run.rb->onStart = [&] { engine::scenes().dontDestroyOnLoad(*run.b); };
    run.start();
    run.test.rt().step();
    run.test.rt().step();
    // From its move on, B runs with the survivors, ahead of the scene.
    EXPECT_EQ(run.calls, (Calls{"A awake 0", "B awake 0", "A start 0", "B start 0", "B update 0",
                                "A update 0", "B update 1", "A update 1"}));
}

}  // namespace
