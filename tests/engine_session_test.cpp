// What one run shares lives in its Engine's session: a new run starts from a fresh one, so the
// design's statics (the level index, the control scheme, the singletons) need no resetting.

#include <gtest/gtest.h>

#include "ads/ads_manager.hpp"
#include "engine/parts/vehicle_controller.hpp"
#include "environment/camfar.hpp"
#include "frontend/level_selection.hpp"
#include "gameplay/game_play_vorn.hpp"
#include "support/test_runtime.hpp"

using testing_support::TestRuntime;

TEST(Session, ANewRunStartsFromAFreshSession) {
    {
        TestRuntime first(testing_support::fixtureContent());
        LevelSelection::Level_No = 7;
        first.runScript("at 0.5 call GamePlayVorn.Tilt_Control\n");
        first.start("GameplayMinimalAds");
        first.runUntil(1);
        ASSERT_NE(GamePlayVorn::instance, nullptr);
        ASSERT_NE(AdsManager::live(), nullptr);
        ASSERT_EQ(engine::VehicleController::controlScheme(), engine::ControlScheme::Tilt);
        ++LevelSelection::Level_No;
        EXPECT_EQ(first.rt().engine().session.levelIndex, 8);
    }
    EXPECT_EQ(GamePlayVorn::instance, nullptr) << "no run, no controller";
    EXPECT_EQ(AdsManager::live(), nullptr);
    TestRuntime second(testing_support::fixtureContent());
    EXPECT_EQ(LevelSelection::Level_No, 0);
    EXPECT_EQ(camfar::ram, 0);
    EXPECT_EQ(engine::VehicleController::controlScheme(), engine::ControlScheme::TouchButtons);
    EXPECT_EQ(GamePlayVorn::instance, nullptr);
    EXPECT_EQ(AdsManager::live(), nullptr);
}

// The run's configuration fills the session: --level is the level the gameplay scene opens with.
TEST(Session, TheConfiguredLevelIsTheOneThatStarts) {
    testing_support::CommandResult run = testing_support::runCommand(
        std::string(WILDCARGO_BINARY) +
        " --headless --no-ads --scene GamePlayed --level 6 --until 0.1 --trace - --data-dir " +
        testing_support::freshDirectory("session-level").string());
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find(R"("name":"level07","op":"start")"), std::string::npos) << run.out;
}
