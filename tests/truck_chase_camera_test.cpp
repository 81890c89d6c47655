// ChaseCamera, the driving view's rig: on its mark behind the truck on a straight road, swinging
// round after a sudden turn instead of snapping, upright however the truck tilts, rigid while
// the cab view is on, and never inside the scenery: in front of a wall behind the truck, above
// a slope rising behind it, and holding its pose above the ground when a failed truck sinks
// through.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/object.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/engine.hpp"
#include "engine/parts/box_collider.hpp"
#include "engine/parts/camera.hpp"
#include "engine/parts/rigid_body.hpp"
#include "engine/parts/terrain_collider.hpp"
#include "frontend/level_selection.hpp"
#include "support/test_runtime.hpp"
#include "truck/chase_camera.hpp"

namespace {

using engine::Object;
using engine::Quat;
using engine::Vec3;
using testing_support::TestRuntime;

constexpr float kDegrees = engine::kPi / 180;

Quat yaw(float degrees) {
    return Quat::axisAngle({0, 1, 0}, degrees * kDegrees);
}

// A scene made in code: flat ground, a truck (a plain object the test moves) with the rig and
// its cab view, and whatever scenery a case adds.
struct Drive {
    TestRuntime test{testing_support::fixtureContent()};
    std::shared_ptr<Object> ground = std::make_shared<Object>("Ground");
    std::shared_ptr<Object> truck = std::make_shared<Object>("Truck");
    Object* rig = nullptr;
    Object* cab = nullptr;
    ChaseCamera* chase = nullptr;
    std::vector<std::shared_ptr<Object>> scenery;

    Drive() {
        ground->localPosition = {0, -0.5f, 0};
        ground->add<engine::BoxCollider>().size = {400, 1, 400};
        auto rigObj = std::make_shared<Object>("DriveCamera");
        rigObj->add<engine::Camera>().depth = 10;
        chase = &rigObj->add<ChaseCamera>();
        auto cabObj = std::make_shared<Object>("CabView");
        cabObj->add<engine::Camera>().depth = 11;
        // The driver's seat, as the scene sets it in the rig.
        cabObj->localPosition = {0.5f, 2.5f, 3};
        cabObj->setActiveSilently(false);
        chase->rigidWhile = engine::SceneRef(cabObj, "ChaseCamera.rigidWhile");
        cab = &rigObj->addChild(cabObj);
        rig = &truck->addChild(rigObj);
    }
    Object& wall(Vec3 at, Vec3 size) {
        auto obj = std::make_shared<Object>("Wall" + std::to_string(scenery.size()));
        obj->localPosition = at;
        obj->add<engine::BoxCollider>().size = size;
        scenery.push_back(obj);
        return *obj;
    }
    void start() {
        auto scene = std::make_unique<runtime::Scene>();
        scene->name = "Drive";
        scene->addRoot(ground);
        scene->addRoot(truck);
        for (auto& obj : scenery) {
            scene->addRoot(obj);
        }
        test.rt().start(std::move(scene));
        test.rt().step();
    }
    void place(Vec3 at, Quat turn) const { truck->setPoseSilently(at, turn); }
    void runFor(double seconds) { test.runUntil(test.rt().engine().clock.seconds() + seconds); }
    // The mark in axes of the truck's heading alone.
    Vec3 mark(float headingDegrees) const {
        return truck->position() + yaw(headingDegrees).rotate(chase->offset);
    }
    Vec3 aim(float headingDegrees) const {
        return truck->position() + yaw(headingDegrees).rotate(chase->lookAt);
    }
    Vec3 eye() const { return rig->position(); }
    // How far the view is rolled off the horizon, in degrees.
    float roll() const { return std::asin(rig->rotation().rotate({1, 0, 0}).y) / kDegrees; }
};

float offSegment(Vec3 p, Vec3 a, Vec3 b) {
    Vec3 ab = b - a;
    float t = std::clamp((p - a).dot(ab) / ab.dot(ab), 0.0f, 1.0f);
    return engine::distance(p, a + ab * t);
}

TEST(ChaseCamera, SitsOnItsMarkSwingsRoundAfterATurnStaysUprightAndIsRigidForTheCabView) {
    Drive d;
    d.start();
    d.runFor(0.5);
    EXPECT_LT(engine::distance(d.eye(), d.mark(0)), 0.01f) << "on its mark on a straight road";

    d.place(d.truck->position(), yaw(90));
    d.runFor(0.05);
    EXPECT_GT(engine::distance(d.eye(), d.mark(90)), 5.0f) << "no snap round with the truck";
    d.runFor(2);
    EXPECT_LT(engine::distance(d.eye(), d.mark(90)), 0.05f) << "caught up two seconds later";

    // Pitched nose-up on a bank and rolled onto its side: the view neither tilts nor swings.
    for (Quat tilt :
         {Quat::axisAngle({1, 0, 0}, -20 * kDegrees), Quat::axisAngle({0, 0, 1}, 85 * kDegrees)}) {
        d.place({0, 1.5f, 0}, yaw(90) * tilt);
        d.runFor(0.05);
        EXPECT_LT(engine::distance(d.eye(), d.mark(90)), 0.05f);
        EXPECT_NEAR(d.roll(), 0, 0.5f) << "the view's horizon stays level";
    }
    d.place({0, 0, 0}, yaw(90));

    d.cab->setActive(true);
    d.place(d.truck->position(), yaw(180));
    d.runFor(0.05);
    EXPECT_LT(engine::distance(d.eye(), d.mark(180)), 0.01f) << "rigid while the cab view is on";
}

// The driver's eye sits where the scene put it in the cab and turns with the truck's heading,
// but keeps only part of a roll or pitch, so the horizon stays steadier than the cab.
TEST(ChaseCamera, TheCabViewRidesInItsSeatWithASteadierHorizonThanTheTruck) {
    Drive d;
    d.start();
    d.cab->setActive(true);
    struct Case {
        const char* what;
        Quat turn;
        float roll, pitch;  // what the view shows, in degrees
    };
    Quat heading = yaw(30);
    std::vector<Case> cases = {
        {"level", heading, 0, 0},
        {"rolled 20 degrees", heading * Quat::axisAngle({0, 0, 1}, 20 * kDegrees), 5, 0},
        {"nose up 10 degrees", heading * Quat::axisAngle({1, 0, 0}, -10 * kDegrees), 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d.place({5, 1, 5}, c.turn);
        d.runFor(0.05);
        Vec3 seat = d.truck->position() + c.turn.rotate({0.5f, 2.5f, 3});
        EXPECT_LT(engine::distance(d.cab->position(), seat), 1e-3f) << "in its seat in the cab";
        Quat view = d.cab->rotation();
        Vec3 nose = view.rotate({0, 0, 1});
        EXPECT_NEAR(std::atan2(nose.x, nose.z) / kDegrees, 30, 0.1f) << "the truck's heading";
        EXPECT_NEAR(std::asin(view.rotate({1, 0, 0}).y) / kDegrees, c.roll, 0.1f);
        EXPECT_NEAR(std::asin(nose.y) / kDegrees, c.pitch, 0.1f);
    }
}

// A failed truck sinking through the ground under either view: both hold above it.
TEST(ChaseCamera, BothViewsHoldAboveTheGroundWhileTheTruckSinksThroughIt) {
    for (bool cabOn : {false, true}) {
        SCOPED_TRACE(cabOn ? "cab view" : "chase view");
        Drive d;
        d.place({0, 2, 0}, yaw(0));
        d.start();
        d.cab->setActive(cabOn);
        d.runFor(0.1);
        Object& view = cabOn ? *d.cab : *d.rig;
        for (float y = 2; y > -30; y -= 0.25f) {
            d.place({0, y, 0}, yaw(0) * Quat::axisAngle({0, 0, 1}, 80 * kDegrees));
            d.runFor(1.0 / 60);
            ASSERT_GT(view.position().y, 0.4f) << "with the truck at " << y;
        }
        EXPECT_GT(view.forward().y, -0.8f) << "looking over the ground";
    }
}

// Scenery between the aim and the mark: the camera stops in front of it, on the line of sight,
// clear of the solid and above the ground.
TEST(ChaseCamera, StaysInFrontOfAWallBehindTheTruckAndEasesBackWhenItGoes) {
    Drive d;
    // Behind the truck (it faces +z; the mark is 12.5 m back), 6 m to 7 m back and 20 m high.
    Object& wall = d.wall({0, 10, -6.5f}, {30, 20, 1});
    d.start();
    d.runFor(0.2);
    EXPECT_GT(d.eye().z, -6 + 0.45f) << "in front of the wall, with room for the lens";
    EXPECT_LT(offSegment(d.eye(), d.aim(0), d.mark(0)), 0.01f) << "on the line of sight";

    wall.setActive(false);
    d.runFor(0.1);
    float after = engine::distance(d.eye(), d.mark(0));
    EXPECT_GT(after, 1.0f) << "eases back out instead of jumping";
    d.runFor(3);
    EXPECT_LT(engine::distance(d.eye(), d.mark(0)), 0.05f) << "back on its mark";
}

TEST(ChaseCamera, KeepsAboveASlopeRisingBehindTheTruck) {
    struct Case {
        const char* name;
        float rise;  // metres of height a metre, toward the truck's back (-z)
    };
    for (Case c : {Case{"gentle", 0.3f}, Case{"steep", 0.8f}, Case{"cliff", 3.0f}}) {
        SCOPED_TRACE(c.name);
        Drive d;
        auto hill = std::make_shared<Object>("Hill");
        auto& terrain = hill->add<engine::TerrainCollider>();
        terrain.columns = 2;
        terrain.rows = 2;
        terrain.cellSize = 100;  // z from -50 to 50 (rows), rising toward -z from 0 at z = 0
        terrain.heights = {50 * c.rise, 50 * c.rise, -50 * c.rise, -50 * c.rise};
        d.scenery.push_back(hill);
        d.start();
        d.runFor(0.3);
        Vec3 eye = d.eye();
        float ground = -eye.z * c.rise;
        EXPECT_GT(eye.y, ground + 0.5f) << "eye at " << eye.y << ", ground " << ground;
        EXPECT_LT(offSegment(eye, d.aim(0), d.mark(0)), 0.7f) << "near the line of sight";
    }
}

// The failed truck's collider goes off and a tipped truck falls through the ground: the chase
// camera, which is still the view under the fail panel, holds its pose above the ground.
TEST(ChaseCamera, HoldsAboveTheGroundWhenAFailedTruckSinksThroughIt) {
    TestRuntime test;
    LevelSelection::Level_No = 1;  // level 2: the chase view comes on at 41 s
    test.runScript("at 42 click Canvas/StartBtn\nat 43 contact Fail\n");
    test.start("GamePlayed");
    test.runUntil(42.9);
    Object& truck = *test.rt().find("Truck");
    truck.setPositionAndRotation(
        truck.position() + Vec3{0, 1.5f, 0},
        Quat::axisAngle(truck.forward(), 85 * kDegrees) * truck.rotation());
    test.runUntil(48);
    ASSERT_TRUE(test.rt().find("Canvas/FailPanel")->activeInHierarchy());
    EXPECT_LT(truck.position().y, -50) << "the tipped truck fell through the ground";
    const engine::Camera* view = engine::mainCameraOf(test.rt().tree());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->object().path(), "Truck/DriveCamera");
    Vec3 eye = view->object().position();
    EXPECT_GT(eye.y, 2.0f) << "above the ground";
    Vec3 sight = view->object().forward();
    EXPECT_GT(sight.y, -0.6f) << "looking over the ground, not down into it";
    EXPECT_GT(view->object().rotation().rotate({0, 1, 0}).y, 0.7f) << "upright";
}

}  // namespace
