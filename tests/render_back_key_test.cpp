// Esc, a phone's back key, takes the screen on top back a step: it pauses and resumes a drive,
// closes a panel or dialog through its own Back, No or OK, and on the main menu asks to exit.
// Only what a tap could reach counts: nothing under a dialog is pressed through it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend_fixture.hpp"

using frontend_test::FrontendRun;

namespace {

constexpr const char* kBack = "key Escape down\n+0.1 key Escape up\n";

struct BackCase {
    const char* name;
    const char* scene;
    std::string script;                 // the presses, from 1 s on
    const char* object;                 // what the back key shows or hides
    std::vector<double> shown, hidden;  // when it is switched on and off
    const char* untouched = nullptr;    // under what is on top: never shown
};

void PrintTo(const BackCase& c, std::ostream* os) {
    *os << c.name;
}

class BackKey : public testing::TestWithParam<BackCase> {};

TEST_P(BackKey, StepsBackFromWhatIsOnTop) {
    const BackCase& c = GetParam();
    FrontendRun run;
    run.returning();
    run.start(c.scene, "at 1 " + c.script);
    run.runUntil(4);
    EXPECT_EQ(run.activeTimes(c.object, true), c.shown);
    EXPECT_EQ(run.activeTimes(c.object, false), c.hidden);
    if (c.untouched != nullptr) {
        EXPECT_EQ(run.activeTimes(c.untouched, true), std::vector<double>{}) << c.untouched;
    }
}

INSTANTIATE_TEST_SUITE_P(
    EachScreen, BackKey,
    testing::Values(
        // The menu asks to exit; back again answers No.
        BackCase{"MenuAsksToExitThenStays",
                 "MainMenued",
                 std::string(kBack) + "+0.9 " + kBack,
                 "Canvas/ExitDialog",
                 {1},
                 {2}},
        // The mode panel goes back to the menu through its Back.
        BackCase{"ModePanelBack",
                 "MainMenued",
                 std::string("click Canvas/menupnl/Play\n+1 ") + kBack,
                 "Canvas/modepnl",
                 {1},
                 {2}},
        // The settings close through Save; the exit dialog under them is not asked for.
        BackCase{"SettingsClose",
                 "MainMenued",
                 std::string("click Canvas/menupnl/Settings\n+1 ") + kBack,
                 "Canvas/SettingsDialog",
                 {1},
                 {2},
                 "Canvas/ExitDialog"},
        // A drive pauses, and back again resumes it.
        BackCase{"DrivePausesAndResumes",
                 "GamePlayed",
                 std::string(kBack) + "+0.9 " + kBack,
                 "Canvas/pausepnl",
                 {1},
                 {2}},
        // The weather chooser closes through its OK; the pause under it is not pressed.
        BackCase{"WeatherChooserClose",
                 "GamePlayed",
                 std::string("click Canvas/WeatherBtn\n+1 ") + kBack,
                 "Canvas/weatherpnl",
                 {1},
                 {2},
                 "Canvas/pausepnl"}),
    [](const testing::TestParamInfo<BackCase>& param) { return param.param.name; });

}  // namespace
