// Contacts and scenery when the logic moves, switches or destroys colliders mid-scene: zones
// put onto a standing car, the order of contacts that start and end in one step, switching a
// side off and on inside a zone, destruction, a body kept across a load, and static scenery
// that follows its object.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/behaviour.hpp"
#include "engine/parts/box_collider.hpp"
#include "engine/parts/waypoint_follower.hpp"
#include "support/contact_zones.hpp"

using testing_support::ContactLog;
using testing_support::TestRuntime;

namespace {

using Events = std::vector<std::string>;

// The car stands at z = -20 until it is driven.
struct Zones : testing_support::ContactZones {
    Zones() : ContactZones(/*driving=*/false) {}
};

const engine::Vec3 kAtCar{0, 1, -20};

}  // namespace

TEST(PhysicsContacts, ZoneMovedOntoAStandingCarBeginsAndMovedAwayEnds) {
    Zones z;
    z.runFor(0.5);
    ASSERT_TRUE(z.car->events.empty());
    z.obj("ZoneB").setPosition(kAtCar);
    z.runFor(0.1);
    EXPECT_EQ(z.car->events, Events{"enter ZoneB"});
    EXPECT_EQ(z.zoneB->events, Events{"enter Car"});
    z.obj("ZoneB").setPosition({0, 1, 40});
    z.runFor(0.1);
    EXPECT_EQ(z.car->events, (Events{"enter ZoneB", "exit ZoneB"}));
    EXPECT_TRUE(z.zoneA->events.empty());
}

TEST(PhysicsContacts, OneStepReportsEndsFirstThenBeginsInSceneOrder) {
    Zones z;
    z.obj("ZoneB").setPosition(kAtCar);
    z.runFor(0.1);
    ASSERT_EQ(z.car->events, Events{"enter ZoneB"});
    // Zone B leaves as zone A arrives; zone A is first in the scene, yet the end comes first.
    z.obj("ZoneB").setPosition({0, 1, 40});
    z.obj("ZoneA").setPosition(kAtCar);
    z.runFor(0.1);
    EXPECT_EQ(z.car->events, (Events{"enter ZoneB", "exit ZoneB", "enter ZoneA"}));
    // Both arriving in one step: scene order, whichever the logic moved first.
    z.obj("ZoneA").setPosition({0, 1, 10});
    z.runFor(0.1);
    z.obj("ZoneB").setPosition(kAtCar);
    z.obj("ZoneA").setPosition(kAtCar);
    z.runFor(0.1);
    EXPECT_EQ(z.car->events, (Events{"enter ZoneB", "exit ZoneB", "enter ZoneA", "exit ZoneA",
                                     "enter ZoneA", "enter ZoneB"}));
}

TEST(PhysicsContacts, SideSwitchedOffAndOnInsideAZoneIsANewEntry) {
    struct Case {
        const char* what;
        std::function<void(Zones&, bool on)> set;
    };
    std::vector<Case> cases = {
        {"zone deactivated", [](Zones& z, bool on) { z.obj("ZoneA").setActive(on); }},
        {"car deactivated", [](Zones& z, bool on) { z.obj("Car").setActive(on); }},
        {"car collider disabled",
         [](Zones& z, bool on) { z.obj("Car").get<engine::BoxCollider>()->setEnabled(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Zones z;
        z.obj("ZoneA").setPosition(kAtCar);
        z.runFor(0.1);
        c.set(z, false);
        z.runFor(0.1);
        c.set(z, true);
        z.runFor(0.1);
        z.obj("ZoneA").setPosition({0, 1, 10});
        z.runFor(0.1);
        EXPECT_EQ(z.zoneA->events, (Events{"enter Car", "enter Car", "exit Car"}));
    }
}

TEST(PhysicsContacts, DestroyedSideEndsNothingAndTheRestCarriesOn) {
    Zones z;
    z.drive();
    z.test.runUntil(1.5);  // the car is inside zone A
    ASSERT_EQ(z.car->events, Events{"enter ZoneA"});
    z.obj("ZoneA").destroy();
    z.test.runUntil(8);
    EXPECT_EQ(z.car->events,
              (Events{"enter ZoneA", "enter ZoneB", "exit ZoneB", "enter ZoneB", "exit ZoneB"}));

    Zones gone;
    gone.drive();
    gone.test.runUntil(1.5);
    gone.obj("Car").destroy();
    gone.test.runUntil(8);
    EXPECT_EQ(gone.zoneA->events, Events{"enter Car"});
    EXPECT_TRUE(gone.zoneB->events.empty());
}

TEST(PhysicsContacts, BodyKeptAcrossALoadEntersTheNewScenesZones) {
    TestRuntime test{testing_support::fixtureContent()};
    test.start("PhysicsBodies");
    test.runUntil(0.5);
    test.rt().dontDestroyOnLoad(*test.rt().find("Crate"));
    engine::scenes().loadScene("PhysicsZones");
    test.runUntil(1);
    ASSERT_EQ(test.rt().activeSceneName(), "PhysicsZones");
    auto& zone = test.rt().find("ZoneA")->add<ContactLog>();
    test.rt().find("Crate")->setPosition({0, 1, 10});
    test.runUntil(1.1);
    EXPECT_EQ(zone.events, Events{"enter Crate"});
}

TEST(PhysicsContacts, ZoneMovedOntoTheTruckIsAContact) {
    TestRuntime test{testing_support::fixtureContent()};
    test.start("PhysicsDropZone");
    test.runUntil(0.5);
    ASSERT_TRUE(test.trace("contact").empty());
    test.rt().find("DropZone")->setPosition({0, 1.5, 0});
    test.runUntil(0.6);
    auto contacts = test.trace("contact");
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0]["tag"], "DropZone");
}

TEST(PhysicsScenery, StaticBoxFollowsItsObjectAndItsActivity) {
    TestRuntime test{testing_support::fixtureContent()};
    test.start("PhysicsScenery");
    engine::Object& crate = *test.rt().find("Crate");
    engine::Object& shelf = *test.rt().find("Shelf");
    // Moved under the crate before it lands: its top is at 1.5 m.
    shelf.setPosition({0, 1, 0});
    test.runUntil(1.2);
    EXPECT_NEAR(crate.position().y, 2.0, 0.03);
    shelf.setActive(false);
    test.runUntil(2.4);
    EXPECT_NEAR(crate.position().y, 0.5, 0.03);
    // Back under it, active again: it holds the crate up from there.
    crate.setPosition({0, 4, 0});
    shelf.setActive(true);
    test.runUntil(3.6);
    EXPECT_NEAR(crate.position().y, 2.0, 0.03);
}
