// The truck on a real level's road as a player drives it: the autopilot brings it up to speed
// in its lane, then the test holds the controls as a player's keys would. A tap of the steering
// nudges the truck and no more, and wheels dropped off the road's edge onto the verge neither
// tip it nor end the level.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/parts/route.hpp"
#include "engine/parts/vehicle_controller.hpp"
#include "frontend/level_selection.hpp"
#include "gameplay/game_play_vorn.hpp"
#include "physics/route_path.hpp"
#include "support/test_runtime.hpp"

namespace {

// A level played from its start button, its route the autopilot's to follow.
class LevelRoad {
  public:
    explicit LevelRoad(int level) {
        LevelSelection::Level_No = level;
        m_test.start("GamePlayed");
        m_game = dynamic_cast<GamePlayVorn*>(m_test.rt().findBehaviour("GamePlayVorn"));
        while (!m_game->StartBtn.activeInHierarchy() && now() < 200) {
            m_test.rt().step();
        }
        EXPECT_TRUE(m_test.rt().click(m_game->StartBtn.object().path()));
        m_test.rt().forEachRoot([&](engine::Object& root) {
            runtime::forEachObject(root, [&](engine::Object& obj) {
                auto* route = obj.get<engine::Route>();
                if (route != nullptr && obj.activeInHierarchy() && m_route == nullptr) {
                    m_route = route;
                }
            });
        });
        truck = m_test.rt().player();
        vc = truck->get<engine::VehicleController>();
    }

    // The autopilot drives the route moved `side` metres to the right (the lane's own line at
    // 0) at `kmh` until the truck is `along` metres down it, then hands the truck back.
    void driveUpTo(float kmh, float along, float side = 0) {
        ASSERT_NE(m_route, nullptr);
        physics::RoutePath lane(m_route->points);
        std::vector<engine::Vec3> moved;
        for (const engine::Vec3& p : m_route->points) {
            float h = lane.headingAt(lane.project(p).along);
            moved.push_back(p + engine::Vec3{std::cos(h), 0, -std::sin(h)} * side);
        }
        m_route->points = moved;
        m_route->speedKmh = kmh;
        m_path = physics::RoutePath(m_route->points);
        autopilot(true);
        leastUpright = 1;
        while (m_path.project(truck->position()).along < along && now() < 300) {
            m_test.rt().step();
            leastUpright = std::min(leastUpright, upright());
        }
        autopilot(false);
        m_contacts = m_test.trace("contact").size();
    }

    double now() { return m_test.rt().engine().clock.seconds(); }
    // Metres to the right of the autopilot's line.
    float offset() const {
        auto at = m_path.project(truck->position());
        float h = m_path.headingAt(at.along);
        engine::Vec3 to = truck->position() - m_path.pointAt(at.along);
        return to.x * std::cos(h) - to.z * std::sin(h);
    }
    float upright() const { return truck->rotation().rotate({0, 1, 0}).y; }
    // One frame with the throttle holding `kmh`, as a player keeps the speed up.
    void step(float kmh, float steering) {
        vc->controls.steering = steering;
        vc->controls.throttle = std::clamp((kmh - vc->speedKmh) * 0.12f, 0.0f, 1.0f);
        m_test.rt().step();
    }
    // One frame with the controls as they are.
    void stepAsIs() { m_test.rt().step(); }
    // The tags the truck touched since it was handed back.
    std::vector<std::string> contactsSince() const {
        std::vector<std::string> tags;
        auto lines = m_test.trace("contact");
        for (size_t i = m_contacts; i < lines.size(); ++i) {
            tags.push_back(lines[i]["tag"]);
        }
        return tags;
    }
    bool failed() const { return m_game->FailPanel.activeInHierarchy(); }

    engine::Object* truck = nullptr;
    engine::VehicleController* vc = nullptr;
    float leastUpright = 1;  // on the autopilot's way up

  private:
    void autopilot(bool on) {
        runtime::ScriptCommand command;
        command.kind = runtime::ScriptCommand::Kind::Autopilot;
        command.on = on;
        m_test.rt().runCommandNow(command);
    }

    testing_support::TestRuntime m_test;
    GamePlayVorn* m_game = nullptr;
    engine::Route* m_route = nullptr;
    physics::RoutePath m_path;
    size_t m_contacts = 0;
};

struct Stretch {
    const char* name;
    int level;
    float along;  // where the road runs straight for the next 100 m or more
};

}  // namespace

// 0.25 s of full lock at 50 km/h, then the key let go: the wheels turn only part of the way at
// that speed and come straight at once, so the truck leaves its lane at a shallow angle and
// keeps all its wheels on the road for 5 s with nobody steering.
TEST(VehicleLevelRoad, SteeringTapAtFiftyNudgesTheTruckAndKeepsItOnTheRoad) {
    struct Case {
        Stretch road;
        float steering;
    };
    for (const Case& c : {Case{{"Level05", 4, 70}, -1}, Case{{"Level05", 4, 70}, 1},
                          Case{{"Level09", 8, 120}, -1}, Case{{"Level04", 3, 90}, 1}}) {
        SCOPED_TRACE(std::string(c.road.name) + (c.steering < 0 ? " left" : " right"));
        LevelRoad road(c.road.level);
        road.driveUpTo(50, c.road.along);
        EXPECT_NEAR(road.vc->speedKmh, 50, 3);
        double tap = road.now();
        float widest = 0;
        float leastUpright = 1;
        while (road.now() < tap + 5) {
            road.step(50, road.now() < tap + 0.25 ? c.steering : 0);
            widest = std::max(widest, std::fabs(road.offset()));
            leastUpright = std::min(leastUpright, road.upright());
        }
        // The lane's line is 3 m in from the edge; the outer wheels leave the road at 1.75 m.
        EXPECT_LT(widest, 1.75f);
        EXPECT_GT(road.offset() * c.steering, 0.2f) << "the tap did steer";
        EXPECT_GT(leastUpright, 0.99f);
        EXPECT_TRUE(road.contactsSince().empty()) << road.contactsSince().front();
        EXPECT_FALSE(road.failed());
    }
}

// The truck held with one side's wheels a little beyond the road's edge, on the verge 10 cm
// below it, at the speeds a player drives; then steered back up onto the road.
TEST(VehicleLevelRoad, WheelsOnTheVergeAtDrivingSpeedDoNotTipTheTruck) {
    struct Case {
        float kmh;
        float side;  // the line the autopilot holds, metres right of the lane's
    };
    // The lane runs 3 m right of the middle of a 12 m road; with its middle at 6.5 m one side's
    // wheels run 0.4 m beyond the edge and the other side's on the road.
    for (const Case& c :
         {Case{30, 3.5f}, Case{50, 3.5f}, Case{70, 3.5f}, Case{50, -9.5f}, Case{70, -9.5f}}) {
        SCOPED_TRACE(std::to_string(c.kmh) + " km/h at " + std::to_string(c.side) + " m");
        LevelRoad road(8);
        road.driveUpTo(c.kmh, 200, c.side);
        EXPECT_NEAR(road.vc->speedKmh, c.kmh, 4);
        EXPECT_NEAR(road.offset(), 0, 0.6f) << "the autopilot held the line";
        int onVerge = 0;
        for (const auto& w : road.vc->wheels) {
            onVerge += w.onGround ? 1 : 0;
        }
        EXPECT_EQ(onVerge, 6) << "every wheel finds the ground, on the road or beside it";
        EXPECT_GT(road.leastUpright, 0.98f) << "on the verge";

        double back = road.now();
        float leastUpright = 1;
        // A firm steer back toward the road for half a second, then straight.
        float toRoad = c.side > 0 ? -1.0f : 1.0f;
        while (road.now() < back + 4) {
            road.step(c.kmh, road.now() < back + 0.5 ? toRoad : 0);
            leastUpright = std::min(leastUpright, road.upright());
        }
        EXPECT_GT(leastUpright, 0.98f);
        EXPECT_GT(road.offset() * toRoad, 1) << "back on the road";
        EXPECT_GT(road.vc->speedKmh, c.kmh - 8);
        EXPECT_TRUE(road.contactsSince().empty()) << road.contactsSince().front();
        EXPECT_FALSE(road.failed());
    }
}

// Level 1's telegraph poles stand on the left verge, 10 m left of the road's middle (the first
// at z = 120); the truck is lined up on them past the farm's fence and driven on at full
// throttle: it stops at the pole instead of driving through it. A fresh press of the brake
// there backs it away, no faster than reverse's top speed.
TEST(VehicleLevelRoad, ATruckDrivenIntoATelegraphPoleStopsThereAndBacksAwayOnTheBrake) {
    LevelRoad road(0);
    road.driveUpTo(30, 40);
    road.driveUpTo(30, 90, -13);  // the lane's line is 3 m right of the middle
    ASSERT_NEAR(road.truck->position().x, -10, 1) << "lined up on the poles";
    ASSERT_LT(road.truck->position().z, 110);
    double start = road.now();
    float fastest = 0;
    while (road.now() < start + 8) {
        road.step(200, 0);  // full throttle, straight on
        fastest = std::max(fastest, road.vc->speedKmh);
    }
    EXPECT_GT(fastest, 30) << "it hit the pole at speed";
    EXPECT_LT(std::fabs(road.vc->speedKmh), 2) << "and stands against it";
    // The truck's nose is 4.5 m ahead of its middle; the pole is 0.3 m thick.
    EXPECT_LT(road.truck->position().z, 120 - 4.5 + 0.5);
    EXPECT_GT(road.upright(), 0.95f);

    float against = road.truck->position().z;
    road.vc->controls = {0, 1, 0, false, /*mayReverse=*/true};
    float fastestBack = 0;
    for (double end = road.now() + 4; road.now() < end;) {
        road.stepAsIs();
        fastestBack = std::max(fastestBack, -road.vc->speedKmh);
    }
    EXPECT_LT(road.truck->position().z, against - 3) << "backed away from the pole";
    EXPECT_GT(fastestBack, 5);
    EXPECT_LT(fastestBack, 12.5f);
    road.vc->controls.brake = 0;
    // Rolling on against the coasting losses, as forwards.
    for (double end = road.now() + 8; road.now() < end;) {
        road.stepAsIs();
    }
    EXPECT_LT(std::fabs(road.vc->speedKmh), 1) << "and rolls to a stop once the brake comes up";
}

// The leopard encounter stops the truck at its warning zone and gives it back where it stopped:
// nothing in it moves the truck, so the distance left to the drop point reads on from there.
TEST(VehicleLevelRoad, TheLeopardEncounterGivesTheTruckBackWhereItStopped) {
    LevelRoad road(0);
    road.driveUpTo(45, 330);  // the zone lies some 360 m along the route
    double limit = road.now() + 20;
    while (road.contactsSince().empty() && road.now() < limit) {
        road.step(0, 0);
    }
    ASSERT_EQ(road.contactsSince(), std::vector<std::string>{"Instruction_Trigger"});
    double contact = road.now();
    while (road.now() < contact + 5) {
        road.step(0, 0);
    }
    engine::Vec3 stopped = road.truck->position();
    EXPECT_LT(std::fabs(road.vc->speedKmh), 0.5f);
    // Prompt 3.5 s, fade 2.7 s, encounter 17 s: the controls are back after 23.2 s.
    while (road.now() < contact + 25) {
        road.step(0, 0);
    }
    EXPECT_LT(engine::distance(road.truck->position(), stopped), 0.3f);
}
