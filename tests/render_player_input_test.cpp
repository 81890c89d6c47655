// The player's input as run scripts drive it: keys and fingers go through the window's path,
// what reaches the truck is traced when it changes, and nothing held when the driving controls
// hide stays held once they show again.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/parts/vehicle_controller.hpp"
#include "frontend/level_selection.hpp"
#include "render/input/script_input.hpp"
#include "support/test_runtime.hpp"

namespace {

using engine::ControlScheme;
using testing_support::TestRuntime;

constexpr const char* kGas = "Canvas/DriveControls/Pedals/Accelerator";

// Runs one run-script line now, as the script would at this time.
void command(TestRuntime& t, const std::string& line) {
    runtime::RunScript script = runtime::RunScript::parse(line, "test.txt");
    ASSERT_EQ(script.commands.size(), 1u) << line;
    t.rt().runCommandNow(script.commands[0]);
}

// Steps until `done` or `limit` more game seconds; whether `done` came.
template <class F>
bool stepUntil(TestRuntime& t, F done, double limit) {
    double end = t.rt().engine().clock.seconds() + limit;
    while (!done() && t.rt().engine().clock.seconds() < end) {
        t.rt().step();
    }
    return done();
}

void stepFor(TestRuntime& t, double seconds) {
    t.runUntil(t.rt().engine().clock.seconds() + seconds);
}

struct HeldGas {
    const char* name;
    ControlScheme scheme;
    std::string press, letGo;
};

void PrintTo(const HeldGas& c, std::ostream* os) {
    *os << c.name;
}

class HeldControls : public testing::TestWithParam<HeldGas> {};

// The first level's leopard prompt hides the driving controls for the whole encounter; GAS let
// go meanwhile must not drive the truck off once they come back.
TEST_P(HeldControls, GasLetGoWhileTheControlsAreHiddenStaysLetGo) {
    const HeldGas& c = GetParam();
    TestRuntime t;
    t.rt().engine().session.controlScheme = c.scheme;
    t.start("GamePlayed");
    engine::Object* start = t.rt().find("Canvas/StartBtn");
    engine::Object* controls = t.rt().find("Canvas/DriveControls");
    auto* truck = t.rt().player()->get<engine::VehicleController>();
    ASSERT_TRUE(start && controls && truck);
    ASSERT_TRUE(stepUntil(
        t, [&] { return start->activeInHierarchy(); }, 200));
    command(t, "click Canvas/StartBtn");
    stepFor(t, 1);
    ASSERT_TRUE(controls->activeInHierarchy());

    command(t, c.press);
    stepFor(t, 3);
    EXPECT_GT(truck->speedKmh, 10) << "GAS drives the truck";
    command(t, "contact Instruction_Trigger");
    stepFor(t, 1);
    ASSERT_FALSE(controls->activeInHierarchy()) << "the prompt hides the controls";
    command(t, c.letGo);
    ASSERT_TRUE(stepUntil(
        t, [&] { return controls->activeInHierarchy(); }, 30));

    float fastest = 0;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        t.rt().step();
        fastest = std::max(fastest, std::abs(truck->speedKmh));
    }
    EXPECT_LT(fastest, 2) << "the truck drove on by itself";
    EXPECT_TRUE(t.errors().empty()) << t.errors().front();

    // What the truck was handed: GAS, then nothing as it gets the controls back.
    std::vector<float> throttle;
    for (const auto& line : t.trace("input")) {
        throttle.push_back(line["throttle"]);
    }
    EXPECT_EQ(throttle, (std::vector<float>{1, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    EachScheme, HeldControls,
    testing::Values(HeldGas{"TouchPedal", ControlScheme::TouchButtons, std::string("hold ") + kGas,
                            std::string("release ") + kGas},
                    HeldGas{"WheelPedal", ControlScheme::SteeringWheel, std::string("hold ") + kGas,
                            std::string("release ") + kGas},
                    HeldGas{"TiltPedal", ControlScheme::Tilt, std::string("hold ") + kGas,
                            std::string("release ") + kGas},
                    HeldGas{"TouchUpKey", ControlScheme::TouchButtons, "key Up down", "key Up up"},
                    HeldGas{"WheelUpKey", ControlScheme::SteeringWheel, "key Up down", "key Up up"},
                    HeldGas{"TiltUpKey", ControlScheme::Tilt, "key Up down", "key Up up"}),
    [](const testing::TestParamInfo<HeldGas>& param) { return param.param.name; });

// What reaches the truck, one line per change: a held key is one line, not one a frame.
TEST(PlayerInputTrace, AnInputLineEachTimeWhatTheTruckIsHandedChanges) {
    TestRuntime t(testing_support::fixtureContent());
    t.runScript(
        "key Up down\n"
        "+0.5 key Left down\n"
        "+0.5 key Left up\n"
        "+0.5 key Up up\n"
        "+0.5 key Space down\n"
        "+0.5 key Space up\n"
        "+0.5 key Down down\n"
        "+0.5 key Escape down\n");  // a key that does not drive changes nothing
    t.start("RenderTruckFeed");
    t.runUntil(4);
    struct Line {
        double t;
        float throttle, brake, steer;
        int handbrake;
    };
    const std::vector<Line> expected = {{0, 1, 0, 0, 0},   {0.5, 1, 0, -1, 0}, {1, 1, 0, 0, 0},
                                        {1.5, 0, 0, 0, 0}, {2, 0, 0, 0, 1},    {2.5, 0, 0, 0, 0},
                                        {3, 0, 1, 0, 0}};
    auto lines = t.trace("input");
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].dump());
        EXPECT_EQ(lines[i]["t"], expected[i].t);
        EXPECT_EQ(lines[i]["throttle"], expected[i].throttle);
        EXPECT_EQ(lines[i]["brake"], expected[i].brake);
        EXPECT_EQ(lines[i]["steer"], expected[i].steer);
        EXPECT_EQ(lines[i]["handbrake"], expected[i].handbrake);
        EXPECT_TRUE(lines[i]["handbrake"].is_number_integer());
    }
    EXPECT_TRUE(t.errors().empty());
}

// The autopilot's controls are its own, changing every frame; only the player's are traced.
TEST(PlayerInputTrace, TheAutopilotDrivingLeavesNoInputLines) {
    TestRuntime t(testing_support::fixtureContent());
    t.runScript("autopilot on\n");
    t.start("PhysicsRoute");
    t.runUntil(5);
    EXPECT_GT(t.rt().player()->get<engine::VehicleController>()->speedKmh, 10);
    EXPECT_TRUE(t.trace("input").empty());
}

// A finger on the centre of each control's box, through the same path as the window's.
TEST(ScriptInput, HoldAndReleaseWorkTheOnScreenControls) {
    TestRuntime t(testing_support::fixtureContent());
    t.runScript(
        "hold Canvas/DriveControls/Accelerator\n"
        "hold Canvas/DriveControls/Right\n"
        "+1 release Canvas/DriveControls/Right\n"
        "+1 release Canvas/DriveControls/Accelerator\n");
    t.start("RenderShowcase");
    render::DriveInput& drive = t.input().drive();
    t.runUntil(0.5);
    EXPECT_TRUE(drive.held(render::DriveControl::Accelerator));
    EXPECT_TRUE(drive.held(render::DriveControl::Right));
    t.runUntil(1.5);
    EXPECT_TRUE(drive.held(render::DriveControl::Accelerator));
    EXPECT_FALSE(drive.held(render::DriveControl::Right));
    t.runUntil(2.5);
    EXPECT_FALSE(drive.held(render::DriveControl::Accelerator));
    EXPECT_TRUE(t.errors().empty());
}

TEST(ScriptInput, ACommandThatCannotActSaysWhichLineAndWhy) {
    struct Case {
        std::string script;
        std::string error;
    };
    const Case cases[] = {
        {"hold Nowhere", "script line 1: hold: no object at Nowhere"},
        {"release Canvas/Pause", "script line 1: release: Canvas/Pause is not held"},
        {"key Upp down", "script line 1: key: unknown key 'Upp'"},
        {"hold Canvas/Pause\nhold Canvas/Pause",
         "script line 2: hold: Canvas/Pause is held already"},
        // The arrows are not drawn in the wheel scheme.
        {"hold Canvas/DriveControls/Left",
         "script line 1: hold: Canvas/DriveControls/Left is not on screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TestRuntime t(testing_support::fixtureContent());
        t.rt().engine().session.controlScheme = ControlScheme::SteeringWheel;
        t.runScript(c.script);
        t.start("RenderShowcase");
        t.runUntil(0.1);
        EXPECT_EQ(t.errors(), std::vector<std::string>{c.error});
    }
}

TEST(ScriptInput, KeyNamesAreCheckedBeforeTheRunStarts) {
    auto script =
        runtime::RunScript::parse("key Up down\nkey Left up\n+1 key Upp down\n", "run.txt");
    try {
        render::ScriptInput::checkKeyNames(script, "run.txt");
        FAIL() << "no error";
    } catch (const runtime::ScriptError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "run.txt:3: unknown key 'Upp' (SDL's key names, like Up, Left, Space or Escape)");
    }
    auto file = testing_support::scratchFile("keys.txt");
    std::ofstream(file) << "key Upp down\n";
    auto run = testing_support::runCommand(
        std::string(WILDCARGO_BINARY) + " --headless --no-ads --until 0 --data-dir " +
        file.parent_path().string() + " --script " + file.string() + " 2>&1");
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find(file.string() + ":1: unknown key 'Upp'"), std::string::npos) << run.out;
}

}  // namespace
