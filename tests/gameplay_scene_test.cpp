// GamePlayVorn on the real gameplay scene, driven through its own buttons and zones.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/parts/vehicle_controller.hpp"
#include "frontend/level_selection.hpp"
#include "support/test_runtime.hpp"
#include "support/trace_queries.hpp"

using testing_support::TestRuntime;

namespace {

struct SceneRun {
    TestRuntime test;

    SceneRun(int level, bool withAds, const std::string& script) {
        LevelSelection::Level_No = level;
        if (withAds) {
            test.rt().addSurvivor("prefabs/ads_manager.json");
        }
        test.runScript(script);
        test.start("GamePlayed");
    }

    std::vector<double> activeTimes(const std::string& obj, bool on) const {
        return testing_support::activeTimes(test.trace("active"), "obj", obj, on);
    }
    // Errors raised in the gameplay logic: a reference it could not use names its class.
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& line : test.trace("log")) {
            const std::string text = line["text"];
            if (line["level"] == "error" && (text.find("GamePlayVorn") != std::string::npos ||
                                             text.find("PlayerVORN") != std::string::npos)) {
                out.push_back(line["text"]);
            }
        }
        return out;
    }
};

struct IntroCase {
    int level;
    double startButtonAt;
};

void PrintTo(const IntroCase& c, std::ostream* os) {
    *os << "level index " << c.level;
}

class GamePlayedIntros : public testing::TestWithParam<IntroCase> {};

}  // namespace

// Every reference is bound to real content: each intro plays to its start button without an
// error, and the button hands the truck to the player.
TEST_P(GamePlayedIntros, IntroPlaysToItsStartButtonWhichHandsOverTheTruck) {
    const IntroCase& c = GetParam();
    SceneRun run(c.level, false,
                 "at " + std::to_string(c.startButtonAt + 1) + " click Canvas/StartBtn\n");
    run.test.runUntil(c.startButtonAt + 2);
    EXPECT_EQ(run.errors(), std::vector<std::string>{});
    EXPECT_EQ(run.activeTimes("Canvas/StartBtn", true), std::vector<double>{c.startButtonAt});
    EXPECT_EQ(run.activeTimes("Canvas/DriveControls", true),
              std::vector<double>{c.startButtonAt + 1});
    auto body = run.test.trace("body");
    ASSERT_FALSE(body.empty());
    EXPECT_EQ(body.back()["op"], "kinematic");
    EXPECT_EQ(body.back()["value"], false);
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, GamePlayedIntros,
                         testing::Values(IntroCase{0, 113}, IntroCase{1, 41}, IntroCase{2, 56.5},
                                         IntroCase{3, 40}, IntroCase{4, 17}, IntroCase{5, 31},
                                         IntroCase{6, 24}, IntroCase{7, 23.5}, IntroCase{8, 16},
                                         IntroCase{9, 27}));

TEST(GamePlayedButtons, SkipButtonCutsTheFirstIntroShort) {
    SceneRun run(0, true, "at 20 click Canvas/Skip1\n");
    run.test.runUntil(120);
    EXPECT_EQ(run.activeTimes("Canvas/StartBtn", true), std::vector<double>{20});
    EXPECT_EQ(run.activeTimes("Canvas/Skip1", false), std::vector<double>{20});
    EXPECT_EQ(run.errors(), std::vector<std::string>{});
}

// Next after level index 4 loads the gameplay scene again, which plays the sixth level's intro.
TEST(GamePlayedButtons, NextAfterIndex4PlaysTheSixthLevel) {
    SceneRun run(4, false, "at 5 call GamePlayVorn.Next_Button\n");
    run.test.runUntil(13);
    EXPECT_EQ(LevelSelection::Level_No, 5);
    auto scenes = run.test.trace("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["t"], 12);
    std::vector<std::string> intros;
    for (const auto& line : run.test.trace("seq")) {
        if (line["op"] == "start" && line["name"].get<std::string>().rfind("level", 0) == 0) {
            intros.push_back(line["name"]);
        }
    }
    EXPECT_EQ(intros, (std::vector<std::string>{"level05", "level06"}));
}

// A chooser opened during the first intro (113 s) must not hand the truck over: with the gas
// held from then on, the truck is handed nothing and stays where the intro put it.
struct ChooserCase {
    const char* name;
    const char* clicks;
};

class ChooserDuringIntro : public testing::TestWithParam<ChooserCase> {};

TEST_P(ChooserDuringIntro, OkLeavesTheDrivingControlsOff) {
    SceneRun run(0, true, std::string(GetParam().clicks) + "+0.5 key Up down\n");
    run.test.runUntil(45);
    EXPECT_EQ(run.activeTimes("Canvas/DriveControls", true), std::vector<double>{});
    for (const auto& line : run.test.trace("input")) {
        EXPECT_EQ(line["throttle"], 0) << line.dump();
    }
    auto* truck = run.test.rt().player()->get<engine::VehicleController>();
    EXPECT_LT(std::abs(truck->speedKmh), 2);
    for (const auto& line : run.test.trace("contact")) {
        ADD_FAILURE() << "the truck drove into " << line.dump();
    }
    EXPECT_EQ(run.errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    WeatherAndPaint, ChooserDuringIntro,
    testing::Values(ChooserCase{"WeatherOk",
                                "at 20 click Canvas/WeatherBtn\n+1 click Canvas/weatherpnl/OK\n"},
                    ChooserCase{"NightThenOk",
                                "at 20 click Canvas/WeatherBtn\n+1 click Canvas/weatherpnl/Night\n"
                                "+1 click Canvas/weatherpnl/OK\n"},
                    ChooserCase{"PaintThenOk",
                                "at 20 click Canvas/PaintBtn\n+1 click Canvas/paintpnl/Paint2\n"
                                "+1 click Canvas/paintpnl/OK\n"}),
    [](const testing::TestParamInfo<ChooserCase>& param) { return param.param.name; });

// A skip pressed while the pause panel's Home or Restart is loading must not stop that load.
struct LoadCase {
    const char* button;
    const char* scene;
    double loadsAt;
};

class SkipDuringALoad : public testing::TestWithParam<LoadCase> {};

TEST_P(SkipDuringALoad, TheLoadStillHappens) {
    const LoadCase& c = GetParam();
    SceneRun run(0, true,
                 std::string("at 20 click Canvas/Pause\n+0 click Canvas/pausepnl/") + c.button +
                     "\n+1 click Canvas/Skip1\n");
    run.test.runUntil(c.loadsAt + 1);
    auto scenes = run.test.trace("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["name"], c.scene);
    EXPECT_EQ(scenes[1]["t"], c.loadsAt);
    EXPECT_EQ(run.activeTimes("Canvas/StartBtn", true), std::vector<double>{});
}

INSTANTIATE_TEST_SUITE_P(HomeAndRestart, SkipDuringALoad,
                         testing::Values(LoadCase{"Home", "MainMenued", 26.5},
                                         LoadCase{"Restart", "GamePlayed", 22}),
                         [](const testing::TestParamInfo<LoadCase>& param) {
                             return std::string(param.param.button);
                         });

// The level-4 drop zone, touched after the start button: victory panel 18.2 s later,
// the completion panel 4 s after that, and the reward shown on the coin label.
TEST(GamePlayedCompletion, Level4DropZoneCompletesAndPays) {
    SceneRun run(3, true, "at 41 click Canvas/StartBtn\nat 45 contact DropL4\n");
    run.test.runUntil(68);
    EXPECT_EQ(run.activeTimes("Canvas/victorypnnl", true), std::vector<double>{63.2});
    EXPECT_EQ(run.activeTimes("Canvas/Complete_Pannel", true), std::vector<double>{67.2});
    std::vector<std::pair<std::string, int>> prefs;
    for (const auto& line : run.test.trace("pref")) {
        prefs.emplace_back(line["key"], line["value"]);
    }
    EXPECT_EQ(prefs,
              (std::vector<std::pair<std::string, int>>{{"VornStudio3", 1}, {"coins", 1000}}));
    auto labels = run.test.trace("label");
    bool shown = false;
    for (const auto& line : labels) {
        shown = shown || (line["obj"] == "Canvas/Coins/totelcoins" && line["text"] == "1000");
    }
    EXPECT_TRUE(shown);
    EXPECT_EQ(run.errors(), std::vector<std::string>{});
}
