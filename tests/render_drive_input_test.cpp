// The player's driving input: keys, gamepad and the on-screen controls of each scheme merge
// into one controls struct, which reaches the truck only while its driving controls show.

#include <gtest/gtest.h>

#include "render/input/drive_input.hpp"
#include "render/input/truck_driver.hpp"
#include "render/ui/hud_widgets.hpp"
#include "render/ui/ui_layout.hpp"
#include "support/test_runtime.hpp"

namespace {

using engine::ControlScheme;
using render::DriveControl;
using render::DriveInput;

// The showcase HUD's driving controls at 1280×720, for the scheme.
render::DriveControlBoxes showcaseBoxes(ControlScheme scheme) {
    // The runtime lives only for this call: the boxes come back by value, so they stay usable once
    // the scene is gone. Their coordinates are in the 1280×720 layout, and so are the pointer
    // positions that the tests press.
    testing_support::TestRuntime t(testing_support::fixtureContent());
    t.start("RenderShowcase");
    engine::SceneTree& tree = t.rt().tree();
    return render::HudWidgets::driveBoxes(render::UiLayout::layout(tree, 1280, 720), scheme);
}

// Presses the middle of a control and expects the press to be taken. The box is asserted before it
// is dereferenced, because a scheme leaves its missing controls empty. A failed assert returns
// from this helper alone, so the calling test carries on.
void pressOn(DriveInput& in, int id, const std::optional<render::UiBox>& box,
             const render::DriveControlBoxes& boxes) {
    ASSERT_TRUE(box.has_value());
    EXPECT_TRUE(in.pointerDown(id, box->centreX(), box->centreY(), boxes));
}

TEST(DriveInput, EachSchemeShowsItsOwnControls) {
    struct Case {
        ControlScheme scheme;
        // Which of the optional boxes must be filled: both arrows, the steering wheel, or the tilt
        // scheme's calibrate button. Exactly one of the three is set in each row, so a control
        // leaking into another scheme fails.
        bool arrows, wheel, level;
    };
    const Case cases[] = {{ControlScheme::TouchButtons, true, false, false},
                          {ControlScheme::SteeringWheel, false, true, false},
                          {ControlScheme::Tilt, false, false, true}};
    for (const Case& c : cases) {
        auto boxes = showcaseBoxes(c.scheme);
        SCOPED_TRACE(engine::toString(c.scheme));
        EXPECT_TRUE(boxes.accelerator && boxes.brake) << "pedals in every scheme";
        EXPECT_EQ(boxes.left.has_value(), c.arrows);
        EXPECT_EQ(boxes.right.has_value(), c.arrows);
        EXPECT_EQ(boxes.wheel.has_value(), c.wheel);
        EXPECT_EQ(boxes.calibrate.has_value(), c.level);
    }
}

// Each finger has its own id, and a control is held by the id that pressed it. Lifting finger 2
// therefore ends the steering while finger 1 keeps the throttle at 1.
TEST(DriveInput, PedalsAndArrowsHoldWhilePressedWithSeveralFingers) {
    auto boxes = showcaseBoxes(ControlScheme::TouchButtons);
    DriveInput in;
    pressOn(in, 1, boxes.accelerator, boxes);
    pressOn(in, 2, boxes.right, boxes);
    auto c = in.controls(ControlScheme::TouchButtons);
    EXPECT_EQ(c.throttle, 1);
    EXPECT_EQ(c.steering, 1);
    EXPECT_EQ(c.brake, 0);
    in.pointerUp(2);
    EXPECT_EQ(in.controls(ControlScheme::TouchButtons).steering, 0);
    EXPECT_EQ(in.controls(ControlScheme::TouchButtons).throttle, 1);
    // A press that hits no box returns false, which tells the caller that the touch is still free
    // for other uses.
    EXPECT_FALSE(in.pointerDown(3, 640, 300, boxes)) << "the open road is no control";
}

TEST(DriveInput, TheWheelTurnsWithTheDragAndSpringsBack) {
    auto boxes = showcaseBoxes(ControlScheme::SteeringWheel);
    ASSERT_TRUE(boxes.wheel);
    const render::UiBox w = *boxes.wheel;
    DriveInput in;
    // Grab the rim at the top and drag a quarter turn clockwise, to the right side.
    ASSERT_TRUE(in.pointerDown(1, w.centreX(), w.y + 5, boxes));
    // Ten steps of 9 degrees each take the angle from -90 degrees, the top, to 0, the right side.
    // Screen y grows downwards, so a growing angle is clockwise: at step 5 the finger is up and to
    // the right of the centre.
    for (int i = 1; i <= 10; ++i) {
        float a = -1.5708f + 1.5708f * static_cast<float>(i) / 10;
        in.pointerMove(1, w.centreX() + std::cos(a) * w.w / 2, w.centreY() + std::sin(a) * w.h / 2,
                       boxes);
    }
    float steer = in.controls(ControlScheme::SteeringWheel).steering;
    // Steering is the turned angle as a share of kWheelTurn. The grab 5 px inside the rim does not
    // matter, since it is still straight above the centre and only the angle counts.
    EXPECT_NEAR(steer, 1.5708f / DriveInput::kWheelTurn, 0.02f) << "clockwise steers right";
    // Time passes in update, yet a held wheel must not creep back. The spring acts only after
    // pointerUp, and one second is enough for it to reach exactly 0.
    in.update(0.1f);
    EXPECT_FLOAT_EQ(in.controls(ControlScheme::SteeringWheel).steering, steer) << "held in place";
    in.pointerUp(1);
    in.update(1.0f);
    EXPECT_EQ(in.controls(ControlScheme::SteeringWheel).steering, 0) << "back to the centre";
    EXPECT_EQ(in.controls(ControlScheme::TouchButtons).steering, 0)
        << "the wheel counts only in its scheme";
}

TEST(DriveInput, TiltHasADeadZoneAndALevelSetWherePressed) {
    DriveInput in;
    // Raw tilt and the steering expected from it. Inside the dead zone the result is 0, from there
    // it rises in a straight line to 1 at full lock, and beyond that it is clamped. The last row
    // is half way between the two limits and so gives 0.5, which shows that the ramp starts at the
    // dead zone's edge and not at 0.
    const std::pair<float, float> cases[] = {
        {0.05f, 0},
        {-0.05f, 0},
        {DriveInput::kTiltFullLock, 1},
        {-0.9f, -1},
        {(DriveInput::kTiltDeadZone + DriveInput::kTiltFullLock) / 2, 0.5f}};
    for (auto [raw, steer] : cases) {
        in.setTilt(raw);
        EXPECT_NEAR(in.controls(ControlScheme::Tilt).steering, steer, 1e-5f) << "tilt " << raw;
    }
    auto boxes = showcaseBoxes(ControlScheme::Tilt);
    // The tilt is set before the press because calibrating takes the tilt of that moment as the
    // new zero. Later readings are measured from it, so full lock to the right now needs 0.3 more.
    in.setTilt(0.3f);
    pressOn(in, 1, boxes.calibrate, boxes);
    EXPECT_EQ(in.controls(ControlScheme::Tilt).steering, 0) << "held at 0.3 is now level";
    in.setTilt(0.3f + DriveInput::kTiltFullLock);
    EXPECT_EQ(in.controls(ControlScheme::Tilt).steering, 1);
}

TEST(DriveInput, KeysAndGamepadAddUpAndClamp) {
    DriveInput in;
    in.setKeys(true, false, false, true, true);
    // The keys already give full throttle and full right, so the gamepad's shares on top must
    // clamp at 1. The brake has no key down and shows the gamepad's 0.8 unchanged, while the
    // handbrake comes from the key although the gamepad says no.
    in.setGamepad(0.6f, 0.3f, 0.8f, false);
    auto c = in.controls(ControlScheme::TouchButtons);
    EXPECT_EQ(c.throttle, 1);
    EXPECT_FLOAT_EQ(c.brake, 0.8f);
    EXPECT_EQ(c.steering, 1);
    EXPECT_TRUE(c.handbrake);
    in.releaseAll();
    EXPECT_FALSE(in.engaged(ControlScheme::TouchButtons));
}

// A truck whose driving controls can be shown and hidden.
class TruckFeed : public ::testing::Test {
  protected:
    // The scene must be started before anything is looked up in it. Both pointers refer to objects
    // owned by the runtime in t and are valid only as long as the fixture is.
    TruckFeed() : t(testing_support::fixtureContent()) {
        t.start("RenderTruckFeed");
        vc = t.rt().find("Truck")->get<engine::VehicleController>();
        controls = t.rt().find("DriveControls");
    }
    testing_support::TestRuntime t;
    engine::VehicleController* vc = nullptr;
    engine::Object* controls = nullptr;
};

TEST_F(TruckFeed, ControlsReachTheTruckOnlyWhileItsDrivingControlsShow) {
    ASSERT_NE(vc, nullptr);
    render::DriveInput in;
    render::TruckDriver driver;
    in.setKeys(true, false, true, false, false);
    controls->setActiveSilently(false);
    driver.apply(t.rt(), in, ControlScheme::TouchButtons);
    EXPECT_EQ(vc->controls.throttle, 0) << "hidden controls: the truck is not driven";
    controls->setActiveSilently(true);
    driver.apply(t.rt(), in, ControlScheme::TouchButtons);
    EXPECT_EQ(vc->controls.throttle, 1);
    EXPECT_EQ(vc->controls.steering, -1);
}

// The driver writes while the player is engaged and once more on letting go, so that the truck
// does not keep the last throttle. After that it must not write, or an idle player would overwrite
// the autopilot with zeros at each call.
TEST_F(TruckFeed, LettingGoWritesNeutralOnceThenLeavesTheControlsAlone) {
    render::DriveInput in;
    render::TruckDriver driver;
    in.setKeys(true, false, false, false, false);
    driver.apply(t.rt(), in, ControlScheme::TouchButtons);
    in.setKeys(false, false, false, false, false);
    driver.apply(t.rt(), in, ControlScheme::TouchButtons);
    EXPECT_EQ(vc->controls.throttle, 0) << "released";
    vc->controls.throttle = 0.7f;  // another source (the autopilot) drives now
    driver.apply(t.rt(), in, ControlScheme::TouchButtons);
    EXPECT_FLOAT_EQ(vc->controls.throttle, 0.7f);
}

// The controls hide for a cut-scene while a finger holds GAS and another turns the wheel: after
// that, neither holds anything, while a key still down counts again at once.
TEST_F(TruckFeed, HidingOrShowingTheControlsLetsGoOfWhatTheScreenHeld) {
    auto boxes = showcaseBoxes(ControlScheme::SteeringWheel);
    ASSERT_TRUE(boxes.wheel);
    const render::UiBox w = *boxes.wheel;
    render::DriveInput in;
    render::TruckDriver driver;
    // One call with the controls showing comes before any finger goes down, so the hiding and
    // showing further on are the only changes that the driver sees while something is held.
    driver.apply(t.rt(), in, ControlScheme::SteeringWheel);
    pressOn(in, 1, boxes.accelerator, boxes);
    ASSERT_TRUE(in.pointerDown(2, w.centreX(), w.y + 5, boxes));
    // From the top of the rim to its right edge is a quarter turn clockwise, well past the 0.2
    // checked below.
    in.pointerMove(2, w.x + w.w, w.centreY(), boxes);
    driver.apply(t.rt(), in, ControlScheme::SteeringWheel);
    EXPECT_EQ(vc->controls.throttle, 1);
    EXPECT_GT(vc->controls.steering, 0.2f);

    controls->setActiveSilently(false);
    // The letting go happens inside apply, on the call that finds the controls hidden. The wheel
    // angle is 0 at once, without the gradual return that update gives a released wheel.
    driver.apply(t.rt(), in, ControlScheme::SteeringWheel);
    EXPECT_FALSE(in.held(DriveControl::Accelerator));
    EXPECT_FALSE(in.held(DriveControl::Wheel));
    EXPECT_EQ(in.wheelAngle(), 0);
    in.setKeys(false, false, true, false, false);  // Left goes down behind the cut-scene

    controls->setActiveSilently(true);
    driver.apply(t.rt(), in, ControlScheme::SteeringWheel);
    EXPECT_EQ(vc->controls.throttle, 0) << "the finger's GAS ended with the hiding";
    EXPECT_EQ(vc->controls.steering, -1) << "the key held now counts";
}

// Whatever a source left in the controls when they were hidden is not driven on afterwards.
TEST_F(TruckFeed, TheVehicleDropsControlsLeftFromBeforeTheControlsHid) {
    vc->controls = {1, 0, 0.5f, false};
    // takeControls passes on what the sources wrote while the controls show. Called while they are
    // hidden, it returns neutral and also drops the stored values, so showing the controls again
    // does not bring the old throttle back.
    EXPECT_EQ(vc->takeControls().throttle, 1);
    controls->setActiveSilently(false);
    EXPECT_EQ(vc->takeControls().throttle, 0) << "hidden: nothing to drive on";
    controls->setActiveSilently(true);
    engine::DriveControls back = vc->takeControls();
    EXPECT_EQ(back.throttle, 0);
    EXPECT_EQ(back.steering, 0);
    vc->controls.throttle = 0.4f;  // a source writes again
    EXPECT_FLOAT_EQ(vc->takeControls().throttle, 0.4f);
}

}  // namespace
