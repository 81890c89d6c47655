// The ten level intros and the skips of intros 1 to 4, read back from the trace.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "gameplay/game_play_vorn.hpp"
#include "gameplay/level_script.hpp"
#include "gameplay_fixture.hpp"

using gameplay_test::GameplayRun;
using gameplay_test::kFrame;

namespace {

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Both times are in seconds of scene time. They are separate fields because the camera may come up
// before the button, as in level07 (21 against 24). The run stops 5 s after startButtonAt, so a
// later driveCameraAt could not be observed. The unnamed namespace keeps this type apart from the
// differently shaped IntroCase in gameplay_scene_test.cpp.
struct IntroCase {
    int level;
    const char* sequence;
    double startButtonAt;
    double driveCameraAt;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// IntroCase; otherwise a failure prints the parameter as raw bytes.
void PrintTo(const IntroCase& c, std::ostream* os) {
    *os << c.sequence;
}

// Only the TEST_P cases use this class. The plain TESTs below share just its name: they register
// as "IntroTimings", the parameterised ones as "EveryLevel/IntroTimings", so the filter
// IntroTimings.* does not select the latter.
class IntroTimings : public testing::TestWithParam<IntroCase> {};

}  // namespace

// The start button comes up at the intro's last step, the driving view with it, and the
// driving controls are never switched on by an intro.
TEST_P(IntroTimings, StartButtonAppearsWhenIntroEnds) {
    const IntroCase& c = GetParam();
    GameplayRun run(c.level);
    // The 5 s beyond the hand-over (118 s for level01) leave room for a late or repeated event to
    // reach the trace. The list comparisons below would then fail on the extra entry.
    run.runUntil(c.startButtonAt + 5);

    // Comparing with a one-element list also proves that no second sequence started during the
    // whole run.
    EXPECT_EQ(run.sequencesStarted(), std::vector<std::string>{c.sequence});
    EXPECT_EQ(run.activeTimes("GamePlayVorn.LevelsVn[" + std::to_string(c.level) + "]", true),
              std::vector<double>{0});
    // Times are compared exactly, with no tolerance. This works because the trace prints whole
    // microseconds and the expected values, such as 56.5, have an exact binary form.
    EXPECT_EQ(run.activeTimes("GamePlayVorn.StartBtn", true), std::vector<double>{c.startButtonAt});
    EXPECT_EQ(run.activeTimes("GamePlayVorn.DriveCamera", true),
              std::vector<double>{c.driveCameraAt});
    EXPECT_FALSE(run.everActive("GamePlayVorn.DriveControls", true));
    // "end" marks a sequence that ran out by itself; one cut off by a skip is traced as "stopped"
    // instead, which the Skips tests rely on.
    EXPECT_EQ(run.sequencesWith("end"), std::vector<std::string>{c.sequence});
    auto marker = "GamePlayVorn.Timelines[" + std::to_string(c.level) + "]";
    EXPECT_EQ(run.activeTimes(marker, true), std::vector<double>{0});
    // Only the fact that the marker goes off again is checked, not when, since the table holds no
    // time for it.
    EXPECT_TRUE(run.everActive(marker, false));
}

// The first value is the zero-based level index, while the sequence names count from one: index 6
// plays "level07".
INSTANTIATE_TEST_SUITE_P(
    EveryLevel, IntroTimings,
    // Level 7 brings the chase camera up behind the black panel, 3 s before the button.
    testing::Values(IntroCase{0, "level01", 113, 113}, IntroCase{1, "level02", 41, 41},
                    IntroCase{2, "level03", 56.5, 56.5}, IntroCase{3, "level04", 40, 40},
                    IntroCase{4, "level05", 17, 17}, IntroCase{5, "level06", 31, 31},
                    IntroCase{6, "level07", 24, 21}, IntroCase{7, "level08", 23.5, 23.5},
                    IntroCase{8, "level09", 16, 16}, IntroCase{9, "level10", 27, 27}),
    [](const testing::TestParamInfo<IntroCase>& param) {
        // The sequence name becomes the test's suffix, as in ".../level07". GoogleTest accepts
        // only letters, digits and underscores there, and each suffix must be unique within the
        // suite.
        return std::string(param.param.sequence);
    });

// An intro's length, computed from its steps (to which the content generator times its
// cut-scene), is the hand-over time.
class IntroLengths : public testing::TestWithParam<int> {};

// This compares the script's own arithmetic with what the run does, so it follows a change in step
// timing as long as the two agree. The fixed times in the IntroTimings table do not follow, and
// have to be updated by hand.
TEST_P(IntroLengths, ComputedLengthIsWhenTheStartButtonShows) {
    int level = GetParam();
    GameplayRun run(level);
    // The cast yields null both when no behaviour is found and when it has another type, so the
    // one assertion below covers both cases.
    auto* game = dynamic_cast<GamePlayVorn*>(run.test.rt().findBehaviour("GamePlayVorn"));
    ASSERT_NE(game, nullptr);
    const LevelScript* script = game->levelScript(level, "intro");
    ASSERT_NE(script, nullptr);
    double length = script->introLength();
    run.runUntil(length + 1);
    EXPECT_EQ(run.activeTimes("GamePlayVorn.StartBtn", true), std::vector<double>{length});
}

// Range leaves out its end value, giving levels 0 to 9. An added level needs this bound raised as
// well as a new row in the IntroTimings table.
INSTANTIATE_TEST_SUITE_P(EveryLevel, IntroLengths, testing::Range(0, 10));

// The button need not last until the hand-over: it goes at 111 s for level 0 (start button at 113)
// and at 40 s for level 1 (41), but together with the start button for levels 2 (56.5) and 3 (40).
TEST(IntroTimings, SkipButtonWindowsOfTheFirstFourIntros) {
    struct Window {
        int level;
        double from, to;
    };
    for (const Window w :
         {Window{0, 15, 111}, Window{1, 8, 40}, Window{2, 10, 56.5}, Window{3, 16.5, 40}}) {
        // All windows share one test, so a failure message would not otherwise tell which level it
        // came from.
        SCOPED_TRACE(w.level);
        GameplayRun run(w.level);
        // 120 s outlasts the longest intro, 113 s, so one limit serves all four levels.
        run.runUntil(120);
        auto ref = "GamePlayVorn.skipbtnz[" + std::to_string(w.level) + "]";
        EXPECT_EQ(run.activeTimes(ref, true), std::vector<double>{w.from});
        // The list must hold this single time, so an extra switch-off, even one at scene start,
        // would fail the check.
        EXPECT_EQ(run.activeTimes(ref, false), std::vector<double>{w.to});
    }
}

TEST(IntroTimings, TruckIsPlacedAtTheLevelsStartMarker) {
    struct Placement {
        int level;
        double at;
    };
    // Level 4 leaves the truck where the scene put it for its first 16.5 s.
    for (const Placement p : {Placement{0, 0}, Placement{3, 16.5}, Placement{9, 0}}) {
        SCOPED_TRACE(p.level);
        GameplayRun run(p.level);
        // 20 s is enough for the latest placement, at 16.5 s.
        run.runUntil(20);
        auto moves = run.lines("transform");
        // The lines are not filtered by object, so the count also shows that nothing else was
        // moved. Both must carry the same time and position: for level index 3, 16.5 s and (30, 0,
        // 103).
        ASSERT_EQ(moves.size(), 2u);
        for (const auto& move : moves) {
            EXPECT_EQ(move["ref"], "GamePlayVorn.plyrVorn");
            EXPECT_EQ(move["t"], p.at);
            // The fixture's marker i sits at (10 i, 0, 100 + i).
            EXPECT_EQ(move["position"], (nlohmann::json{10.0 * p.level, 0.0, 100.0 + p.level}));
        }
    }
}

TEST(IntroTimings, FarmHandsAfterTheHandOver) {
    GameplayRun level9(8);
    // Index 8 hands over at 16 s, so this looks 4 s past it: the man must have come on and still
    // be there.
    level9.runUntil(20);
    EXPECT_TRUE(level9.everActive("GamePlayVorn.Man[6]", true));
    EXPECT_FALSE(level9.everActive("GamePlayVorn.Man[6]", false));

    // Level_No is static and shared by both runs. Constructing this one overwrites it with 9, so
    // level9 has to be finished with first.
    GameplayRun level10(9);
    level10.runUntil(30);
    EXPECT_EQ(level10.activeTimes("GamePlayVorn.Man[7]", false), std::vector<double>{27});
}

TEST(IntroTimings, FarmHandIsSetWalkingAnimatorFirst) {
    GameplayRun run(1);
    run.runUntil(30);
    std::vector<std::string> parts;
    for (const auto& line : run.lines("enable")) {
        if (line["ref"] == "GamePlayVorn.Man[0]") {
            // Both parts are enabled at the same instant, so the times cannot show which came
            // first; only the order of the trace lines does.
            EXPECT_EQ(line["t"], 23);
            parts.push_back(line["part"]);
        }
    }
    EXPECT_EQ(parts, (std::vector<std::string>{"animator", "waypoint"}));
}

// ---- Skips ----

namespace {

// `at` must lie more than 1 s into the run, because the script starts the music wait at `at` - 1,
// and before the intro's own end. It must also avoid the times of intro steps, whose switches
// would be mixed in with the effects.
struct SkipCase {
    int level;
    const char* operation;
    double at;
    std::vector<std::pair<std::string, bool>> effects;  // in order, as `ref`s without the class
};

void PrintTo(const SkipCase& c, std::ostream* os) {
    *os << c.operation;
}

class Skips : public testing::TestWithParam<SkipCase> {};

std::string refOf(const std::string& field) {
    return "GamePlayVorn." + field;
}

}  // namespace

TEST_P(Skips, SkipHandsOverAndStopsEveryControllerSequence) {
    const SkipCase& c = GetParam();
    // A music wait is under way too: the skip stops it along with the intro.
    std::string script = "at " + std::to_string(c.at - 1) + " call GamePlayVorn.Engine_Start\n" +
                         "at " + std::to_string(c.at) + " call GamePlayVorn." + c.operation + "\n";
    // For the first case the script reads "at 19.000000 call GamePlayVorn.Engine_Start", then the
    // skip at 20.000000. The ads manager is required: without one a skip only logs.
    GameplayRun run(c.level, /*withAds=*/true, script);
    // Longer than any intro, so a step that survived the skip would still show up in the trace.
    run.runUntil(130);

    auto logs = run.logTexts();
    EXPECT_TRUE(contains(logs, "Internet Connection Available"));
    auto ads = run.adsCalls();
    // Counted rather than searched for, so that a second interstitial fails too; other ads calls
    // are allowed.
    EXPECT_EQ(std::count(ads.begin(), ads.end(), "showAdmobInterstitial"), 1);

    // The skip's effects, in order, at the moment of the call.
    std::vector<std::pair<std::string, bool>> seen;
    for (const auto& line : run.lines("active")) {
        // The presence check on "ref" guards the next line: reading a missing key from a const
        // Json object is undefined behaviour.
        if (line["t"] == c.at && line.contains("ref")) {
            seen.emplace_back(line["ref"], line["on"]);
        }
    }
    std::vector<std::pair<std::string, bool>> expected;
    for (const auto& [field, on] : c.effects) {
        expected.emplace_back(refOf(field), on);
    }
    EXPECT_EQ(seen, expected);

    auto stopped = run.sequencesWith("stopped");
    // The order of stopping is not under test, so the names are sorted. Sorting goes by character
    // code, which puts the capital W of "WaitformusicOn" before "level01".
    std::sort(stopped.begin(), stopped.end());
    // The intro is the first sequence to start; the music wait begins only at `at` - 1.
    std::string intro = run.sequencesStarted().front();
    EXPECT_EQ(stopped, (std::vector<std::string>{"WaitformusicOn", intro}));
    EXPECT_TRUE(run.sequencesWith("end").empty());
    // Nothing of the intro runs after the skip: the start button came up once, at the skip.
    EXPECT_EQ(run.activeTimes(refOf("StartBtn"), true), std::vector<double>{c.at});
    // This covers every switched object, with or without a `ref`. Equality is allowed because the
    // skip's own switches carry the time `at`.
    for (const auto& line : run.lines("active")) {
        EXPECT_LE(line["t"].get<double>(), c.at);
    }
}

// Effects are compared in order, so moving a switch within a skip method means moving it here.
// Each time falls inside that level's skip button window: 20 in 15 to 111, 30 in 8 to 40, 20 in 10
// to 56.5 and 20 in 16.5 to 40.
INSTANTIATE_TEST_SUITE_P(FirstFourIntros, Skips,
                         testing::Values(SkipCase{0,
                                                  "Skip_Button",
                                                  20,
                                                  {{"DriveCamera", true},
                                                   {"objects[1]", true},
                                                   {"gates[0]", true},
                                                   {"Timelines[0]", false},
                                                   {"Black_Pannel", false},
                                                   {"dialogbox[0]", false},
                                                   {"StartBtn", true},
                                                   {"skipbtnz[0]", false}}},
                                         SkipCase{1,
                                                  "Skip_Button2",
                                                  30,
                                                  {{"WoodinPlayer", false},
                                                   {"Man[0]", false},
                                                   {"Goats[0]", false},
                                                   {"Goats[1]", true},
                                                   {"Timelines[1]", false},
                                                   {"DriveCamera", true},
                                                   {"playerbackdoor", true},
                                                   {"Black_Pannel", false},
                                                   {"objects[1]", true},
                                                   {"dialogbox[1]", false},
                                                   {"StartBtn", true},
                                                   {"skipbtnz[1]", false}}},
                                         SkipCase{2,
                                                  "Skip_Button3",
                                                  20,
                                                  {{"WoodinPlayer", false},
                                                   {"Cow_Walk", false},
                                                   {"Man[1]", false},
                                                   {"Cow_in_Player", true},
                                                   {"Timelines[2]", false},
                                                   {"DriveCamera", true},
                                                   {"Hide_Drop_Point[2]", true},
                                                   {"blkpnlanim", false},
                                                   {"playerbackdoor", true},
                                                   {"objects[1]", true},
                                                   {"dialogbox[2]", false},
                                                   {"StartBtn", true},
                                                   {"skipbtnz[2]", false}}},
                                         SkipCase{3,
                                                  "Skip_Button4",
                                                  20,
                                                  {{"Cage_in_Player", true},
                                                   {"blkpnlanim", false},
                                                   {"DriveCamera", true},
                                                   {"Timelines[3]", false},
                                                   {"skipbtnz[3]", false},
                                                   {"objects[2]", true},
                                                   {"StartBtn", true}}}),
                         [](const testing::TestParamInfo<SkipCase>& param) {
                             return std::string(param.param.operation);
                         });

TEST(Skips, OfflineSkipDoesNothingAndLogsNothing) {
    // The ads manager is present, so the network state alone accounts for the skip having no
    // effect.
    GameplayRun run(0, /*withAds=*/true, "network off\nat 20 call GamePlayVorn.Skip_Button\n");
    run.runUntil(115);
    EXPECT_TRUE(run.logTexts().empty());
    EXPECT_FALSE(contains(run.adsCalls(), "showAdmobInterstitial"));
    EXPECT_EQ(run.activeTimes("GamePlayVorn.StartBtn", true), std::vector<double>{113});
    EXPECT_EQ(run.sequencesWith("end"), std::vector<std::string>{"level01"});
}

TEST(Skips, WithoutAdsManagerSkipOnlyLogsAndTheIntroGoesOn) {
    GameplayRun run(1, /*withAds=*/false, "at 20 call GamePlayVorn.Skip_Button2\n");
    run.runUntil(45);
    // The order matters: the network is reported before the manager is looked for.
    EXPECT_EQ(run.logTexts(),
              (std::vector<std::string>{"Internet Connection Available",
                                        "AdmobAdManager instance is NOT available"}));
    EXPECT_EQ(run.activeTimes("GamePlayVorn.StartBtn", true), std::vector<double>{41});
    EXPECT_TRUE(run.sequencesWith("stopped").empty());
}

// Skipping level 2 while the goats bleat leaves the sound playing; the intro's pause never comes.
TEST(Skips, SkippingLevel2DuringGoatSoundDoesNotPauseIt) {
    // The skip at 30 s falls after the sound starts at 23 s, and the run goes on past the intro's
    // usual end at 41 s, where a leftover pause would have shown.
    GameplayRun run(1, /*withAds=*/true, "at 30 call GamePlayVorn.Skip_Button2\n");
    run.runUntil(45);
    EXPECT_EQ(run.audioTimes("GamePlayVorn.Goat_Sound", "play"), std::vector<double>{23});
    EXPECT_TRUE(run.audioTimes("GamePlayVorn.Goat_Sound", "pause").empty());
}

// A skip before intro 3's third step leaves the waiting cow alone, beside the cow in the truck.
TEST(Skips, SkippingLevel3EarlyLeavesCowhideAsItWas) {
    GameplayRun run(2, /*withAds=*/true, "at 20 call GamePlayVorn.Skip_Button3\n");
    // Runs past the normal hand-over at 56.5 s, so a leftover intro step would be seen hiding
    // Cowhide or switching Cow_in_Player on again.
    run.runUntil(60);
    EXPECT_FALSE(run.everActive("GamePlayVorn.Cowhide", false));
    EXPECT_EQ(run.activeTimes("GamePlayVorn.Cow_in_Player", true), std::vector<double>{20});
}

// A skip applies its effects whatever the running intro: a skip button of another level still
// stops the intro that is playing.
TEST(Skips, SkipIgnoresTheIntrosProgress) {
    // Index 4 plays level05, which would hand over at 17 s, while Skip_Button4 is the skip for
    // index 3. The run to 20 s covers the time at which the intro would have ended.
    GameplayRun run(4, /*withAds=*/true, "at 5 call GamePlayVorn.Skip_Button4\n");
    run.runUntil(20);
    EXPECT_EQ(run.sequencesWith("stopped"), std::vector<std::string>{"level05"});
    EXPECT_EQ(run.activeTimes("GamePlayVorn.Cage_in_Player", true), std::vector<double>{5});
    EXPECT_FALSE(run.everActive("GamePlayVorn.Deer_in_Player", true));
}

// The encounter, completion and menu sequences are the controller's too: a skip stops them all,
// and the trace names the controller as the owner of every one.
TEST(Skips, SkipStopsTheEncounterAndCompletionSequencesWithTheIntro) {
    // The calls are 1 s apart and all come before the skip at 8 s, so that three more sequences
    // are still under way beside the intro when it arrives.
    GameplayRun run(0, /*withAds=*/true,
                    "at 5 call GamePlayVorn.Lepord_Triger\n"
                    "at 6 call GamePlayVorn.Complete_L5\n"
                    "at 7 call GamePlayVorn.Engine_Start\n"
                    "at 8 call GamePlayVorn.Skip_Button\n");
    run.runUntil(30);
    auto stopped = run.sequencesWith("stopped");
    std::sort(stopped.begin(), stopped.end());
    EXPECT_EQ(stopped, (std::vector<std::string>{"CompleteL5", "Lepord_Triger01", "WaitformusicOn",
                                                 "level01"}));
    // Checks start lines as well as stop lines, so a sequence begun under another owner is caught
    // even if it was stopped.
    for (const auto& line : run.lines("seq")) {
        EXPECT_EQ(line["owner"], "GameManager:GamePlayVorn") << line;
    }
}
