// The autopilot: an input source that drives the truck along the scene's Route.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/parts/route.hpp"
#include "engine/parts/vehicle_controller.hpp"
#include "support/test_runtime.hpp"

using testing_support::TestRuntime;

namespace {

// Horizontal distance from `p` to the polyline through `points`.
float distanceToRoute(const engine::Vec3& p, const std::vector<engine::Vec3>& points) {
    // Starting from infinity means a route with fewer than two points gives an infinite distance,
    // which fails the limit the caller sets instead of passing as zero.
    float best = INFINITY;
    // Written as i + 1 < size because size() - 1 would wrap to a huge unsigned number on an empty
    // list.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        engine::Vec3 a = points[i], b = points[i + 1];
        float dx = b.x - a.x, dz = b.z - a.z;
        // t is how far along the segment the nearest point lies, from 0 at a to 1 at b. For a =
        // (0, 0), b = (0, 100) and p = (3, 50) in x and z, it is 5000 / 10000 = 0.5 and the
        // distance is 3. The clamp makes a point past either end measure to that end rather than
        // to the endless line. Height plays no part.
        float t =
            std::clamp(((p.x - a.x) * dx + (p.z - a.z) * dz) / (dx * dx + dz * dz), 0.0f, 1.0f);
        best = std::min(best, std::hypot(a.x + dx * t - p.x, a.z + dz * t - p.z));
    }
    return best;
}

// A started scene with its truck at hand. The two raw pointers are looked up once, after start(),
// and belong to the runtime held in test, so they must not be used beyond it. The scene has to
// contain a "Truck", as the constructor goes straight through the pointer.
struct Drive {
    TestRuntime test{testing_support::fixtureContent()};
    engine::Object* truck;
    engine::VehicleController* vc;

    explicit Drive(const char* scene) {
        test.start(scene);
        truck = test.rt().find("Truck");
        vc = truck->get<engine::VehicleController>();
    }
    double now() { return test.rt().engine().clock.seconds(); }
    // Texts of the log lines at exactly this level, in trace order. Each call reads the trace
    // again, so it covers what was logged up to that moment.
    std::vector<std::string> logs(const std::string& level) {
        std::vector<std::string> out;
        for (const auto& line : test.trace("log")) {
            if (line["level"] == level) {
                out.push_back(line["text"]);
            }
        }
        return out;
    }
};

}  // namespace

TEST(AutopilotRoute, FollowsAnSBendAtFiftyAndStopsAtItsEnd) {
    Drive d("PhysicsRoute");
    const auto& points = d.test.rt().find("Route")->get<engine::Route>()->points;
    d.test.runScript("autopilot on\n");
    float worst = 0, fastest = 0;
    double stoppedFor = 0;
    // Ends once the truck has stood still for two seconds, or at 90 s of game time so that a truck
    // that never stops fails the test instead of hanging it.
    while (d.now() < 90 && stoppedFor < 2) {
        d.test.rt().step();
        worst = std::max(worst, distanceToRoute(d.truck->position(), points));
        fastest = std::max(fastest, d.vc->speedKmh);
        // The truck also stands still before it sets off; that wait must not count as having
        // stopped.
        bool moved = d.truck->position().z > 100;
        // Each still step adds a sixtieth of a second and one moving step resets the sum, so two
        // seconds takes about 120 still steps in a row.
        stoppedFor = moved && std::fabs(d.vc->speedKmh) < 0.05f ? stoppedFor + 1.0 / 60 : 0;
    }
    ASSERT_GE(stoppedFor, 2) << "still moving at t = " << d.now();
    EXPECT_LT(worst, 2);
    // The tolerance works both ways: a peak of 47 km/h fails as much as one of 53.
    EXPECT_NEAR(fastest, 50, 2);
    EXPECT_LT(engine::distance(d.truck->position(), points.back()), 3);
    // 500 m at 50 km/h is 36 s, plus getting going and stopping.
    EXPECT_LT(d.now(), 50);
    EXPECT_TRUE(d.logs("error").empty());
}

TEST(AutopilotRoute, DrivesOnlyWhileTheDrivingControlsAreShown) {
    Drive d("PhysicsRoute");
    engine::Object* controls = d.test.rt().find("DriveControls");
    // Hidden before the autopilot is switched on, so no frame can drive the truck first.
    controls->setActive(false);
    d.test.runScript("autopilot on\n");
    d.test.runUntil(4);
    EXPECT_LT(std::fabs(d.truck->position().z), 0.05);
    // The autopilot command is not given again: showing the controls is enough for it to start
    // driving.
    controls->setActive(true);
    d.test.runUntil(8);
    EXPECT_GT(d.truck->position().z, 5);
}

TEST(AutopilotRoute, OffHandsBackNeutralControls) {
    Drive d("PhysicsRoute");
    d.test.runScript("autopilot on\nat 6 autopilot off\n");
    // Reading the throttle just before the switch-off proves the autopilot was pressing it;
    // without this, the zeros below would also pass for one that never drove.
    d.test.runUntil(5.9);
    EXPECT_GT(d.vc->controls.throttle, 0);
    d.test.runUntil(6.5);
    EXPECT_EQ(d.vc->controls.throttle, 0);
    EXPECT_EQ(d.vc->controls.brake, 0);
    EXPECT_EQ(d.vc->controls.steering, 0);
}

TEST(AutopilotRoute, WithoutARouteHoldsTheTruckAndSaysSoOnce) {
    Drive d("PhysicsTruck");
    d.test.runScript("autopilot on\n");
    d.test.runUntil(5);
    EXPECT_LT(std::fabs(d.truck->position().z), 0.05);
    auto errors = d.logs("error");
    // The autopilot stays on for five seconds of frames, so a message repeated per frame would
    // show here. The assertion also guards the index below.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("no active Route"), std::string::npos) << errors[0];
}

TEST(AutopilotRoute, CommandLineRunTakesTheTruckRoundTheBendIntoTheDropZone) {
    auto dir = testing_support::freshDirectory("autopilot");
    std::ofstream(dir / "run.txt") << "autopilot on\n";
    // The trace goes to standard output and the error stream is dropped, since every line read
    // back is parsed as JSON and a stray message would throw.
    std::string command = "WILDCARGO_CONTENT=" + testing_support::fixtureContent().string() + " " +
                          WILDCARGO_BINARY + " --headless --scene PhysicsDropZone --script " +
                          (dir / "run.txt").string() + " --until 30 --trace - --data-dir " +
                          (dir / "data").string() + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    // Appends exactly n bytes because the buffer has no terminating zero; a read of 0 means the
    // end of the output or an error.
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) {
        out.append(buffer.data(), n);
    }
    // pclose waits for the game to exit and returns a wait status, not the exit code, hence the
    // two macros in the check.
    int status = pclose(pipe);
    // Removed before the assertion, which would leave the test early and skip the clean-up.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;

    std::vector<nlohmann::json> contacts, stops;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line);
        if (j["ev"] == "contact") {
            contacts.push_back(j);
        } else if (j["ev"] == "log" &&
                   j["text"].get<std::string>().starts_with("autopilot: stopped")) {
            stops.push_back(j);
        }
    }
    ASSERT_EQ(contacts.size(), 1u) << out;
    EXPECT_EQ(contacts[0]["tag"], "DropZone");
    EXPECT_EQ(contacts[0]["obj"], "DropZone");
    // 180 m with a 50 m bend at up to 40 km/h.
    EXPECT_GT(contacts[0]["t"].get<double>(), 12);
    // 180 m at 40 km/h, about 11.1 m/s, takes some 16 s, so both limits leave room for getting
    // going and for the bend.
    EXPECT_LT(contacts[0]["t"].get<double>(), 25);
    ASSERT_EQ(stops.size(), 1u) << out;
    EXPECT_GT(stops[0]["t"].get<double>(), contacts[0]["t"].get<double>());
}

TEST(AutopilotRoute, RouteOfOnePointIsRefusedWhenTheSceneLoads) {
    TestRuntime test(testing_support::fixtureContent());
    try {
        // Loads without starting the scene: the refusal has to come from the loader, as an
        // exception listing its problems.
        test.rt().loader().load("PhysicsBadRoute", {});
        FAIL() << "loaded";
    } catch (const runtime::SceneError& e) {
        ASSERT_EQ(e.problems().size(), 1u);
        EXPECT_NE(
            e.problems()[0].find("PhysicsBadRoute.json#/objects/0/parts/0/points: expected at "
                                 "least 2 entries"),
            std::string::npos)
            << e.problems()[0];
    }
}
