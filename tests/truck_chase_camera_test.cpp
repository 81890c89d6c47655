// ChaseCamera, the driving view's rig: on its mark behind the truck on a straight road, swinging
// round after a sudden turn instead of snapping, and rigid while the cab view is on.

#include <gtest/gtest.h>

#include "engine/object.hpp"
#include "engine/scene_tree.hpp"
#include "frontend/level_selection.hpp"
#include "support/test_runtime.hpp"
#include "truck/chase_camera.hpp"

namespace {

using engine::Quat;
using engine::Vec3;

struct Rig {
    engine::Object& truck;
    engine::Object& camera;
    ChaseCamera& chase;

    Vec3 mark() const { return truck.position() + truck.rotation().rotate(chase.offset); }
    float offMark() const { return engine::distance(camera.position(), mark()); }
    void turnTruck(float degrees) const {
        truck.setPoseSilently(
            truck.position(),
            Quat::axisAngle({0, 1, 0}, degrees * engine::kPi / 180) * truck.rotation());
    }
};

Rig rigOf(testing_support::TestRuntime& test) {
    engine::Object* camera = test.rt().tree().find("Truck/DriveCamera");
    EXPECT_NE(camera, nullptr);
    return Rig{*camera->parent(), *camera, *camera->get<ChaseCamera>()};
}

TEST(ChaseCamera, SitsOnItsMarkSwingsRoundAfterATurnAndIsRigidForTheCabView) {
    LevelSelection::Level_No = 1;  // level 2: the chase view comes on at 41 s
    testing_support::TestRuntime test;
    test.runScript("at 42 click Canvas/StartBtn\n");
    test.start("GamePlayed");
    test.runUntil(42.5);
    Rig rig = rigOf(test);
    EXPECT_LT(rig.offMark(), 0.01f) << "a truck that has not turned has the view on its mark";

    rig.turnTruck(90);
    test.runUntil(42.55);
    float justAfter = rig.offMark();
    EXPECT_GT(justAfter, 5.0f) << "the view does not snap round with the truck";
    test.runUntil(44.5);
    EXPECT_LT(rig.offMark(), 0.05f) << "two seconds later it has caught up";

    test.rt().tree().find("Truck/DriveCamera/CabView")->setActive(true);
    rig.turnTruck(90);
    test.runUntil(44.55);
    EXPECT_LT(rig.offMark(), 0.01f) << "the cab view's rig turns with the truck at once";
    LevelSelection::Level_No = 0;
}

}  // namespace
