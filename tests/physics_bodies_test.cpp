// Rigid bodies in the Bullet world: drag in fixed steps, the kinematic flag, gravity onto
// planes and terrain, and colliders switched off.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/parts/box_collider.hpp"
#include "engine/parts/rigid_body.hpp"
#include "support/test_runtime.hpp"

using testing_support::TestRuntime;

namespace {

struct Bodies {
    TestRuntime test{testing_support::fixtureContent()};
    Bodies() { test.start("PhysicsBodies"); }
    engine::Object& obj(const char* path) { return *test.rt().find(path); }
    engine::RigidBody& body(const char* path) { return *obj(path).get<engine::RigidBody>(); }
};

}  // namespace

TEST(PhysicsDrag, SpeedFollowsItsFormulaEachFixedStep) {
    struct Case {
        float drag;
        double timeScale;
        double seconds;
    };
    // Steps are fixed at 60 Hz of game time whatever the frame rate: at double speed two run
    // in each frame. Short runs keep the body above Bullet's sleeping speed.
    for (Case c : {Case{0, 1, 3}, Case{0.5f, 1, 3}, Case{0.5f, 2, 3}, Case{4, 1, 1}}) {
        SCOPED_TRACE("drag " + std::to_string(c.drag) + " at scale " + std::to_string(c.timeScale));
        Bodies b;
        b.test.rt().engine().clock.setTimeScale(c.timeScale);
        b.body("Floater").setDrag(c.drag);
        b.body("Floater").setVelocity({10, 0, 0});
        b.test.runUntil(c.seconds);
        double steps = std::round(c.seconds * 60);
        double expected = 10 / std::pow(1 + c.drag / 60.0, steps);
        EXPECT_NEAR(b.body("Floater").velocity.x, expected, expected * 1e-4);
        EXPECT_FLOAT_EQ(b.body("Floater").velocity.y, 0);
    }
}

TEST(PhysicsDrag, ChangeAppliesFromTheNextStepAndIsTraced) {
    Bodies b;
    b.body("Floater").setVelocity({0, 0, 6});
    b.test.runUntil(1);
    b.body("Floater").setDrag(2);
    b.test.runUntil(2);
    double expected = 6 / std::pow(1 + 0.5 / 60, 60) / std::pow(1 + 2.0 / 60, 60);
    EXPECT_NEAR(b.body("Floater").velocity.z, expected, expected * 1e-4);
    auto lines = b.test.trace("body");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["obj"], "Floater");
    EXPECT_EQ(lines[0]["op"], "drag");
    EXPECT_EQ(lines[0]["value"], 2);
}

TEST(PhysicsDrag, NoStepsWhileTimeStands) {
    Bodies b;
    b.test.rt().engine().clock.setTimeScale(0);
    b.body("Floater").setVelocity({10, 0, 0});
    for (int i = 0; i < 60; ++i) {
        b.test.rt().step();
    }
    EXPECT_EQ(b.obj("Floater").position().x, 0);
    EXPECT_EQ(b.obj("Crate").position().y, 3);
}

TEST(PhysicsKinematic, BodyHoldsItsTransformUntilReleased) {
    Bodies b;
    b.test.runUntil(2);
    EXPECT_EQ(b.obj("Hover").position().y, 5);
    EXPECT_EQ(b.body("Hover").velocity.y, 0);
    // The dynamic crate beside it fell onto the plane.
    EXPECT_NEAR(b.obj("Crate").position().y, 0.5, 0.02);

    b.body("Hover").setKinematic(false);
    b.test.runUntil(4);
    EXPECT_NEAR(b.obj("Hover").position().y, 0.5, 0.02);
    auto lines = b.test.trace("body");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["op"], "kinematic");
    EXPECT_EQ(lines[0]["value"], false);
}

TEST(PhysicsKinematic, BodyFollowsItsObjectWhenMoved) {
    Bodies b;
    b.test.runUntil(0.5);
    engine::Vec3 crate = b.obj("Crate").position();
    b.obj("Hover").setPosition(crate);  // into the crate, which it pushes out of the way
    b.test.runUntil(1.5);
    EXPECT_EQ(b.obj("Hover").position(), crate);
    EXPECT_GT(engine::distance(b.obj("Crate").position(), crate), 0.5);
}

TEST(PhysicsGround, TerrainHeightsRiseAlongItsColumns) {
    Bodies b;
    b.test.runUntil(3);
    // The hill climbs from 0 to 4 m along x across 20 m, 2 m at its middle; the crate, put
    // down 5 m off the middle, rests on the slope wherever it settles.
    engine::Vec3 at = b.obj("HillCrate").position();
    float ground = 2 + (at.x - 100) * 0.2f;
    EXPECT_NEAR(at.y, ground + 0.51f, 0.03);
    EXPECT_GT(at.x, 103);
}

TEST(PhysicsColliders, DisabledColliderNoLongerHoldsItsBody) {
    Bodies b;
    b.test.runUntil(2);
    ASSERT_NEAR(b.obj("Crate").position().y, 0.5, 0.02);
    b.obj("Crate").get<engine::BoxCollider>()->setEnabled(false);
    b.test.runUntil(3);
    EXPECT_LT(b.obj("Crate").position().y, -2);
    auto body = b.test.trace("body");
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0]["op"], "collider");
    EXPECT_EQ(body[0]["value"], false);
    EXPECT_EQ(b.test.trace("enable").at(0)["part"], "collider");
}

TEST(PhysicsColliders, InactiveObjectTakesNoPart) {
    Bodies b;
    b.obj("Crate").setActive(false);
    b.test.runUntil(2);
    EXPECT_EQ(b.obj("Crate").position().y, 3);
    b.obj("Crate").setActive(true);
    b.test.runUntil(4);
    EXPECT_NEAR(b.obj("Crate").position().y, 0.5, 0.02);
}

TEST(PhysicsWorldBuild, BodyKeptAcrossALoadIsStillSimulated) {
    Bodies b;
    b.test.rt().dontDestroyOnLoad(b.obj("Crate"));
    engine::scenes().loadScene("PhysicsZones");
    b.test.runUntil(0.5);
    ASSERT_EQ(b.test.rt().activeSceneName(), "PhysicsZones");
    b.obj("Crate").setPosition({0, 5, 100});
    b.test.runUntil(3);
    EXPECT_NEAR(b.obj("Crate").position().y, 0.5, 0.02);  // on the new scene's ground
}
