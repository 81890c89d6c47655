// Whole levels played without a person, with real physics: the autopilot takes each level from
// its start button to its completion panel, and a truck steered off the road opens the fail
// panel.

#include <gtest/gtest.h>

#include "engine/parts/builtin_parts.hpp"
#include "frontend/level_selection.hpp"
#include "gameplay/game_play_vorn.hpp"
#include "support/test_runtime.hpp"

namespace {

using RunResult = testing_support::CommandResult;

RunResult autoplay(int level) {
    auto data = testing_support::freshDirectory("autoplay");
    std::string command = std::string(WILDCARGO_BINARY) +
                          " --headless --no-ads --autoplay --scene GamePlayed" + " --level " +
                          std::to_string(level) + " --data-dir " + data.string() + " 2>/dev/null";
    RunResult result = testing_support::runCommand(command);
    std::filesystem::remove_all(data);
    return result;
}

bool mentions(const std::string& out, const std::string& event) {
    return out.find("  " + event) != std::string::npos;
}

}  // namespace

class AutoplayLevel : public testing::TestWithParam<int> {};

TEST_P(AutoplayLevel, DrivesFromTheStartButtonToTheCompletionPanel) {
    int level = GetParam();
    RunResult run = autoplay(level);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(mentions(run.out, "start")) << run.out;
    EXPECT_TRUE(mentions(run.out, "drop")) << run.out;
    EXPECT_TRUE(mentions(run.out, "completed")) << run.out;
    if (level == 0) {
        EXPECT_TRUE(mentions(run.out, "checkpoint")) << run.out;
    }
    if (level <= 3) {
        EXPECT_TRUE(mentions(run.out, "encounter")) << run.out;
    }
    EXPECT_FALSE(mentions(run.out, "left the road")) << run.out;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AutoplayLevel, testing::Range(0, 10),
                         [](const testing::TestParamInfo<int>& param) {
                             return "Level" + std::to_string(param.param + 1);
                         });

// The player's own path: the test fills the truck's controls each frame, steering for the
// nearest ditch beside the road once the autopilot has brought the truck out on the open road.
TEST(Autoplay, SteeringOffTheRoadIntoAFailZoneOpensTheFailPanel) {
    testing_support::TestRuntime test;
    LevelSelection::Level_No = 4;  // the shortest intro
    test.start("GamePlayed");
    auto* game = dynamic_cast<GamePlayVorn*>(test.rt().findBehaviour("GamePlayVorn"));
    test.runUntil(17.1);
    ASSERT_TRUE(game->StartBtn.activeInHierarchy());
    ASSERT_TRUE(test.rt().click(game->StartBtn.object().path()));

    // Out of the start site first, along the road, where ditches line both sides.
    runtime::ScriptCommand autopilot;
    autopilot.kind = runtime::ScriptCommand::Kind::Autopilot;
    autopilot.on = true;
    test.rt().runCommandNow(autopilot);
    test.runUntil(45);
    autopilot.on = false;
    test.rt().runCommandNow(autopilot);

    engine::Object* truck = test.rt().player();
    auto* vehicle = truck->get<engine::VehicleController>();
    engine::Object* ditch = nullptr;
    float nearest = 1e9f;
    test.rt().forEachRoot([&](engine::Object& root) {
        runtime::forEachObject(root, [&](engine::Object& obj) {
            float d = engine::distance(obj.position(), truck->position());
            if (obj.tag() == "Fail" && obj.activeInHierarchy() && d < nearest) {
                nearest = d;
                ditch = &obj;
            }
        });
    });
    ASSERT_NE(ditch, nullptr);
    for (int frame = 0; frame < 60 * 60 && !game->FailPanel.activeInHierarchy(); ++frame) {
        engine::Vec3 to = ditch->position() - truck->position();
        engine::Vec3 forward = truck->forward();
        float side = forward.cross(to).y;  // > 0: the ditch is to the left
        vehicle->controls.throttle = 0.6f;
        vehicle->controls.steering = side > 0 ? -1.0f : 1.0f;
        test.rt().step();
    }
    EXPECT_TRUE(game->FailPanel.activeInHierarchy());
    bool failContact = false;
    for (const auto& line : test.trace("contact")) {
        failContact |= line["tag"] == "Fail";
    }
    EXPECT_TRUE(failContact);
}
