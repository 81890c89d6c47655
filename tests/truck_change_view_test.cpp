// PlayerVORN.ChangeView, the View button's click: the driver's-eye camera comes on over the
// chase camera and goes off again, and a cut-scene still takes the view while it is on. The eye
// sits inside the windscreen's glass box, whose faces all face away from it: the pane that the
// truck shows outside is culled in the cab view.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/object.hpp"
#include "engine/parts/camera.hpp"
#include "frontend/level_selection.hpp"
#include "support/test_runtime.hpp"

namespace {

const char* kCab = "Truck/DriveCamera/CabView";

std::string mainCameraPath(testing_support::TestRuntime& test) {
    const engine::Camera* camera = engine::mainCameraOf(test.rt().tree());
    return camera != nullptr ? camera->object().path() : "";
}

TEST(ChangeView, TheViewButtonSwitchesBetweenChaseAndCabCameras) {
    // Level 2: the start button shows at 41 s; crocodiles wait at the river.
    testing_support::TestRuntime test;
    LevelSelection::Level_No = 1;
    test.runScript(
        "at 42 click Canvas/StartBtn\n"
        "at 43 click Canvas/DriveControls/ViewButton\n"
        "at 44 click Canvas/DriveControls/ViewButton\n"
        "at 45 click Canvas/DriveControls/ViewButton\n"
        "at 46 contact Instruction_Trigger01\n");
    test.start("GamePlayed");
    test.runUntil(42.5);
    EXPECT_EQ(mainCameraPath(test), "Truck/DriveCamera");
    test.runUntil(43.5);
    EXPECT_EQ(mainCameraPath(test), kCab);
    const engine::Object& glass = *test.rt().find("Truck/Windscreen");
    engine::Vec3 eye =
        glass.rotation().inverse().rotate(test.rt().find(kCab)->position() - glass.position());
    // Room for the near plane's corners on every side, in metres.
    for (auto [inside, half] :
         {std::pair{eye.x, glass.localScale.x / 2}, std::pair{eye.y, glass.localScale.y / 2},
          std::pair{eye.z, glass.localScale.z / 2}}) {
        EXPECT_LT(std::abs(inside), half - 0.4f) << "the driver's eye inside the glass";
    }
    test.runUntil(44.5);
    EXPECT_EQ(mainCameraPath(test), "Truck/DriveCamera");
    test.runUntil(45.5);
    EXPECT_EQ(mainCameraPath(test), kCab);
    // The crocodile encounter's camera comes on once the warning and its fade are over.
    test.runUntil(54);
    EXPECT_NE(mainCameraPath(test), kCab) << "the cab camera goes off with the chase rig";
    EXPECT_NE(mainCameraPath(test), "");

    std::vector<std::pair<double, bool>> switches;
    for (const auto& line : test.trace("active")) {
        if (line["obj"] == kCab) {
            EXPECT_EQ(line["ref"], "PlayerVORN.CabView");
            switches.emplace_back(line["t"], line["on"]);
        }
    }
    EXPECT_EQ(switches,
              (std::vector<std::pair<double, bool>>{{43, true}, {44, false}, {45, true}}));
}

}  // namespace

// The cab's wheel turns with the truck's steering, whatever steers it: a right key held turns it
// clockwise to the driver (about its axis, which points up and back at the driver), and it
// comes back to where it rests once the key is let go.
TEST(ChangeView, TheCabsWheelTurnsWithTheSteering) {
    testing_support::TestRuntime test;
    LevelSelection::Level_No = 1;
    test.runScript(
        "at 42 click Canvas/StartBtn\n"
        "at 43 key Right down\n"
        "at 44 key Right up\n");
    test.start("GamePlayed");
    const engine::Object& wheel = *test.rt().find("Truck/CabInside/SteeringWheel");
    auto axisOf = [&] { return wheel.rotation().rotate({0, 1, 0}); };
    auto spokeOf = [&] { return wheel.rotation().rotate({1, 0, 0}); };
    test.runUntil(42.9);
    engine::Vec3 axis = axisOf(), rest = spokeOf();
    test.runUntil(43.9);
    engine::Vec3 turned = spokeOf();
    // Turned about its own axis: the axis stays, the spoke swings round it by some 135 degrees.
    EXPECT_LT(engine::distance(axisOf(), axis), 0.01f);
    float degrees = std::acos(std::clamp(rest.dot(turned), -1.0f, 1.0f)) * 57.3f;
    EXPECT_GT(degrees, 90);
    // Clockwise to a driver looking down the axis: rest × turned points away from the driver.
    EXPECT_LT(rest.cross(turned).dot(axis), 0);
    test.runUntil(45);
    EXPECT_LT(engine::distance(spokeOf(), rest), 0.01f);
}
