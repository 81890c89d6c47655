// Trigger contacts: a kinematic car on waypoints shuttles through two trigger zones; behaviours
// on both sides hear each begin and end once, and nothing once a side is switched off.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/behaviour.hpp"
#include "engine/parts/box_collider.hpp"
#include "engine/parts/waypoint_follower.hpp"
#include "support/contact_zones.hpp"

using testing_support::TestRuntime;

namespace {

using testing_support::ContactLog;
using Events = std::vector<std::string>;

// The car shuttles from the start.
struct Zones : testing_support::ContactZones {
    Zones() : ContactZones(/*driving=*/true) {}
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
