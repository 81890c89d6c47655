// GamePlayVorn's start-up and in-game buttons: pause, resume, restart, home, next, music, radio,
// engine start and control schemes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/parts/vehicle_controller.hpp"
#include "gameplay/game_play_vorn.hpp"
#include "gameplay_fixture.hpp"

using gameplay_test::GameplayRun;
using gameplay_test::Json;

namespace {

// Every trace line of the first frame, as "ev:detail", to check the start-up's order.
std::vector<std::string> firstFrame(const GameplayRun& run) {
    std::vector<std::string> out;
    for (const auto& line : run.test.trace()) {
        // Keeps frame 0 alone and leaves out the scene loading, label and log lines, which are not
        // part of the order being checked.
        if (line["f"] != 0 || line["ev"] == "load" || line["ev"] == "scene" ||
            line["ev"] == "label" || line["ev"] == "log") {
            continue;
        }
        std::string ev = line["ev"];
        // Lines about a referenced object shrink to event and reference, plus the operation if
        // there is one, as in "audio:GamePlayVorn.Game_Play_Sound:pause". An "active" entry
        // therefore shows which object was switched but not whether on or off.
        if (line.contains("ref")) {
            std::string entry = ev + ":" + line["ref"].get<std::string>();
            if (line.contains("op")) {
                entry += ':';
                entry += line["op"].get<std::string>();
            }
            out.push_back(entry);
        } else if (ev == "ads" || ev == "seq") {
            // Ads lines carry their name under "op" and sequence lines under "name", so the key
            // depends on the event.
            out.push_back(ev + ":" + line[ev == "ads" ? "op" : "name"].get<std::string>());
        } else {
            // Other lines are kept whole, so their values are compared too, such as the time scale
            // and the listener volume at start-up.
            out.push_back(line.dump());
        }
    }
    return out;
}

// Finds the controller in the running scene and hands out a reference without a check, so the
// scene must hold a GamePlayVorn. The tests call it after runUntil, once the scene is up.
GamePlayVorn& controller(GameplayRun& run) {
    return *dynamic_cast<GamePlayVorn*>(run.test.rt().findBehaviour("GamePlayVorn"));
}

}  // namespace

TEST(GameplayStartUp, PreparesTheSceneInOrderThenStartsTheLevel) {
    // Level index 4 is the fifth level: the expected list has the root LevelsVn[4] but the
    // sequence "level05".
    GameplayRun run(4, /*withAds=*/true);
    run.runUntil(0.5);
    std::vector<std::string> head = firstFrame(run);
    // Compares the first 14 entries and ignores what follows in that frame. Taking the smaller
    // size matters because resize would otherwise pad a short list with empty strings and blur the
    // failure message.
    head.resize(std::min<size_t>(head.size(), 14));
    const std::vector<std::string> expected = {
        Json{{"t", 0.0}, {"f", 0}, {"ev", "time"}, {"scale", 1.0}}.dump(),
        Json{{"t", 0.0}, {"f", 0}, {"ev", "listener"}, {"volume", 1.0}}.dump(),
        Json{{"t", 0.0}, {"f", 0}, {"ev", "time"}, {"sleep", true}, {"value", -1}}.dump(),
        "active:GamePlayVorn.DriveControls",
        "active:GamePlayVorn.DriveCamera",
        "audio:GamePlayVorn.Game_Play_Sound:pause",
        "audio:GamePlayVorn.Game_Play_Sound:play",
        "ads:showAdMobBannerTop",
        "ads:hideAdmobTopLeftBanner",
        "ads:hideAdmobTopRightBanner",
        "ads:hideAdmobBottomLeftBanner",
        "active:GamePlayVorn.LevelsVn[4]",
        "seq:level05",
        "active:GamePlayVorn.objects[6]",
    };
    EXPECT_EQ(head, expected);
    // The static instance must point to the controller of this very scene, not to one left from an
    // earlier run.
    EXPECT_EQ(GamePlayVorn::instance, &controller(run));
}

TEST(GameplayStartUp, WithTheMusicSwitchOffTheMusicStaysPaused) {
    // The click runs before the controller starts, in the first frame.
    GameplayRun run(0, false, "at 0 click Canvas/musiconbtn\n");
    run.runUntil(1);
    // No play at all in the trace, not even one that was stopped again; the next check adds that
    // the source is silent at the end.
    EXPECT_TRUE(run.audioTimes("GamePlayVorn.Game_Play_Sound", "play").empty());
    EXPECT_FALSE(controller(run).Game_Play_Sound.part().isPlaying());
}

// An index with no level root (10 after the last level's "next", or a bad --level) starts no
// level and no intro; the scene is otherwise prepared and the error is logged.
TEST(GameplayStartUp, InvalidLevelIndexStartsNothing) {
    // One past the last level, one before the first, and a value far outside.
    for (int level : {10, -1, 57}) {
        SCOPED_TRACE(level);
        GameplayRun run(level, /*withAds=*/true);
        // Longer than the intro of level index 0, whose start button appears at 113 s, so an intro
        // started by mistake would have run its course in the trace.
        run.runUntil(130);
        EXPECT_TRUE(run.sequencesStarted().empty());
        for (int i = 0; i < 10; ++i) {
            EXPECT_FALSE(run.everActive("GamePlayVorn.LevelsVn[" + std::to_string(i) + "]", true));
        }
        // The four banner calls of start-up still happen, which shows that preparation went
        // through before the index stopped the level.
        EXPECT_EQ(run.adsCalls().size(), 4u);
        EXPECT_EQ(run.lines("listener").size(), 1u);
        auto errors = run.logTexts();
        // Stops here if there is not exactly one message, because the next line reads the first.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("level index " + std::to_string(level)), std::string::npos);
    }
}

TEST(GameplayPause, PauseMutesAndSlowsButTheIntroKeepsTime) {
    GameplayRun run(0, /*withAds=*/true, "at 20 call GamePlayVorn.Pause_Button\n");
    // Runs past 113 s, when the intro is due to end, although the pause comes at 20.
    run.runUntil(115);
    auto listener = run.lines("listener");
    // The first line is start-up setting the volume to 1; the second is the pause.
    ASSERT_EQ(listener.size(), 2u);
    EXPECT_EQ(listener[1]["t"], 20);
    EXPECT_EQ(listener[1]["volume"], 0);
    auto drag = run.bodyValues("drag");
    ASSERT_EQ(drag.size(), 1u);
    EXPECT_FLOAT_EQ(drag[0].get<float>(), 3.5f);
    EXPECT_EQ(run.activeTimes("GamePlayVorn.pausepnl", true), std::vector<double>{20});
    auto ads = run.adsCalls();
    // The first four calls belong to start-up, and the pause adds four. The size must be certain
    // before the slice below skips the first four.
    ASSERT_EQ(ads.size(), 8u);
    EXPECT_EQ(
        std::vector<std::string>(ads.begin() + 4, ads.end()),
        (std::vector<std::string>{"hideAdmobTopBanner", "showAdMobBannerTopLeft",
                                  "showAdMobRectangleBannerBottomLeft", "showAdmobInterstitial"}));
    // No time-scale change after start-up, and the intro ends on time.
    EXPECT_EQ(run.lines("time").size(), 2u);
    // The same 113 s as without a pause: the game is slowed through the drag of the body, not
    // through the clock, so the intro sequence is not held up.
    EXPECT_EQ(run.activeTimes("GamePlayVorn.StartBtn", true), std::vector<double>{113});
    EXPECT_TRUE(run.everActive("GamePlayVorn.DriveControls", false));
    // Pausing must not give the controls back while the intro still runs.
    EXPECT_FALSE(run.everActive("GamePlayVorn.DriveControls", true));
}

TEST(GameplayPause, ResumeRestoresSoundAndDragWithOrWithoutAds) {
    for (bool withAds : {true, false}) {
        SCOPED_TRACE(withAds);
        GameplayRun run(
            1, withAds,
            "at 2 call GamePlayVorn.Pause_Button\nat 3 call GamePlayVorn.Resume_Button\n");
        run.runUntil(4);
        auto listener = run.lines("listener");
        // Volume 1 at start-up, 0 at the pause and 1 again at resume.
        ASSERT_EQ(listener.size(), 3u);
        EXPECT_EQ(listener[2]["volume"], 1);
        EXPECT_EQ(listener[2]["t"], 3);
        auto drag = run.bodyValues("drag");
        ASSERT_EQ(drag.size(), 2u);
        // The pause set the drag to 3.5 as the first value; resume puts 0.01 in its place, so the
        // truck rolls freely again.
        EXPECT_FLOAT_EQ(drag[1].get<float>(), 0.01f);
        // Resume does not hide the pause panel: the scene's button does that.
        EXPECT_FALSE(run.everActive("GamePlayVorn.pausepnl", false));
        std::vector<std::string> resumeAds;
        for (const auto& line : run.lines("ads")) {
            // Picks the calls made at 3, so those of start-up and of the pause at 2 stay out.
            if (line["t"] == 3) {
                resumeAds.push_back(line["op"]);
            }
        }
        const std::vector<std::string> expected =
            withAds ? std::vector<std::string>{"hideAdmobTopLeftBanner", "showAdMobBannerTop",
                                               "hideAdmobBottomLeftBanner"}
                    : std::vector<std::string>{};
        // Without the ads manager the list must be empty, while the sound and drag checks above
        // hold in both rounds.
        EXPECT_EQ(resumeAds, expected);
    }
}

TEST(GameplaySceneButtons, RestartReloadsTheSameLevel) {
    GameplayRun run(2, /*withAds=*/true, "at 5 call GamePlayVorn.Restart_Button\n");
    run.runUntil(8);
    EXPECT_EQ(run.activeTimes("GamePlayVorn.loadingpnl", true), std::vector<double>{5});
    auto loads = run.lines("load");
    ASSERT_EQ(loads.size(), 2u);
    // 5 + 2 = 7: the loading panel shows at once and the scene is loaded two seconds later. The
    // first load line is the start of the run.
    EXPECT_EQ(loads[1]["t"], 7);
    // Restart loads the scene that is running, here the fixture's own, whereas the next button is
    // expected to load "GamePlayed".
    EXPECT_EQ(loads[1]["name"], "GameplayMinimalAds");
    // "level03" a second time shows that the level index 2 outlived the reload and the level began
    // again.
    EXPECT_EQ(run.sequencesStarted(),
              (std::vector<std::string>{"level03", "Restartwait", "level03"}));
    EXPECT_EQ(LevelSelection::Level_No, 2);
    auto ads = run.adsCalls();
    // Index 4 is the first call after the four of start-up.
    EXPECT_EQ(ads[4], "showAdmobInterstitial");
}

TEST(GameplaySceneButtons, HomeLoadsTheMainMenuAfterSixAndAHalfSeconds) {
    GameplayRun run(0, /*withAds=*/true, "at 5 call GamePlayVorn.Home_Button\n");
    run.runUntil(13);
    // The pause at 0 is part of start-up; the one at 5 comes from the button.
    EXPECT_EQ(run.audioTimes("GamePlayVorn.Game_Play_Sound", "pause"), (std::vector<double>{0, 5}));
    EXPECT_EQ(run.activeTimes("GamePlayVorn.loadingpnl", true), std::vector<double>{5});
    auto loads = run.lines("load");
    ASSERT_EQ(loads.size(), 2u);
    // 5 + 6.5 = 11.5. The interstitial comes 3.5 s after the button, at 8.5, and the bottom banner
    // is hidden at the moment of the load.
    EXPECT_EQ(loads[1]["t"], 11.5);
    EXPECT_EQ(loads[1]["name"], "MainMenued");
    std::vector<std::pair<double, std::string>> ads;
    for (const auto& line : run.lines("ads")) {
        if (line["t"] > 0) {
            ads.emplace_back(line["t"], line["op"]);
        }
    }
    EXPECT_EQ(ads, (std::vector<std::pair<double, std::string>>{
                       {8.5, "showAdmobInterstitial"}, {11.5, "hideAdmobBottomLeftBanner"}}));
}

TEST(GameplaySceneButtons, NextGoesToTheFollowingLevelOrAfterTheTenthToTheMenu) {
    struct NextCase {
        int level;
        int levelAfter;
        const char* scene;
    };
    // A middle level, the first one, and the last, where index 9 becomes 10 and there is no
    // further level to open.
    for (const NextCase c : {NextCase{4, 5, "GamePlayed"}, NextCase{0, 1, "GamePlayed"},
                             NextCase{9, 10, "MainMenued"}}) {
        SCOPED_TRACE(c.level);
        GameplayRun run(c.level, /*withAds=*/true, "at 2 call GamePlayVorn.Next_Button\n");
        run.runUntil(10);
        EXPECT_EQ(run.audioTimes("GamePlayVorn.Game_Play_Sound", "pause"),
                  (std::vector<double>{0, 2}));
        EXPECT_EQ(run.activeTimes("GamePlayVorn.loadingpnl", true), std::vector<double>{2});
        auto loads = run.lines("load");
        ASSERT_EQ(loads.size(), 2u);
        // 2 + 7 = 9, half a second more than Home takes. The interstitial again comes 3.5 s after
        // the button, at 5.5.
        EXPECT_EQ(loads[1]["t"], 9);
        EXPECT_EQ(loads[1]["name"], c.scene);
        // Read after the load, so it is the index that the next scene finds. After the last level
        // it stays at 10, which start-up rejects as invalid, so the menu has to be the scene that
        // opens.
        EXPECT_EQ(LevelSelection::Level_No, c.levelAfter);
        std::vector<std::pair<double, std::string>> ads;
        for (const auto& line : run.lines("ads")) {
            if (line["t"] > 0) {
                ads.emplace_back(line["t"], line["op"]);
            }
        }
        EXPECT_EQ(ads,
                  (std::vector<std::pair<double, std::string>>{{2, "hideAdmobTopBanner"},
                                                               {5.5, "showAdmobInterstitial"},
                                                               {9, "hideAdmobBottomLeftBanner"}}));
    }
}

// With the index already at 10 (a bad --level) it is not increased, and the menu opens.
TEST(GameplaySceneButtons, NextWithIndexTenGoesToTheMenu) {
    GameplayRun run(10, /*withAds=*/false, "at 2 call GamePlayVorn.Next_Button\n");
    run.runUntil(10);
    // Still 10 and not 11: an index past the last level is left alone.
    EXPECT_EQ(LevelSelection::Level_No, 10);
    EXPECT_EQ(run.lines("load").size(), 2u);  // the first scene, then "MainMenued"
    EXPECT_EQ(run.lines("load")[1]["name"], "MainMenued");
}

// ---- Music, radio and engine start ----

TEST(GameplayMusic, EngineStartPlaysMusicAndRadioTogetherOnlyWithMusicOn) {
    for (bool musicOn : {true, false}) {
        SCOPED_TRACE(musicOn);
        // The switch is clicked at 1, before the engine start at 3, so the engine start already
        // finds the music off.
        std::string script = musicOn ? "" : "at 1 click Canvas/musiconbtn\n";
        GameplayRun run(0, false, script + "at 3 call GamePlayVorn.Engine_Start\n");
        run.runUntil(6);
        auto vehicle = run.lines("vehicle");
        // A single line, so starting the engine sets this one volume and leaves the other engine
        // sound settings alone.
        ASSERT_EQ(vehicle.size(), 1u);
        EXPECT_EQ(vehicle[0]["setting"], "maxEngineSoundVolume");
        EXPECT_FLOAT_EQ(vehicle[0]["value"].get<float>(), 0.85f);
        auto belt = run.audioLines("GamePlayVorn.Seat_Belt");
        // The belt sound is made audible by its volume and nothing else: a play or stop would add
        // a line here.
        ASSERT_EQ(belt.size(), 1u);
        EXPECT_EQ(belt[0]["op"], "volume");
        EXPECT_EQ(belt[0]["value"], 1);

        auto& vorn = controller(run);
        if (musicOn) {
            // 0 is the start-up's play and 5 is the engine start at 3 plus two seconds, the same
            // moment at which the radio starts.
            EXPECT_EQ(run.audioTimes("GamePlayVorn.Game_Play_Sound", "play"),
                      (std::vector<double>{0, 5}));
            EXPECT_EQ(run.audioTimes("GamePlayVorn.radio", "play"), std::vector<double>{5});
        } else {
            // Checked for the radio alone, because the music had already played from 0 until the
            // click at 1 and so has an entry in the trace.
            EXPECT_TRUE(run.audioTimes("GamePlayVorn.radio", "play").empty());
        }
        EXPECT_EQ(vorn.Game_Play_Sound.part().isPlaying(), musicOn);
        EXPECT_EQ(vorn.radio.part().isPlaying(), musicOn);
    }
}

TEST(GameplayMusic, MusicAndRadioSwitches) {
    struct SwitchCase {
        const char* operation;
        bool musicPlays;
        bool radioPlays;
    };
    // Whichever switch is used, one of the two sources goes on and the other falls silent. Turning
    // the music off leaves the radio playing.
    for (const SwitchCase c :
         {SwitchCase{"GameMus_ON", true, false}, SwitchCase{"RadioOn", false, true},
          SwitchCase{"GameMus_OFF", false, true}}) {
        SCOPED_TRACE(c.operation);
        // Music and radio both play from engine start; then one switch.
        GameplayRun run(
            0, false,
            std::string("at 1 call GamePlayVorn.Engine_Start\nat 4 call GamePlayVorn.") +
                c.operation + "\n");
        // The engine start at 1 has both sources playing from 3, so the switch at 4 acts on both,
        // and a second later the result is read.
        run.runUntil(5);
        auto& vorn = controller(run);
        EXPECT_EQ(vorn.Game_Play_Sound.part().isPlaying(), c.musicPlays);
        EXPECT_EQ(vorn.radio.part().isPlaying(), c.radioPlays);
    }
}

TEST(GameplayMusic, SeatbeltStopsTheBeltSound) {
    GameplayRun run(0, false, "at 1 call GamePlayVorn.Seatbelt\n");
    run.runUntil(2);
    // One stop at the time of the call shows that the sound ends at once, with no sequence in
    // between.
    EXPECT_EQ(run.audioTimes("GamePlayVorn.Seat_Belt", "stop"), std::vector<double>{1});
}

TEST(GameplayControls, EachButtonSelectsItsControlScheme) {
    struct SchemeCase {
        const char* operation;
        engine::ControlScheme scheme;
        // The word the trace uses for the scheme, checked beside the enum so that the stored state
        // and the recorded line are both covered.
        const char* traced;
    };
    for (const SchemeCase c :
         {SchemeCase{"Tilt_Control", engine::ControlScheme::Tilt, "tilt"},
          SchemeCase{"Stering_Control", engine::ControlScheme::SteeringWheel, "wheel"},
          SchemeCase{"Arrow_Control", engine::ControlScheme::TouchButtons, "touch"}}) {
        SCOPED_TRACE(c.operation);
        GameplayRun run(0, false, std::string("at 1 call GamePlayVorn.") + c.operation + "\n");
        run.runUntil(2);
        // The scheme is read through a static call, not from one vehicle. Since the three rounds
        // expect different schemes, a value left over from the round before cannot pass.
        EXPECT_EQ(engine::VehicleController::controlScheme(), c.scheme);
        auto vehicle = run.lines("vehicle");
        // Choosing a scheme records exactly one vehicle line, and the next check reads it by
        // index.
        ASSERT_EQ(vehicle.size(), 1u);
        EXPECT_EQ(vehicle[0]["value"], c.traced);
    }
}
