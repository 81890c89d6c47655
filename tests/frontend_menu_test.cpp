// The main menu's start-up and buttons, on the game's own menu scene, read back from the trace.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/app.hpp"
#include "engine/engine.hpp"
#include "engine/parts/canvas_scaler.hpp"
#include "engine/parts/image.hpp"
#include "engine/parts/text_label.hpp"
#include "engine/parts/vehicle_controller.hpp"
#include "frontend_fixture.hpp"

using frontend_test::FrontendRun;
using frontend_test::Json;
using frontend_test::kFrame;

namespace {

// Plays the menu scene through FrontendRun and compares what the trace, the preferences and the
// scene objects say afterwards. A test sets device memory, ads or stored preferences before start,
// because the scene reads them while it starts up; it then passes a script of timed clicks and
// calls and moves the clock with runUntil. Expected times are therefore script times plus the
// delays of the menu itself. The parameterised suites feed tables of memory sizes and dialog
// operations through one body each, and the last test uses the same fixture on the gameplay scene.
struct MemoryCase {
    int memoryMB;
    int quality;    // -1: left alone
    int frameRate;  // -1: left alone
};

// GoogleTest finds this overload by argument lookup and uses it to name the case in a failure, in
// place of a dump of the struct's bytes.
void PrintTo(const MemoryCase& c, std::ostream* os) {
    *os << c.memoryMB << " MB";
}

// The `time` lines of one setting ("quality" or "framerate") with their values.
std::vector<int> settings(const FrontendRun& run, const std::string& what) {
    // Trace order is kept, so a setting made twice shows up as two entries and fails the
    // comparison with a one-entry list.
    std::vector<int> values;
    for (const auto& line : run.lines("time")) {
        if (line.contains(what)) {
            // The two settings keep their number under different keys. A line without the expected
            // key gives -1, which no expected list contains, so it fails instead of vanishing.
            values.push_back(line.value(what == "quality" ? "level" : "value", -1));
        }
    }
    return values;
}

// Only negative values mean "no line at all": -1 gives an empty list, while 0 is a real quality
// level and gives {0}.
std::vector<int> expectedSetting(int value) {
    return value < 0 ? std::vector<int>{} : std::vector<int>{value};
}

}  // namespace

class MenuMemoryTier : public testing::TestWithParam<MemoryCase> {};

TEST_P(MenuMemoryTier, StartUpPicksQualityAndFrameRateFromTheDeviceMemory) {
    const MemoryCase& c = GetParam();
    FrontendRun run;
    // Must come before start, since the choice is made once during start-up.
    run.device().setMemoryMB(c.memoryMB);
    run.returning();
    run.start("MainMenued");
    run.runUntil(0.5);
    EXPECT_EQ(settings(run, "quality"), expectedSetting(c.quality));
    EXPECT_EQ(settings(run, "framerate"), expectedSetting(c.frameRate));
    // An untouched setting must still hold the device's starting value, quality 1 or 60 frames a
    // second. For 3072 MB no line is expected and the device reads 1 and 60; for 2047 MB only the
    // quality moves, to 0.
    EXPECT_EQ(run.device().qualityLevel(), c.quality < 0 ? 1 : c.quality);
    EXPECT_EQ(run.device().targetFrameRate(), c.frameRate < 0 ? 60 : c.frameRate);
}

// The values sit on both sides of each boundary. Everything listed up to 3071 MB lowers the
// quality and leaves the frame rate, exactly 3072 MB changes nothing, and 3073 MB is the first to
// ask for 90 frames a second.
INSTANTIATE_TEST_SUITE_P(Memory, MenuMemoryTier,
                         testing::Values(MemoryCase{2047, 0, -1}, MemoryCase{2048, 0, -1},
                                         MemoryCase{3071, 0, -1}, MemoryCase{3072, -1, -1},
                                         MemoryCase{3073, 1, 90}, MemoryCase{4096, 1, 90}),
                         [](const testing::TestParamInfo<MemoryCase>& param) {
                             // GoogleTest accepts only letters, digits and underscores in a case
                             // name, so this leaves out the space that PrintTo writes: "2047MB".
                             return std::to_string(param.param.memoryMB) + "MB";
                         });

// The settings are the engine's, not the scene's: the gameplay scene keeps them.
TEST(MenuMemoryTier, QualityAndFrameRateSurviveTheLoadOfTheGameplayScene) {
    // Each memory size leaves one setting away from its starting value, so a reset during the load
    // would show: 2048 MB has quality 0 instead of 1, 4096 MB has 90 frames a second instead of
    // 60.
    for (int memory : {2048, 4096}) {
        FrontendRun run;
        run.device().setMemoryMB(memory);
        run.returning();
        run.start("MainMenued",
                  "at 1 click Canvas/menupnl/Play\nat 2 click Canvas/modepnl/Career\n"
                  "at 3 click Canvas/LevelPanel/Level1\n");
        run.runUntil(10);
        // Stops here if the clicks did not reach the gameplay scene; otherwise the checks below
        // would only describe the menu again.
        ASSERT_EQ(run.test.rt().activeSceneName(), "GamePlayed");
        EXPECT_EQ(run.device().qualityLevel(), memory == 2048 ? 0 : 1);
        EXPECT_EQ(run.device().targetFrameRate(), memory == 2048 ? 60 : 90);
    }
}

// The one start-up test that does not call returning(), so the store has no sign of an earlier
// visit.
TEST(MenuStartUp, FirstStartOpensTheProfilePanelOnceAndTheNextStartShowsTheMainPanel) {
    FrontendRun run;
    run.start("MainMenued");
    run.runUntil(0.5);
    EXPECT_EQ(run.prefs().getInt("GetInfo"), 1);
    EXPECT_TRUE(run.active("Canvas/ProfilePanel"));
    EXPECT_FALSE(run.active("Canvas/menupnl"));

    // Loading the scene again within the same run keeps the preferences, so the GetInfo value
    // written by the first start decides what the second one shows.
    run.test.rt().engine().scenes->loadScene("MainMenued");
    run.runUntil(1.0);
    EXPECT_TRUE(run.active("Canvas/menupnl"));
    EXPECT_FALSE(run.active("Canvas/ProfilePanel"));
    // Counts over the whole trace, both loads included: a profile panel that opened and closed
    // again on the second start would make this 2.
    EXPECT_EQ(run.activeTimes("Canvas/ProfilePanel", true).size(), 1u);
}

TEST(MenuStartUp, RestoresTimeScaleAndListenerAndLaysOutTheMenuBanners) {
    FrontendRun run;
    run.withAds();
    run.returning();
    run.start("MainMenued");
    run.runUntil(0.5);
    // The comparison is ordered and covers the whole run, so an extra, missing or swapped banner
    // call fails.
    EXPECT_EQ(run.adsOps(),
              (std::vector<std::string>{"hideAdmobTopBanner", "hideAdmobTopLeftBanner",
                                        "showAdMobBannerTopRight", "hideAdmobBottomLeftBanner"}));
    // Asserted because the next line indexes the first entry.
    ASSERT_EQ(run.lines("listener").size(), 1u);
    EXPECT_EQ(run.lines("listener")[0]["volume"], 1.0);
}

TEST(MenuStartUp, ShowsTheSavedPlayerNameAndAvatar) {
    FrontendRun run;
    // The second argument is the stored avatar index, and 4 must select the picture named
    // "avatar4".
    run.returning("Ana", 4);
    run.start("MainMenued");
    run.runUntil(0.5);
    EXPECT_EQ(run.labels("Canvas/menupnl/PlayerCard/Name"), std::vector<std::string>{"Ana"});
    EXPECT_EQ(run.object("Canvas/menupnl/PlayerCard/Avatar").get<engine::Image>()->picture.name,
              "avatar4");
    EXPECT_TRUE(run.errors().empty());
}

// A stored index the picture list does not reach falls back to the first picture, with one
// error naming the list.
TEST(MenuStartUp, AnAvatarIndexOutsideThePicturesShowsTheFirstAndLogsOneError) {
    // One index past the end of the list and one below its start, so both ends of the range check
    // are covered.
    for (int avatar : {6, -1}) {
        FrontendRun run;
        // The first start uses a valid index and must log nothing. The bad index is stored at 0.2
        // s and read by the reload, so the single error counted below belongs to the second start.
        run.returning("Ana", 3);
        run.start("MainMenued");
        run.runUntil(0.2);
        run.prefs().setInt("UserProfile", avatar);
        run.test.rt().engine().scenes->loadScene("MainMenued");
        run.runUntil(0.5);
        EXPECT_EQ(run.object("Canvas/menupnl/PlayerCard/Avatar").get<engine::Image>()->picture.name,
                  "avatar0");
        // The total is one although the menu runs on for many frames after the reload, so the
        // error may not repeat per frame.
        ASSERT_EQ(run.errors().size(), 1u) << avatar;
        EXPECT_NE(run.errors()[0].find("MainMenu_Vorn.Pictures"), std::string::npos);
    }
}

TEST(MenuStartUp, TheCoinLabelFollowsTheStoreFrameByFrame) {
    FrontendRun run;
    run.returning();
    // Stored before start so that the first text the label ever gets is 2000, with no earlier "0".
    run.prefs().setInt("coins", 2000);
    run.start("MainMenued");
    run.runUntil(0.5);
    run.prefs().setInt("coins", 3000);
    // Taken before the steps, as the reference for how late the label may be.
    double changed = run.now();
    run.test.rt().step();
    run.test.rt().step();
    // Half a second of frames with an unchanged balance adds no entries; a label line stands for a
    // change of text.
    EXPECT_EQ(run.labels("Canvas/menupnl/Coins/totelcoins"),
              (std::vector<std::string>{"2000", "3000"}));
    // One frame of delay is allowed, and the 1e-6 absorbs floating-point rounding in the summed
    // frame times.
    EXPECT_LE(run.lines("label").back()["t"].get<double>(), changed + kFrame + 1e-6);
}

// The four dialog buttons change the banners and nothing else.
struct BannerCase {
    // Name of a MainMenu_Vorn operation. It is pasted into the script and also becomes the case
    // name, so it must stay a plain identifier.
    const char* operation;
    // The calls expected from the button, in the order they are made.
    std::vector<std::string> ads;
};

void PrintTo(const BannerCase& c, std::ostream* os) {
    *os << c.operation;
}

class MenuBanners : public testing::TestWithParam<BannerCase> {};

TEST_P(MenuBanners, DialogButtonsSwitchBetweenTheMenuAndDialogLayouts) {
    const BannerCase& c = GetParam();
    FrontendRun run;
    run.withAds();
    run.returning();
    run.start("MainMenued", std::string("at 1 call MainMenu_Vorn.") + c.operation + "\n");
    run.runUntil(2);
    // The window from 1 to 2 s leaves out the banner calls that start-up makes before the button.
    EXPECT_EQ(run.adsOps(1, 2), c.ads);
    // Covers the whole run, start-up included, so neither the menu's opening nor the button may
    // switch an object on or off.
    EXPECT_TRUE(run.lines("active").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, MenuBanners,
    testing::Values(BannerCase{"Exit_Button",
                               {"showAdMobBannerTopLeft", "hideAdmobTopRightBanner",
                                "showAdMobRectangleBannerBottomLeft"}},
                    BannerCase{"Continue_Game",
                               {"hideAdmobTopLeftBanner", "showAdMobBannerTopRight",
                                "hideAdmobBottomLeftBanner"}},
                    BannerCase{"Setting_Btn",
                               {"hideAdmobTopRightBanner", "showAdMobBannerTopLeft",
                                "showAdMobRectangleBannerBottomLeft"}},
                    BannerCase{"Save_Setting_Btn",
                               {"hideAdmobTopLeftBanner", "hideAdmobBottomLeftBanner",
                                "showAdMobBannerTopRight"}}),
    [](const testing::TestParamInfo<BannerCase>& param) {
        return std::string(param.param.operation);
    });

TEST(MenuButtons, ShowInterstitialShowsTheLoadingPanelForFourSeconds) {
    // The panel timing has to be the same with and without the ads manager; only the ad calls
    // differ.
    for (bool ads : {false, true}) {
        FrontendRun run;
        if (ads) {
            run.withAds();
        }
        run.returning();
        run.start("MainMenued", "at 1 call MainMenu_Vorn.Show_Intersti\n");
        run.runUntil(6);
        EXPECT_EQ(run.activeTimes("Canvas/loading", true), std::vector<double>{1});
        // Called at 1 and hidden at 5, which is the four seconds of the test's name.
        EXPECT_EQ(run.activeTimes("Canvas/loading", false), std::vector<double>{5});
        std::vector<std::string> expected;
        if (ads) {
            // Dialog layout first, then the interstitial, then the menu layout again. Without ads
            // the list stays empty.
            expected = {"hideAdmobTopRightBanner",
                        "showAdMobBannerTopLeft",
                        "showAdMobRectangleBannerBottomLeft",
                        "showAdmobInterstitial",
                        "hideAdmobTopLeftBanner",
                        "hideAdmobBottomLeftBanner",
                        "showAdMobBannerTopRight"};
        }
        EXPECT_EQ(run.adsOps(1, 6), expected);
        if (ads) {
            // A window of a single instant pins the interstitial to 2.5 s after the call at 1,
            // while the loading panel is still up.
            EXPECT_EQ(run.adsOps(3.5, 3.5), std::vector<std::string>{"showAdmobInterstitial"});
        }
    }
}

TEST(MenuButtons, PlayAndTheLevelPanelAnimator) {
    FrontendRun run;
    run.returning();
    run.start("MainMenued",
              "at 1 click Canvas/menupnl/Play\nat 2 click Canvas/modepnl/Career\n"
              "at 8 click Canvas/LevelPanel/Back\n");
    run.runUntil(9);
    EXPECT_EQ(run.activeTimes("Canvas/menupnl", false), std::vector<double>{1});
    // Shown by Play at 1 and again by Back at 8.
    EXPECT_EQ(run.activeTimes("Canvas/modepnl", true), (std::vector<double>{1, 8}));
    std::vector<std::pair<double, bool>> animator;
    for (const auto& line : run.lines("enable")) {
        // Other parts and objects write "enable" lines too, so both the part and the object are
        // matched.
        if (line["part"] == "animator" && line["obj"] == "Canvas/LevelPanel") {
            animator.emplace_back(line["t"], line["on"]);
        }
    }
    // The animator goes off 4.3 s after the Career click at 2, and Back at 8 turns it on again.
    EXPECT_EQ(animator, (std::vector<std::pair<double, bool>>{{6.3, false}, {8, true}}));
}

// Each link shows its address with a copy button, whether or not a browser opened; the copy
// goes to the clipboard, the panel says so, and the next link shows its own address again.
TEST(MenuButtons, ALinkShowsItsAddressToCopy) {
    FrontendRun run;
    run.returning();
    run.start("MainMenued",
              "at 1 click Canvas/menupnl/Privacy\nat 1.5 click Canvas/LinkPanel/Copy\n"
              "at 2 click Canvas/LinkPanel/Back\nat 2.5 click Canvas/menupnl/Rate\n");
    // The clock stops between script steps, so each check sees the panel after one click and
    // before the next.
    run.runUntil(1.2);
    ASSERT_TRUE(run.object("Canvas/LinkPanel").activeSelf());
    const std::string privacy =
        run.object("Canvas/LinkPanel/Address").get<engine::TextLabel>()->text;
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    EXPECT_EQ(privacy.rfind("https://", 0), 0u) << privacy;
    run.runUntil(1.7);
    const auto copies = run.lines("clipboard");
    ASSERT_EQ(copies.size(), 1u);
    // The clipboard must get exactly the text on display, whatever the address is.
    EXPECT_EQ(copies[0]["text"], privacy);
    EXPECT_EQ(run.object("Canvas/LinkPanel/Copy").get<engine::TextLabel>()->text, "Copied");
    run.runUntil(2.2);
    EXPECT_FALSE(run.object("Canvas/LinkPanel").activeSelf());
    run.runUntil(2.7);
    EXPECT_TRUE(run.object("Canvas/LinkPanel").activeSelf());
    // The second link has another address, so an equal text would mean the panel still shows the
    // first one.
    EXPECT_NE(run.object("Canvas/LinkPanel/Address").get<engine::TextLabel>()->text, privacy);
    EXPECT_EQ(run.object("Canvas/LinkPanel/Copy").get<engine::TextLabel>()->text, "Copy address");
}

// Only https addresses go to the browser: anything else is one error line, and no panel.
TEST(MenuButtons, OnlyHttpsLinksAreOpened) {
    // Another web scheme, a file, https with no host, a script scheme and a host with a space: the
    // last and third show that the prefix alone is not enough.
    for (const char* url : {"http://wildcargo.example.org/", "file:///etc/passwd", "https://",
                            "javascript:alert(1)", "https://a b"}) {
        FrontendRun run;
        run.returning();
        run.start("MainMenued", "");
        // Calls the application directly instead of through a button. It follows start so that the
        // scene with the link panel exists.
        engine::app().openURL(url);
        run.runUntil(0.2);
        EXPECT_TRUE(run.lines("link").empty()) << url;
        // One error for the whole run also means that start-up logged none.
        EXPECT_EQ(run.errors().size(), 1u) << url;
        EXPECT_FALSE(run.object("Canvas/LinkPanel").activeSelf()) << url;
    }
}

TEST(MenuButtons, ControlSchemesLinksScalingAndExit) {
    FrontendRun run;
    run.returning();
    run.start("MainMenued",
              "at 1 call MainMenu_Vorn.SteeringVn\nat 1.5 call MainMenu_Vorn.Tilt\n"
              "at 2 call MainMenu_Vorn.TouchScreen\n"
              "at 3 click Canvas/menupnl/Rate\nat 3 click Canvas/menupnl/More\n"
              "at 3 click Canvas/menupnl/Privacy\nat 3 click Canvas/menupnl/PromotedGame\n"
              "at 4 call MainMenu_Vorn.MatchScale\n");
    // The scheme is read through a static function and holds only the latest choice, so it is
    // sampled between the calls at 1, 1.5 and 2.
    run.runUntil(1.2);
    EXPECT_EQ(engine::VehicleController::controlScheme(), engine::ControlScheme::SteeringWheel);
    run.runUntil(1.7);
    EXPECT_EQ(engine::VehicleController::controlScheme(), engine::ControlScheme::Tilt);
    run.runUntil(4.5);
    EXPECT_EQ(engine::VehicleController::controlScheme(), engine::ControlScheme::TouchButtons);
    std::vector<std::string> urls;
    for (const auto& line : run.lines("link")) {
        // Not every "link" line has to carry an address; only those that do are counted.
        if (line.contains("url")) {
            urls.push_back(line["url"]);
        }
    }
    // One each for Rate, More, Privacy and PromotedGame, all clicked at the same script time.
    ASSERT_EQ(urls.size(), 4u);
    for (const auto& url : urls) {
        EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    }
    auto* scaler = run.object("Canvas").get<engine::CanvasScaler>();
    EXPECT_EQ(scaler->screenMatchMode, "match");
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.65f);

    // Script times are absolute, not counted from now: the clock stands at 4.5, and these clicks
    // still fall at 5 and 5.5. Adding them late keeps the exit apart from the link checks.
    run.test.runScript("at 5 click Canvas/menupnl/Exit\nat 5.5 click Canvas/ExitDialog/Yes\n");
    run.runUntil(4.6);
    EXPECT_TRUE(run.object("Canvas/LinkPanel").activeSelf()) << "the last link's address shows";
    run.runUntil(6);
    // Quitting is only recorded as a request, so the run can go on to 6 s and be asked afterwards.
    EXPECT_TRUE(run.test.rt().quitRequested());
}

// The drive's objective stays up for eight seconds the player can see it: a pause (or a look
// chooser) opened meanwhile holds its count, so it is still there when the panel closes.
TEST(HudObjective, APauseHoldsTheObjectivesCount) {
    FrontendRun run;
    run.start("GamePlayed", "at 2 click Canvas/Pause\nat 15 click Canvas/pausepnl/Resume\n");
    engine::Object& objective = run.object("Canvas/Objectives/Deliver");
    // Switched on by the test itself at the start, so the count begins at 0 and no drive has to be
    // played.
    objective.setActive(true);
    run.runUntil(14.9);
    EXPECT_TRUE(run.object("Canvas/pausepnl").activeSelf());
    EXPECT_TRUE(objective.activeSelf()) << "held while the pause panel is open";
    // Two seconds count before the pause at 2 and six remain after the resume at 15, so the
    // objective should go at 21. The checks at 20.7 and 21.3 bracket that moment.
    run.runUntil(20.7);
    EXPECT_TRUE(objective.activeSelf());
    run.runUntil(21.3);
    EXPECT_FALSE(objective.activeSelf()) << "eight seconds in view in all";
}
