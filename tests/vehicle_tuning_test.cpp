// The truck's tuning file: complete and documented as shipped, and every malformed value named
// by file, place and expectation while the truck still drives.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/parts/vehicle_controller.hpp"
#include "physics/vehicle_tuning.hpp"
#include "support/test_runtime.hpp"

using nlohmann::json;

namespace {

// Feeds the truck's tuning parser the shipped file, copies of it with one value changed, a text
// that is not JSON, and tuning names that lead to no file. The helpers read truck.json from the
// source tree, so an edit to that file changes the input of the first two tests. The parser
// gathers its complaints in a list of strings, and the tests compare the number and the wording of
// those strings. The last test goes through a running scene instead and reads the runtime's error
// log after driving.
std::filesystem::path truckFile() {
    return std::filesystem::path(WILDCARGO_SOURCE_DIR) / "content" / "vehicles" / "truck.json";
}

json truckJson() {
    std::ifstream in(truckFile());
    return json::parse(in);
}

}  // namespace

TEST(VehicleTuning, ShippedTruckFileIsCompleteAndEveryParameterDocumented) {
    std::vector<std::string> problems;
    physics::VehicleTuning::load(truckFile(), "vehicles/truck.json", problems);
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    json doc = truckJson();
    ASSERT_TRUE(doc.contains("_doc"));
    for (const auto& [section, params] : doc.items()) {
        if (section == "_doc") {
            continue;
        }
        EXPECT_TRUE(params.contains("_doc")) << section;
        for (const auto& [key, value] : params.items()) {
            // Keys ending in _doc are descriptions themselves and need none of their own. For a
            // key such as power the section must also hold power_doc, and contains() comes first
            // so that a missing key is never looked up with [].
            if (!key.ends_with("_doc")) {
                EXPECT_TRUE(params.contains(key + "_doc") && params[key + "_doc"].is_string())
                    << section << "." << key << " has no description";
            }
        }
    }
}

TEST(VehicleTuning, MalformedValuesAreNamedAndTheValidOnesStillApply) {
    struct Case {
        // A JSON pointer to the one place in the shipped file that the case changes.
        const char* pointer;
        json value;  // null removes the key
        // Only the start of the message, so the wording after it may change freely.
        const char* expected;
    };
    // A wrong value is reported at its own place, a missing one at its parent, and a bad axle at
    // the whole list. The 700 in the maxRpm case comes from the shipped file, so changing idleRpm
    // there means changing this text too.
    std::vector<Case> cases = {
        {"/wheels/radius", "big",
         "t.json#/wheels/radius: expected a number more than 0, got the string \"big\""},
        {"/wheels/rollInfluence", 1.5,
         "t.json#/wheels/rollInfluence: expected a number from 0 to 1, got 1.5"},
        {"/engine/accelerationBySpeed", json::parse("[[50, 1], [10, 2]]"),
         "t.json#/engine/accelerationBySpeed: expected a list of [speed km/h, value] pairs"},
        {"/engine/gearTopSpeedsKmh", json::parse("[20, 10]"),
         "t.json#/engine/gearTopSpeedsKmh: expected a list of speeds in km/h"},
        {"/wheels/axles", json::parse(R"([{"z": 3, "steers": true, "driven": true}])"),
         "t.json#/wheels/axles: expected a list of axles from front to back"},
        {"/wheels/axles/1/z", 4, "t.json#/wheels/axles: expected a list of axles"},
        {"/chassis/centreOfMass", json::parse("[0, 1]"),
         "t.json#/chassis/centreOfMass: expected a point: a list of 3 numbers"},
        {"/brakes/power", 3, "t.json#/brakes/power: expected a parameter of brakes (deceleration"},
        {"/brakes/power_doc", "?",
         "t.json#/brakes/power_doc: expected the description of a parameter"},
        {"/steering/steeringRateBySpeed", json::parse("[[0, 1], [50, 0]]"),
         "t.json#/steering/steeringRateBySpeed: expected a list of [speed km/h, value] pairs, "
         "speeds increasing from 0, values more than 0"},
        {"/chassis/yawDamping", -1, "t.json#/chassis/yawDamping: expected a number at least 0"},
        {"/steering", nullptr, "t.json#/: expected the section \"steering\""},
        {"/autopilot/brakeGain", nullptr,
         "t.json#/autopilot: expected the parameter \"brakeGain\""},
        {"/engine/maxRpm", 500, "t.json#/engine/maxRpm: expected more than idleRpm (700)"},
        {"/gearbox", json::object(), "t.json#/gearbox: expected a section (chassis, wheels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        json doc = truckJson();
        // A valid value that no case touches. Finding it in the result shows that one bad entry
        // does not discard the rest.
        doc["/wheels/halfTrack"_json_pointer] = 1.2;
        // Removal goes through the parent: /autopilot/brakeGain erases brakeGain from /autopilot,
        // while the parent of /steering is the whole document.
        if (c.value.is_null()) {
            json::json_pointer at(c.pointer);
            doc[at.parent_pointer()].erase(at.back());
        } else {
            // Assigning through a pointer creates a member that is not there yet, which is how
            // /gearbox and /brakes/power become unknown names.
            doc[json::json_pointer(c.pointer)] = c.value;
        }
        std::vector<std::string> problems;
        auto tuning = physics::VehicleTuning::parse(doc, "t.json", problems);
        // One mistake must give exactly one message. If the count is wrong and not zero there are
        // at least two, so problems[1] exists for the failure text.
        ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[1]);
        EXPECT_TRUE(problems[0].starts_with(c.expected)) << problems[0];
        EXPECT_FLOAT_EQ(tuning.wheels.halfTrack, 1.2f);
    }
}

TEST(VehicleTuning, UnreadableFileIsReportedWithWhereItBroke) {
    auto dir = testing_support::freshDirectory("tuning");
    // The comma before the closing brace is what breaks the JSON. The temporary stream closes at
    // the end of this statement, so the text is on disk before load reads it.
    std::ofstream(dir / "t.json") << "{ \"chassis\": { \"restitution\": 0, } }";
    std::vector<std::string> problems;
    physics::VehicleTuning::load(dir / "t.json", "vehicles/t.json", problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems[0].starts_with("vehicles/t.json: expected JSON")) << problems[0];
    EXPECT_NE(problems[0].find("line 1"), std::string::npos) << problems[0];
    std::filesystem::remove_all(dir);
}

TEST(VehicleTuning, TruckWithABadTuningNameSaysSoOnceAndStillDrives) {
    testing_support::TestRuntime test(testing_support::fixtureContent());
    // The first name breaks the rule for names; the second is well formed but has no file.
    for (const char* name : {"../../etc/passwd", "lorry"}) {
        SCOPED_TRACE(name);
        auto scene = test.rt().loader().load("PhysicsTruck", {});
        auto* vc = scene->find("Truck")->get<engine::VehicleController>();
        vc->tuning = name;
        test.rt().start(std::move(scene));
        vc->controls.throttle = 1;
        // One runtime plays both scenes, so the three seconds are counted from the present clock
        // reading.
        double from = test.rt().engine().clock.seconds();
        test.runUntil(from + 3);
        // The scene was moved into the runtime, so the truck is looked up there again.
        EXPECT_GT(test.rt().find("Truck")->position().z, 5);
    }
    std::vector<std::string> errors = test.errors();
    // The log covers both runs: entry 0 belongs to the first name and entry 2 to the second. The
    // exact total also fails if a message is repeated while the truck drives.
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0],
              "Truck:VehicleController.tuning: expected the name of a file in vehicles/ (letters, "
              "digits, - and _), got \"../../etc/passwd\"");
    EXPECT_EQ(errors[2],
              "Truck:VehicleController.tuning: expected a tuning file vehicles/lorry.json in the "
              "content folder, there is none");
}
