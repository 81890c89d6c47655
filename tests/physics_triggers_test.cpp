// Trigger contacts: a kinematic car on waypoints shuttles through two trigger zones; behaviours
// on both sides hear each begin and end once, and nothing once a side is switched off.

#include <gtest/gtest.h>

#include <functional>

#include "engine/behaviour.hpp"
#include "engine/parts/box_collider.hpp"
#include "engine/parts/waypoint_follower.hpp"
#include "support/test_runtime.hpp"

using testing_support::TestRuntime;

namespace {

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

using Events = std::vector<std::string>;

// The car runs from z = -20 to 60 and back at 20 m/s once its follower is on: 8 s a lap,
// through zone A (z 8..12) and zone B (z 38..42). It is 4 m long.
struct Zones {
    TestRuntime test{testing_support::fixtureContent()};
    ContactLog* car;
    ContactLog* zoneA;
    ContactLog* zoneB;

    Zones() {
        test.start("PhysicsZones");
        car = &obj("Car").add<ContactLog>();
        zoneA = &obj("ZoneA").add<ContactLog>();
        zoneB = &obj("ZoneB").add<ContactLog>();
        obj("Car").get<engine::WaypointFollower>()->setEnabled(true);
    }
    engine::Object& obj(const char* path) { return *test.rt().find(path); }
};

}  // namespace

TEST(PhysicsTriggers, OneBeginAndOneEndPerPass) {
    Zones z;
    z.test.runUntil(8);
    EXPECT_EQ(z.car->events, (Events{"enter ZoneA", "exit ZoneA", "enter ZoneB", "exit ZoneB",
                                     "enter ZoneB", "exit ZoneB", "enter ZoneA", "exit ZoneA"}));
    EXPECT_EQ(z.zoneA->events, (Events{"enter Car", "exit Car", "enter Car", "exit Car"}));
    EXPECT_EQ(z.zoneB->events, (Events{"enter Car", "exit Car", "enter Car", "exit Car"}));
    // The front reaches zone A at z = 8 after 26 m; the step after the move sees it.
    ASSERT_FALSE(z.zoneA->times.empty());
    EXPECT_NEAR(z.zoneA->times[0], 26.0 / 20, 2.0 / 60);
    // The car is no truck: no contact lines.
    EXPECT_TRUE(z.test.trace("contact").empty());
}

TEST(PhysicsTriggers, SwitchedOffSideReportsNothingFurther) {
    struct Case {
        const char* what;
        std::function<void(Zones&)> switchOff;
        Events zoneB;  // the car never reaches zone B's second pass once it is off
    };
    Events passes{"enter Car", "exit Car", "enter Car", "exit Car"};
    std::vector<Case> cases = {
        {"car collider disabled",
         [](Zones& z) { z.obj("Car").get<engine::BoxCollider>()->setEnabled(false); },
         {}},
        {"car deactivated", [](Zones& z) { z.obj("Car").setActive(false); }, {}},
        {"zone collider disabled",
         [](Zones& z) { z.obj("ZoneA").get<engine::BoxCollider>()->setEnabled(false); }, passes},
        {"zone deactivated", [](Zones& z) { z.obj("ZoneA").setActive(false); }, passes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Zones z;
        z.test.runUntil(1.5);  // the car is inside zone A
        ASSERT_EQ(z.zoneA->events, Events{"enter Car"});
        c.switchOff(z);
        z.test.runUntil(8);
        EXPECT_EQ(z.zoneA->events, Events{"enter Car"});
        EXPECT_EQ(z.zoneB->events, c.zoneB);
    }
}

TEST(PhysicsTriggers, SwitchedBackOnInsideIsANewEntry) {
    Zones z;
    z.test.runUntil(1.4);
    auto* collider = z.obj("ZoneA").get<engine::BoxCollider>();
    collider->setEnabled(false);
    z.test.runUntil(1.5);
    collider->setEnabled(true);
    z.test.runUntil(2);
    EXPECT_EQ(z.zoneA->events, (Events{"enter Car", "enter Car", "exit Car"}));
}

TEST(PhysicsTriggers, ZoneMayDeactivateItselfInItsOwnHandler) {
    Zones z;
    z.zoneA->onEnter = [](engine::Object& self) { self.setActive(false); };
    z.test.runUntil(8);
    EXPECT_EQ(z.zoneA->events, Events{"enter Car"});
    EXPECT_EQ(z.car->events,
              (Events{"enter ZoneA", "enter ZoneB", "exit ZoneB", "enter ZoneB", "exit ZoneB"}));
    EXPECT_FALSE(z.obj("ZoneA").activeSelf());
}
