// The whole campaign played from the splash through the player's own path, and the scene
// changes between the menu and the gameplay scene that it relies on.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/campaign_autoplay.hpp"
#include "app/command_line.hpp"
#include "frontend_fixture.hpp"

using frontend_test::FrontendRun;

namespace {

testing_support::CommandResult runGame(const std::string& args) {
    auto data = testing_support::freshDirectory("campaign");
    auto result =
        testing_support::runCommand(std::string(WILDCARGO_BINARY) + " --headless " + args +
                                    " --data-dir " + data.string() + " 2>/dev/null");
    std::filesystem::remove_all(data);
    return result;
}

}  // namespace

TEST(CampaignAutoplay, PlaysAllTenLevelsFromTheSplashAndEndsWithTenThousandCoins) {
    auto run = runGame("--autoplay");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("profile saved"), std::string::npos) << run.out;
    for (int level = 1; level <= 10; ++level) {
        std::string line = "level " + std::to_string(level) + " completed: ";
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    }
    EXPECT_NE(run.out.find("10000 coins"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("campaign completed"), std::string::npos) << run.out;
}

// Every flag set but a balance that ten completions cannot give: the run ends with exit 1 and
// says why.
TEST(CampaignAutoplay, ACampaignOverWithTheWrongCoinBalanceFails) {
    FrontendRun run;
    run.returning();
    for (int level = 0; level < 10; ++level) {
        run.prefs().setInt("VornStudio" + std::to_string(level), 1);
    }
    run.prefs().setInt("coins", 5000);
    std::ostringstream out;
    auto system = std::make_unique<app::CampaignAutoplay>(run.test.rt(), out);
    app::CampaignAutoplay& autoplay = *system;
    run.test.rt().addSystem(std::move(system));
    run.start("MainMenued");
    run.runUntil(1);
    EXPECT_EQ(autoplay.result(), 1);
    EXPECT_NE(out.str().find("\"coins\" reads 5000"), std::string::npos) << out.str();
    EXPECT_TRUE(run.test.rt().quitRequested());
}

TEST(CampaignAutoplay, ALevelAloneImpliesTheGameplayScene) {
    EXPECT_EQ(app::parseCommandLine({"--level", "3"}).scene, "GamePlayed");
    EXPECT_EQ(app::parseCommandLine({"--level", "3", "--scene", "Probe"}).scene, "Probe");
    EXPECT_EQ(app::parseCommandLine({}).scene, "");
    auto run = runGame("--no-ads --autoplay --level 4");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("completed"), std::string::npos) << run.out;
}

// The gameplay scene's bodies all leave the physics world when the menu, which has none,
// replaces it; the pause's muted listener is loud again in the menu.
TEST(SceneFlow, HomeFromAPausedLevelOpensAnAudibleMenu) {
    FrontendRun run;
    LevelSelection::Level_No = 4;
    run.returning();
    run.start("GamePlayed",
              "at 1 call GamePlayVorn.Pause_Button\nat 2 call GamePlayVorn.Home_Button\n");
    run.runUntil(1.5);
    EXPECT_EQ(run.test.rt().engine().listener.volume(), 0.0f);
    run.runUntil(12);
    EXPECT_EQ(run.test.rt().activeSceneName(), "MainMenued");
    EXPECT_TRUE(run.active("Canvas/menupnl"));
    EXPECT_EQ(run.test.rt().engine().listener.volume(), 1.0f);
}
