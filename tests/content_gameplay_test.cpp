// Structural facts of the real gameplay scene that the game's logic and the autopilot rely
// on: the level roots, their tagged zones, the truck, and where the routes run.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/parts/box_collider.hpp"
#include "engine/parts/rigid_body.hpp"
#include "engine/parts/route.hpp"
#include "engine/parts/timeline.hpp"
#include "engine/parts/vehicle_controller.hpp"
#include "gameplay/level_script.hpp"
#include "support/test_runtime.hpp"
#include "truck/player_vorn.hpp"

namespace {

struct LevelFacts {
    const char* root;
    const char* dropTag;
    // Zones on the road and their exact tags; empty names end the list.
    const char* zones[3][2];
};

const LevelFacts kLevels[] = {
    {"Levels/Level01",
     "DropL01",
     {{"CheckPoint001", "CheckPoint001"}, {"LeopardWarning", "Instruction_Trigger"}}},
    {"Levels/Level02",
     "Complete_L2",
     {{"GoatSounds", "Goat Form Door"}, {"CrocodileWarning", "Instruction_Trigger01"}}},
    {"Levels/Level03",
     "Complete_L3",
     {{"CrowSounds", "Crow SoundOn"}, {"ElephantWarning", "Instruction_Trigger02"}}},
    {"Levels/Level04", "DropL4", {{"ZebraWarning", "Instruction_Trigger03"}}},
    {"Levels/Level05", "DropL5", {}},
    {"Levels/Level06", "DropL6", {}},
    {"Levels/Level07", "DropL7", {}},
    {"Levels/Level08", "DropL8", {{"SheepSounds", "Sheep_SoundOn"}}},
    {"Levels/Level09", "DropL9", {}},
    {"Levels/Level10", "DropL10", {}},
};

float flatDistance(const engine::Vec3& a, const engine::Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Distance along the route from its start to the route point nearest `p`.
float alongRoute(const std::vector<engine::Vec3>& route, const engine::Vec3& p) {
    size_t nearest = 0;
    for (size_t i = 1; i < route.size(); ++i) {
        if (flatDistance(route[i], p) < flatDistance(route[nearest], p)) {
            nearest = i;
        }
    }
    float s = 0;
    for (size_t i = 1; i <= nearest; ++i) {
        s += flatDistance(route[i - 1], route[i]);
    }
    return s;
}

// The scene is loaded once for the suite: these tests only read it.
class GameplayContent : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        test = new testing_support::TestRuntime();
        try {
            test->start("GamePlayed");
        } catch (const std::exception& e) {
            loadError = e.what();
        }
    }
    static void TearDownTestSuite() {
        delete test;
        test = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(loadError.empty()) << loadError; }

    engine::Object& object(const std::string& path) {
        engine::Object* found = test->rt().find(path);
        if (found == nullptr) {
            ADD_FAILURE() << "no object " << path;
            static engine::Object none("none");
            return none;
        }
        return *found;
    }

    static testing_support::TestRuntime* test;
    static std::string loadError;
};

testing_support::TestRuntime* GameplayContent::test = nullptr;
std::string GameplayContent::loadError;

}  // namespace

TEST_F(GameplayContent, TruckIsThePlayerWithItsPhysicsAndHandler) {
    engine::Object& truck = object("Truck");
    EXPECT_EQ(truck.tag(), "Player");
    EXPECT_NE(truck.get<engine::RigidBody>(), nullptr);
    EXPECT_NE(truck.get<engine::BoxCollider>(), nullptr);
    auto* vehicle = truck.get<engine::VehicleController>();
    ASSERT_NE(vehicle, nullptr);
    ASSERT_TRUE(vehicle->drivingControls.isBound());
    EXPECT_EQ(vehicle->drivingControls.object().path(), "Canvas/DriveControls");
    EXPECT_NE(truck.get<PlayerVORN>(), nullptr);
}

// Each level: the drop zone is a trigger with the level's exact tag, every zone on the road
// carries its own tag and lies on the route, and encounters come at least 150 m before the
// drop zone, so that the truck meets them on its way.
TEST_F(GameplayContent, LevelsHoldTheirTaggedZonesAlongTheRoute) {
    for (const LevelFacts& level : kLevels) {
        SCOPED_TRACE(level.root);
        const std::string root = level.root;
        auto* route = object(root + "/Route").get<engine::Route>();
        ASSERT_NE(route, nullptr);
        ASSERT_GE(route->points.size(), 2u);
        EXPECT_LT(flatDistance(route->points.front(), object(root + "/StartPoint").position()),
                  1.0f);

        engine::Object& drop = object(root + "/DropZone");
        EXPECT_EQ(drop.tag(), level.dropTag);
        auto* dropBox = drop.get<engine::BoxCollider>();
        ASSERT_NE(dropBox, nullptr);
        EXPECT_TRUE(dropBox->isTrigger);
        EXPECT_LT(flatDistance(route->points.back(), drop.position()), 5.0f);
        const float dropAt = alongRoute(route->points, drop.position());

        for (const auto& zone : level.zones) {
            if (zone[0] == nullptr) {
                break;
            }
            engine::Object& z = object(root + "/Zones/" + zone[0]);
            EXPECT_EQ(z.tag(), zone[1]) << zone[0];
            float off = 1e9f;
            for (const auto& p : route->points) {
                off = std::min(off, flatDistance(p, z.position()));
            }
            EXPECT_LT(off, 10.0f) << zone[0] << " is off the route";
            if (std::string(zone[1]).rfind("Instruction_Trigger", 0) == 0) {
                EXPECT_GE(dropAt - alongRoute(route->points, z.position()), 150.0f) << zone[0];
            }
        }

        bool hasFail = false;
        for (const auto& ditch : object(root + "/FailZones").children()) {
            hasFail = hasFail || ditch->tag() == "Fail";
        }
        EXPECT_TRUE(hasFail);
    }
}

// The truck's contact handler flips the checkpoint's looks through its first child's first
// and second children.
TEST_F(GameplayContent, CheckpointHoldsItsTwoLooks) {
    engine::Object& looks = object("Levels/Level01/Zones/CheckPoint001");
    ASSERT_GE(looks.childCount(), 1u);
    engine::Object* first = looks.child(0);
    ASSERT_GE(first->childCount(), 2u);
    EXPECT_TRUE(first->child(0)->activeSelf());
    EXPECT_FALSE(first->child(1)->activeSelf());
}

// Each level's intro, as its root carries it, hands over at the level's time, and the generator
// timed the intro's cut-scene to end there.
TEST_F(GameplayContent, IntroCutScenesEndAtTheIntrosHandOver) {
    const double handOver[] = {113, 41, 56.5, 40, 17, 31, 24, 23.5, 16, 27};
    for (size_t i = 0; i < std::size(kLevels); ++i) {
        SCOPED_TRACE(kLevels[i].root);
        const std::string root = kLevels[i].root;
        auto* script = object(root).get<LevelScript>();
        ASSERT_NE(script, nullptr);
        EXPECT_EQ(script->introLength(), handOver[i]);
        auto* cutScene = object(root + "/Intro").get<engine::Timeline>();
        ASSERT_NE(cutScene, nullptr);
        ASSERT_FALSE(cutScene->cameraKeys.empty());
        EXPECT_FLOAT_EQ(cutScene->cameraKeys.back().time, static_cast<float>(handOver[i]));
    }
}
