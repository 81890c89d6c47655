#pragma once
// The PhysicsZones fixture as contact tests use it: a kinematic car on waypoints (at z = -20,
// 4 m long, 20 m/s when its follower is on: -20 to 60 and back, 8 s a lap) and trigger zones A
// (z 8..12) and B (z 38..42), each object carrying a log of what it hears.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/engine.hpp"
#include "engine/parts/waypoint_follower.hpp"
#include "support/test_runtime.hpp"

namespace testing_support {

// Records what its object hears, with the time.
class ContactLog : public engine::Behaviour {
  public:
    std::vector<std::string> events;
    std::vector<double> times;
    std::function<void(engine::Object& self)> onEnter;

    void onTriggerEnter(engine::Object& other) override {
        record("enter " + other.name());
        if (onEnter) {
            onEnter(object());
        }
    }
    void onTriggerExit(engine::Object& other) override { record("exit " + other.name()); }

  private:
    void record(std::string event) {
        events.push_back(std::move(event));
        times.push_back(engine::time().seconds());
    }
};

struct ContactZones {
    TestRuntime test{fixtureContent()};
    ContactLog* car;
    ContactLog* zoneA;
    ContactLog* zoneB;

    // The car stands still until drive(), unless `driving`.
    explicit ContactZones(bool driving) {
        test.start("PhysicsZones");
        car = &obj("Car").add<ContactLog>();
        zoneA = &obj("ZoneA").add<ContactLog>();
        zoneB = &obj("ZoneB").add<ContactLog>();
        if (driving) {
            drive();
        }
    }
    engine::Object& obj(const char* path) { return *test.rt().find(path); }
    void drive() { obj("Car").get<engine::WaypointFollower>()->setEnabled(true); }
    void runFor(double seconds) { test.runUntil(engine::time().seconds() + seconds); }
};

}  // namespace testing_support
