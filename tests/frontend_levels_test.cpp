// The level panel: unlocks from the completion flags, and the level choice that loads the
// gameplay scene, on the game's own menu scene.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/parts/button.hpp"
#include "engine/parts/text_label.hpp"
#include "frontend/level_selection.hpp"
#include "frontend_fixture.hpp"

using frontend_test::FrontendRun;

namespace {

// Both clicks share the time 1 and rely on script order, because Career sits on the panel that
// Play brings up. The trailing newline lets a test append its own script lines directly.
const char* kOpenLevelPanel = "at 1 click Canvas/menupnl/Play\nat 1 click Canvas/modepnl/Career\n";
// Must match the click time in the script above, since the waits count from it.
constexpr double kPanelOpen = 1;

// Level button k (2..10) of the panel: LevelButton[k-2].
std::string levelButton(int k) {
    // k is the number in the object's name, one more than the level index: levelButton(5) is the
    // button that sets Level_No to 4.
    return "Canvas/LevelPanel/Level" + std::to_string(k);
}

// Which of LevelButton[0..8] the panel unlocked, by the button part and the lock overlay.
std::vector<bool> unlocked(FrontendRun& run) {
    std::vector<bool> out;
    for (int k = 2; k <= 10; ++k) {
        engine::Object& entry = run.object(levelButton(k));
        bool open = entry.get<engine::Button>()->interactable();
        // The two signs of a lock must agree: a button that takes presses has its overlay, the
        // entry's first child, switched off. A mismatch is reported with the button's path and the
        // loop goes on.
        EXPECT_EQ(open, !entry.child(0)->activeSelf()) << levelButton(k);
        out.push_back(open);
    }
    return out;
}

struct UnlockCase {
    const char* name;
    // Only the flags listed are written; a level left out has no stored value.
    std::vector<std::pair<int, int>> flags;  // level index, stored value
    // Nine entries, where entry p stands for button Level(p+2).
    std::vector<bool> unlocked;
};

class LevelUnlocks : public testing::TestWithParam<UnlockCase> {};

}  // namespace

// Entry p looks at flags p and p+1. In ACompletedLevelStaysPlayable, flag 4 opens entries 3 and 4,
// while flag 9 opens only entry 8, as there is no entry 9. In FlagOfTwoDoesNotCount, entry 1 would
// open if a stored 2 counted.
TEST_P(LevelUnlocks, EntryPOpensWhenLevelPOrItsOwnLevelHasAFlagOfExactlyOne) {
    const UnlockCase& c = GetParam();
    FrontendRun run;
    run.returning();
    for (auto [level, value] : c.flags) {
        run.prefs().setInt("VornStudio" + std::to_string(level), value);
    }
    run.start("MainMenued", kOpenLevelPanel);
    run.runUntil(kPanelOpen + 0.5);
    EXPECT_EQ(unlocked(run), c.unlocked);
    // Level1 is outside the list that unlocked() reads, and it must be open whatever the flags
    // say.
    EXPECT_TRUE(run.object("Canvas/LevelPanel/Level1").get<engine::Button>()->interactable());
}

INSTANTIATE_TEST_SUITE_P(
    Flags, LevelUnlocks,
    testing::Values(UnlockCase{"FreshInstall", {}, std::vector<bool>(9, false)},
                    UnlockCase{"FirstLevelDone",
                               {{0, 1}},
                               {true, false, false, false, false, false, false, false, false}},
                    UnlockCase{"FlagOfTwoDoesNotCount",
                               {{0, 1}, {1, 2}},
                               {true, false, false, false, false, false, false, false, false}},
                    // Levels 5 and 10 done out of order: each opens the next, if any, and can be
                    // played again itself.
                    UnlockCase{"ACompletedLevelStaysPlayable",
                               {{9, 1}, {4, 1}},
                               {false, false, false, true, true, false, false, false, true}},
                    UnlockCase{
                        "AllDone",
                        {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}},
                        std::vector<bool>(9, true)}),
    [](const testing::TestParamInfo<UnlockCase>& param) { return std::string(param.param.name); });

// The first press's sequence loads the gameplay scene, which ends the second; the gameplay
// scene plays the later press's level.
TEST(LevelChoice, TwoPressesWithinFiveAndAHalfSecondsLoadOnceWithTheLaterIndex) {
    FrontendRun run;
    run.returning();
    // Flags 0 to 3 open both buttons pressed below: Level3 through flag 1 or 2, Level5 through
    // flag 3.
    for (int level = 0; level <= 3; ++level) {
        run.prefs().setInt("VornStudio" + std::to_string(level), 1);
    }
    run.start("MainMenued", std::string(kOpenLevelPanel) + "at 2 click " + levelButton(3) +
                                "\nat 4 click " + levelButton(5) + "\n");
    // Long enough to catch a second load, which the press at 4 would bring at 9.5.
    run.runUntil(12);
    // 5.5 s after the first press at 2, so the later press neither delays nor repeats the load.
    EXPECT_EQ(run.loadTimes("GamePlayed"), std::vector<double>{7.5});
    EXPECT_EQ(LevelSelection::Level_No, 4);
    EXPECT_EQ(run.activeTimes("Levels/Level05", true).size(), 1u);
    EXPECT_TRUE(run.activeTimes("Levels/Level03", true).empty());
}

TEST(LevelChoice, BannersAndInterstitialBeforeTheLoad) {
    FrontendRun run;
    // The ads manager has to be added before the scene starts for its calls to be in the trace.
    run.withAds();
    run.returning();
    run.start("MainMenued", std::string(kOpenLevelPanel) + "at 2 click Canvas/LevelPanel/Level1\n");
    run.runUntil(8);
    EXPECT_EQ(run.activeTimes("Canvas/LoadingVN", true), std::vector<double>{2});
    EXPECT_EQ(run.adsOps(2, 2),
              (std::vector<std::string>{"showAdMobBannerTopLeft", "hideAdmobTopRightBanner",
                                        "showAdMobRectangleBannerBottomLeft"}));
    // The interstitial comes 1.5 s after the press and 4 s ahead of the load.
    EXPECT_EQ(run.adsOps(3.5, 3.5), std::vector<std::string>{"showAdmobInterstitial"});
    EXPECT_EQ(run.loadTimes("GamePlayed"), std::vector<double>{7.5});
    EXPECT_EQ(LevelSelection::Level_No, 0);
}

TEST(LevelChoice, AnIndexOutsideTheTenLevelsLogsAnErrorAndChangesNothing) {
    // -1 and 10 are the nearest values on either side of the valid range 0 to 9.
    for (int index : {-1, 10, 99}) {
        FrontendRun run;
        // Set once the run exists, because the level index lives in that run's session; 3 differs
        // from a fresh session's 0, so a reset would show.
        LevelSelection::Level_No = 3;
        run.returning();
        run.start("MainMenued", std::string(kOpenLevelPanel) +
                                    "at 2 call LevelSelection.SelectLevel " +
                                    std::to_string(index) + "\n");
        // Past 7.5, when a valid choice made at 2 would have loaded the scene.
        run.runUntil(9);
        EXPECT_EQ(LevelSelection::Level_No, 3) << index;
        EXPECT_TRUE(run.activeTimes("Canvas/LoadingVN", true).empty()) << index;
        EXPECT_TRUE(run.loadTimes("GamePlayed").empty()) << index;
        // Stops here when the count is wrong, so that indexing the first error below is valid.
        ASSERT_EQ(run.errors().size(), 1u) << index;
        EXPECT_NE(run.errors()[0].find(std::to_string(index)), std::string::npos);
    }
}

// A press on a locked level says which level opens it, for a moment, and loads nothing; a
// second locked level's hint replaces the first.
TEST(LevelChoice, ALockedLevelNamesTheLevelThatOpensIt) {
    FrontendRun run;
    run.returning();
    run.start("MainMenued", std::string(kOpenLevelPanel) + "at 2 click " + levelButton(3) +
                                "\nat 3 click " + levelButton(7) + "\n");
    const std::string hints = "Canvas/LevelPanel/LockHints/";
    run.runUntil(2.1);
    EXPECT_TRUE(run.object(hints + "Level3").activeSelf());
    EXPECT_EQ(run.object(hints + "Level3").get<engine::TextLabel>()->text,
              "Complete Level 2 to open Level 3");
    run.runUntil(3.1);
    EXPECT_FALSE(run.object(hints + "Level3").activeSelf());
    EXPECT_TRUE(run.object(hints + "Level7").activeSelf());
    run.runUntil(6);
    EXPECT_FALSE(run.object(hints + "Level7").activeSelf()) << "the hint goes by itself";
    // The loading panel goes on at the moment of an accepted press, so an empty list shows that
    // neither press began the load sequence.
    EXPECT_TRUE(run.activeTimes("Canvas/LoadingVN", true).empty());
    EXPECT_TRUE(run.loadTimes("GamePlayed").empty());
    EXPECT_EQ(unlocked(run), std::vector<bool>(9, false));
}
