// The buttons that stand for the choice in force are marked selected, for the window to
// highlight: the control scheme in the settings dialog, the mode panel and the pause panel, and
// the stored avatar in the profile panel; the mark follows the choice while the panel shows.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/parts/button.hpp"
#include "engine/parts/vehicle_controller.hpp"
#include "frontend_fixture.hpp"

using frontend_test::FrontendRun;

namespace {

// The names, among `names` under `parent`, of the buttons marked selected.
std::vector<std::string> selected(FrontendRun& run, const std::string& parent,
                                  const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& name : names) {
        if (run.object(parent + "/" + name).get<engine::Button>()->selected) {
            out.push_back(name);
        }
    }
    return out;
}

struct SchemeCase {
    const char* panel;  // opened at 1 s
    const char* open;
    const char* op;  // called at 0.5 s
    const char* expected;
};

class SchemeHighlight : public testing::TestWithParam<SchemeCase> {};

TEST_P(SchemeHighlight, MarksTheSchemeInForceAndFollowsAChange) {
    const SchemeCase c = GetParam();
    const std::vector<std::string> names = {"Touch", "Wheel", "Tilt"};
    FrontendRun run;
    run.returning();
    run.start("MainMenued", std::string("at 0.5 call MainMenu_Vorn.") + c.op + "\nat 1 " + c.open +
                                "\nat 2 call MainMenu_Vorn.TouchScreen\n");
    run.runUntil(1.5);
    EXPECT_EQ(selected(run, c.panel, names), std::vector<std::string>{c.expected});
    run.runUntil(2.1);
    EXPECT_EQ(selected(run, c.panel, names), std::vector<std::string>{"Touch"});
}

INSTANTIATE_TEST_SUITE_P(
    Panels, SchemeHighlight,
    testing::Values(
        SchemeCase{"Canvas/SettingsDialog", "click Canvas/menupnl/Settings", "Tilt", "Tilt"},
        SchemeCase{"Canvas/SettingsDialog", "click Canvas/menupnl/Settings", "SteeringVn", "Wheel"},
        SchemeCase{"Canvas/modepnl", "call MainMenu_Vorn.Playbtn", "Tilt", "Tilt"}),
    [](const testing::TestParamInfo<SchemeCase>& param) {
        return std::string(param.param.panel).substr(7) + "_" + param.param.op;
    });

TEST(SchemeHighlight, ThePausePanelMarksTheSchemeChosenThere) {
    FrontendRun run;
    run.start("GamePlayed",
              "at 0.5 call GamePlayVorn.Pause_Button\n"
              "at 1 call GamePlayVorn.Stering_Control\n");
    run.runUntil(1.2);
    EXPECT_EQ(selected(run, "Canvas/pausepnl", {"Buttons", "Wheel", "Tilt"}),
              std::vector<std::string>{"Wheel"});
}

// UI fit and UI fill: the menu starts fitted (expand); the mark follows the scaling chosen.
TEST(ScalingHighlight, MarksFitOrFillAsTheCanvasScales) {
    FrontendRun run;
    run.returning();
    run.start("MainMenued",
              "at 0.5 click Canvas/menupnl/Settings\nat 1 click Canvas/SettingsDialog/UiFill\n"
              "at 2 click Canvas/SettingsDialog/UiFit\n");
    const std::vector<std::string> names = {"UiFit", "UiFill"};
    run.runUntil(0.8);
    EXPECT_EQ(selected(run, "Canvas/SettingsDialog", names), std::vector<std::string>{"UiFit"});
    run.runUntil(1.2);
    EXPECT_EQ(selected(run, "Canvas/SettingsDialog", names), std::vector<std::string>{"UiFill"});
    run.runUntil(2.2);
    EXPECT_EQ(selected(run, "Canvas/SettingsDialog", names), std::vector<std::string>{"UiFit"});
}

TEST(AvatarHighlight, MarksTheStoredAvatarAndFollowsTheChoice) {
    const std::vector<std::string> names = {"Avatar0", "Avatar1", "Avatar2",
                                            "Avatar3", "Avatar4", "Avatar5"};
    FrontendRun run;  // a first start opens the profile panel
    run.start("MainMenued", "at 1 call UserProfileInfo.SelectProfile 4\n");
    run.runUntil(0.5);
    ASSERT_TRUE(run.active("Canvas/ProfilePanel"));
    EXPECT_EQ(selected(run, "Canvas/ProfilePanel", names), std::vector<std::string>{"Avatar0"});
    run.runUntil(1.1);
    EXPECT_EQ(selected(run, "Canvas/ProfilePanel", names), std::vector<std::string>{"Avatar4"});
}

}  // namespace
