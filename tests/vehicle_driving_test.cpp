// The truck's raycast vehicle driven through its controls, as every input source drives it.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/parts/vehicle_controller.hpp"
#include "support/test_runtime.hpp"

using testing_support::TestRuntime;

namespace {

struct Road {
    TestRuntime test{testing_support::fixtureContent()};
    engine::Object* truck;
    engine::VehicleController* vc;

    explicit Road(const char* scene = "PhysicsTruck") {
        test.start(scene);
        truck = test.rt().find("Truck");
        vc = truck->get<engine::VehicleController>();
    }
    double now() { return test.rt().engine().clock.seconds(); }
    // Runs frames until `done` or `limit` more seconds, checking the truck stays upright.
    template <class F>
    bool runWhile(F notDone, double limit) {
        double end = now() + limit;
        while (now() < end) {
            if (!notDone()) {
                return true;
            }
            test.rt().step();
            EXPECT_GT(truck->rotation().rotate({0, 1, 0}).y, 0.9) << "tipping at t = " << now();
        }
        return !notDone();
    }
};

}  // namespace

TEST(VehicleDriving, DrivesTwoHundredMetresStraightAndStopsOnTheBrake) {
    Road road;
    road.test.runUntil(1);  // settle on the springs
    EXPECT_NEAR(road.truck->position().y, 0, 0.05);
    road.vc->controls.throttle = 1;
    ASSERT_TRUE(road.runWhile([&] { return road.truck->position().z < 200; }, 40));
    EXPECT_NEAR(road.truck->position().x, 0, 0.3);
    float speed = road.vc->speedKmh;
    EXPECT_GT(speed, 60);
    EXPECT_LT(speed, 110);
    EXPECT_GT(road.vc->engineRpm, 700);

    road.vc->controls = {0, 1, 0, false};
    double braking = road.now();
    float from = road.truck->position().z;
    ASSERT_TRUE(road.runWhile([&] { return road.vc->speedKmh > 0.05f; }, 20));
    // 7 m/s² of braking from `speed`, with a little slack for the brakes to bite.
    float v = speed / 3.6f;
    EXPECT_LT(road.truck->position().z - from, v * v / (2 * 6.0f) + 3);
    EXPECT_LT(road.now() - braking, v / 6.0 + 1);

    road.test.runUntil(road.now() + 1);  // the body settles on its springs
    engine::Vec3 stopped = road.truck->position();
    road.test.runUntil(road.now() + 3);
    EXPECT_LT(engine::distance(road.truck->position(), stopped), 0.005);
    EXPECT_NEAR(road.vc->engineRpm, 700, 1);
}

TEST(VehicleDriving, HandbrakeAloneBringsTheTruckToAStop) {
    Road road;
    road.vc->controls.throttle = 1;
    ASSERT_TRUE(road.runWhile([&] { return road.vc->speedKmh < 40; }, 30));
    road.vc->controls = {0, 0, 0, true};
    float from = road.truck->position().z;
    ASSERT_TRUE(road.runWhile([&] { return road.vc->speedKmh > 0.05f; }, 20));
    // 4 m/s² on the rear tandem from about 40 km/h: some 15 m.
    EXPECT_LT(road.truck->position().z - from, 25);
    EXPECT_GT(road.truck->position().z - from, 10);
}

TEST(VehicleDriving, IgnoresControlsWhileTheDrivingControlsAreHidden) {
    Road road;
    road.test.rt().find("DriveControls")->setActive(false);
    road.vc->controls.throttle = 1;
    road.test.runUntil(3);
    EXPECT_LT(std::fabs(road.truck->position().z), 0.05);
    road.test.rt().find("DriveControls")->setActive(true);
    road.test.runUntil(6);
    EXPECT_GT(road.truck->position().z, 5);
}

TEST(VehicleDriving, TurnsTheWaySteeredAndStaysUprightAtFullLock) {
    for (float steering : {1.0f, -1.0f}) {
        SCOPED_TRACE(steering > 0 ? "right" : "left");
        Road road;
        road.vc->controls.throttle = 1;
        ASSERT_TRUE(road.runWhile([&] { return road.vc->speedKmh < 60; }, 30));
        road.vc->controls.steering = steering;
        road.runWhile([] { return true; }, 6);
        // Right is +x when facing +z.
        EXPECT_GT(road.truck->position().x * steering, 20);
        EXPECT_GT(road.vc->speedKmh, 30);
    }
}

TEST(VehicleDriving, FullLockRadiusFollowsTheTuningTable) {
    // truck.json: 13.75 m at 15 km/h, 60 m at 60 km/h (wheels at atan(wheelbase / radius)).
    for (auto [kmh, radius] : {std::pair{15.0f, 13.75f}, std::pair{60.0f, 60.0f}}) {
        SCOPED_TRACE(std::to_string(kmh) + " km/h");
        Road road;
        road.vc->controls.throttle = 1;
        ASSERT_TRUE(road.runWhile([&] { return road.vc->speedKmh < kmh; }, 30));
        road.vc->controls = {0, 0, 1, false};  // coast at full lock
        road.test.runUntil(road.now() + 0.6);  // the wheel turns more slowly at speed
        float heading0 = std::atan2(road.truck->forward().x, road.truck->forward().z);
        float path = 0;
        engine::Vec3 last = road.truck->position();
        for (int i = 0; i < 60; ++i) {
            road.test.rt().step();
            path += engine::distance(road.truck->position(), last);
            last = road.truck->position();
        }
        float heading1 = std::atan2(road.truck->forward().x, road.truck->forward().z);
        EXPECT_NEAR(path / (heading1 - heading0), radius, radius * 0.2f);
    }
}

// truck.json: full lock in 0.2 s at the full rate, at 0.4 of it up to 50 km/h and 0.5 at 80;
// back to straight in 0.1 s from full lock at any speed. A 0.25 s press turns the wheels only
// part of the way, and letting go straightens them at once.
TEST(VehicleDriving, WheelTurnsAtTheTunedRateAndStraightensAtOnce) {
    struct Case {
        float kmh, share;  // of full lock after 0.25 s
    };
    for (const Case& c : {Case{5, 0.5f}, Case{50, 0.5f}, Case{80, 0.625f}}) {
        SCOPED_TRACE(std::to_string(c.kmh) + " km/h");
        Road road;
        road.vc->controls.throttle = 1;
        ASSERT_TRUE(road.runWhile([&] { return road.vc->speedKmh < c.kmh; }, 30));
        road.vc->controls = {0.3f, 0, 1, false};
        double press = road.now();
        road.test.runUntil(press + 0.25);
        // Full lock at this speed: atan(wheelbase 6.1 m / the table's radius).
        float radius = c.kmh < 20 ? 10 + c.kmh / 4 : c.kmh <= 50 ? 45 : 45 + (c.kmh - 50) * 1.5f;
        float lock = std::atan(6.1f / radius);
        EXPECT_NEAR(road.vc->wheels[0].steering / lock, c.share, 0.06f);
        road.vc->controls.steering = 0;
        road.test.runUntil(road.now() + 0.1 * c.share + 0.02);
        EXPECT_EQ(road.vc->wheels[0].steering, 0);
    }
}

TEST(VehicleDriving, StaysWhereTheLogicPlacesIt) {
    Road road;
    road.test.runUntil(1);
    engine::Quat east = engine::Quat::euler(0, 90, 0);
    road.truck->setPositionAndRotation({50, 0, 100}, east);
    road.test.runUntil(3);
    EXPECT_LT(engine::distance(road.truck->position(), {50, 0, 100}), 0.1);
    EXPECT_GT(road.truck->forward().x, 0.99);
}

TEST(VehicleDriving, DroppedTruckLandsOnItsWheels) {
    Road road;
    // Tilted and in the air: no wheel reaches the road at first.
    road.truck->setPositionAndRotation({0, 4, 20}, engine::Quat::euler(8, 0, 12));
    road.test.runUntil(4);
    EXPECT_GT(road.truck->rotation().rotate({0, 1, 0}).y, 0.999f);
    EXPECT_NEAR(road.truck->position().y, 0, 0.05);
    EXPECT_LT(std::fabs(road.vc->speedKmh), 0.5f);
}

// A 0.3 s tap of a steering key turns the truck by a similar, modest amount at every speed:
// enough to change lanes at walking pace, not enough to leave the road at 80 km/h. From a
// standstill the throttle is held through the tap, as a player pulling away does.
TEST(VehicleDriving, ATapTurnsTheHeadingByASimilarModestAmountAtEverySpeed) {
    struct Case {
        float kmh, minDegrees, maxDegrees;
    };
    // The tuning this replaced turned 4.4 degrees at 20 km/h and 1.1 at 80.
    for (const Case& c :
         {Case{0, 0.1f, 3.5f}, Case{20, 1.2f, 3.5f}, Case{50, 1.2f, 3.5f}, Case{80, 1.2f, 3.5f}}) {
        SCOPED_TRACE(std::to_string(c.kmh) + " km/h");
        Road road;
        road.test.runUntil(1);
        road.vc->controls.throttle = 1;
        if (c.kmh > 0) {
            ASSERT_TRUE(road.runWhile([&] { return road.vc->speedKmh < c.kmh; }, 40));
        }
        auto heading = [&] {
            return std::atan2(road.truck->forward().x, road.truck->forward().z) * 57.29578f;
        };
        float before = heading();
        road.vc->controls = {c.kmh > 0 ? 0.0f : 1.0f, 0, 1, false};
        road.test.runUntil(road.now() + 0.3);
        road.vc->controls.steering = 0;
        road.runWhile([] { return true; }, 2.5);
        float turned = heading() - before;
        EXPECT_GT(turned, c.minDegrees);
        EXPECT_LT(turned, c.maxDegrees);
    }
}
