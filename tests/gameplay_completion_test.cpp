// Level completion: the closing sequences, the completion panel and the reward.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "engine/services/preference_store.hpp"
#include "gameplay_fixture.hpp"

using gameplay_test::GameplayRun;
using gameplay_test::Json;

namespace {

// Calls the operations that end each level and checks, from the trace, the chain they start: sound
// and controls off, a closing sequence, the victory panel, then four seconds later the completion
// panel with the completed flag and the coins. A GameplayRun takes the level index, whether ads
// are present and a timed script, and runUntil plays it. Level indexes start at 0 while the
// operation names count from 1. The parameterised test covers what all ten levels share; the
// reward tests cover repeated completions, stored balances, bad indexes and two levels with longer
// endings.
struct CompletionCase {
    int level;
    const char* operation;
    double victoryAfter;  // seconds from the call to the victory panel
    int dropMarker;       // the Hide_Drop_Point entry the level hides
};

void PrintTo(const CompletionCase& c, std::ostream* os) {
    *os << c.operation;
}

class LevelCompletion : public testing::TestWithParam<CompletionCase> {};

// Time of the scripted call. The scripts spell it out as "at 2", so a change here needs the same
// change in the text.
constexpr double kCall = 2;

// Keeps the order of the writes, so comparing with it also checks that the flag is stored before
// the coins.
std::vector<std::pair<std::string, Json>> prefWrites(const GameplayRun& run) {
    std::vector<std::pair<std::string, Json>> writes;
    for (const auto& line : run.lines("pref")) {
        writes.emplace_back(line["key"], line["value"]);
    }
    return writes;
}

// The coin label's texts by frame number (60 frames a second).
std::vector<std::pair<int, std::string>> labels(const GameplayRun& run) {
    // Pairs each text with its frame instead of its time, so a delay of one frame can be checked
    // exactly.
    std::vector<std::pair<int, std::string>> out;
    for (const auto& line : run.lines("label")) {
        out.emplace_back(line["f"], line["text"]);
    }
    return out;
}

// Adding a half before the cast rounds to the nearest frame. A product such as 43.7 * 60 may come
// out just under 2622, and plain truncation would then give 2621.
int frameAt(double seconds) {
    return static_cast<int>(seconds * 60 + 0.5);
}

}  // namespace

TEST_P(LevelCompletion, VictoryPanelThenCompletionPanelAndReward) {
    const CompletionCase& c = GetParam();
    GameplayRun run(c.level, /*withAds=*/true,
                    "at 2 call GamePlayVorn." + std::string(c.operation) + "\n");
    // Runs two seconds past the completion panel, so a second panel, payment or late banner call
    // would be caught too.
    run.runUntil(kCall + c.victoryAfter + 6);
    const double victory = kCall + c.victoryAfter;
    // For DropLevel1 the call at 2 gives the victory panel at 5.5 and the completion panel at 9.5.
    const double panel = victory + 4;

    // The operation mutes the engine sound, all five settings in order.
    std::vector<std::string> settings;
    // Every vehicle line in the trace is held to the time of the call and the value 0, so no other
    // moment of the run may touch these settings.
    for (const auto& line : run.lines("vehicle")) {
        EXPECT_EQ(line["t"], kCall);
        EXPECT_EQ(line["value"], 0);
        settings.push_back(line["setting"]);
    }
    EXPECT_EQ(settings, (std::vector<std::string>{"maxEngineSoundVolume", "minEngineSoundVolume",
                                                  "idleEngineSoundVolume", "maxEngineSoundPitch",
                                                  "minEngineSoundPitch"}));

    // Exactly one hide, at the moment of the call and not at the end of the closing sequence.
    EXPECT_EQ(run.activeTimes("GamePlayVorn.Hide_Drop_Point[" + std::to_string(c.dropMarker) + "]",
                              false),
              std::vector<double>{kCall});
    // Only asks that the controls were hidden at some point, since the time is not the same
    // concern as the panels' exact order.
    EXPECT_TRUE(run.everActive("GamePlayVorn.DriveControls", false));
    EXPECT_FALSE(run.audioTimes("GamePlayVorn.radio", "pause").empty());
    EXPECT_EQ(run.activeTimes("GamePlayVorn.victorypnnl", true), std::vector<double>{victory});
    // The victory panel goes in the same frame time as the completion panel comes, so the two
    // neither overlap nor leave a gap.
    EXPECT_EQ(run.activeTimes("GamePlayVorn.victorypnnl", false), std::vector<double>{panel});
    EXPECT_EQ(run.activeTimes("GamePlayVorn.Complete_Pannel", true), std::vector<double>{panel});

    // Menu music in place of game music, with the victory panel.
    auto volumes = [&](const std::string& ref) {
        // Keeps the volume changes and their times; the trace of a source also holds other
        // operations, such as the radio's pause.
        std::vector<std::pair<double, float>> out;
        for (const auto& line : run.audioLines(ref)) {
            if (line["op"] == "volume") {
                out.emplace_back(line["t"], line["value"].get<float>());
            }
        }
        return out;
    };
    EXPECT_EQ(volumes("GamePlayVorn.Game_Play_Sound"),
              (std::vector<std::pair<double, float>>{{victory, 0.0f}}));
    EXPECT_EQ(volumes("GamePlayVorn.MainMenuSound"),
              (std::vector<std::pair<double, float>>{{victory, 0.3f}}));

    std::vector<std::pair<double, std::string>> ads;
    for (const auto& line : run.lines("ads")) {
        // Calls at time 0 belong to the start of the scene and are left out.
        if (line["t"] > 0) {
            ads.emplace_back(line["t"], line["op"]);
        }
    }
    EXPECT_EQ(ads, (std::vector<std::pair<double, std::string>>{
                       {victory, "showAdMobBannerTopLeft"},
                       {victory, "hideAdmobTopBanner"},
                       {victory, "showAdMobRectangleBannerBottomLeft"}}));

    // The key ends in the level index, so DropLevel1 writes VornStudio0. Exactly these two writes
    // may occur.
    EXPECT_EQ(prefWrites(run), (std::vector<std::pair<std::string, Json>>{
                                   {"VornStudio" + std::to_string(c.level), 1}, {"coins", 1000}}));
    EXPECT_EQ(run.lines("pref")[0]["t"], panel);
    // The coin label shows the new balance in the next frame.
    EXPECT_EQ(labels(run),
              (std::vector<std::pair<int, std::string>>{{0, "0"}, {frameAt(panel) + 1, "1000"}}));
    auto ended = run.sequencesWith("end");
    // The Complete sequence must have run to its end, and once only, because each run of it pays.
    EXPECT_EQ(std::count(ended.begin(), ended.end(), "Complete"), 1);
}

// Up to index 5 the marker equals the level. After that it does not: levels 6, 7 and 8 hide
// markers 7, 8 and 9, and level 9 hides marker 6, so the marker cannot be worked out from the
// level.
INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelCompletion,
                         testing::Values(CompletionCase{0, "DropLevel1", 3.5, 0},
                                         CompletionCase{1, "Complete_L2", 37.7, 1},
                                         CompletionCase{2, "Complete_L3", 5, 2},
                                         CompletionCase{3, "Complete_L4", 18.2, 3},
                                         CompletionCase{4, "Complete_L5", 3, 4},
                                         CompletionCase{5, "Complete_L6", 3, 5},
                                         CompletionCase{6, "Complete_L7", 3, 7},
                                         CompletionCase{7, "Complete_L8", 3, 8},
                                         CompletionCase{8, "Complete_L9", 8, 9},
                                         CompletionCase{9, "Complete_L10", 8, 6}),
                         [](const testing::TestParamInfo<CompletionCase>& param) {
                             return std::string(param.param.operation);
                         });

TEST(LevelCompletionReward, WithoutAdsManagerLevel1StillCompletes7Point5sAfterTheDrop) {
    GameplayRun run(0, /*withAds=*/false, "at 2 call GamePlayVorn.DropLevel1\n");
    run.runUntil(12);
    EXPECT_TRUE(run.adsCalls().empty());
    // 2 for the call, 3.5 to the victory panel and 4 more give 9.5, the same as with ads.
    EXPECT_EQ(run.activeTimes("GamePlayVorn.Complete_Pannel", true), std::vector<double>{9.5});
    EXPECT_EQ(prefWrites(run).size(), 2u);
}

// The flag goes to the level being played, whichever drop zone fired.
TEST(LevelCompletionReward, FlagKeyComesFromTheLevelIndexNotTheTag) {
    // Complete_L5 belongs to index 4 but is called while index 2 is played, so a key taken from
    // the operation would read VornStudio4.
    GameplayRun run(2, /*withAds=*/false, "at 2 call GamePlayVorn.Complete_L5\n");
    run.runUntil(12);
    EXPECT_EQ(prefWrites(run),
              (std::vector<std::pair<std::string, Json>>{{"VornStudio2", 1}, {"coins", 1000}}));
}

// Every start of Complete pays: a level completed twice, or CompletePannel bound in the scene
// firing beside a completion sequence.
TEST(LevelCompletionReward, EachCompletionAddsAnother1000Coins) {
    // The second call repeats a level that is already marked, and the third starts while the
    // second sequence is still running.
    GameplayRun run(4, /*withAds=*/false,
                    "at 1 call GamePlayVorn.Complete_L5\n"
                    "at 20 call GamePlayVorn.Complete_L5\n"
                    "at 21 call GamePlayVorn.CompletePannel\n");
    run.runUntil(30);
    // The flag is written again each time with the same value, while the balance grows by 1000
    // with each payment.
    EXPECT_EQ(prefWrites(run), (std::vector<std::pair<std::string, Json>>{{"VornStudio4", 1},
                                                                          {"coins", 1000},
                                                                          {"VornStudio4", 1},
                                                                          {"coins", 2000},
                                                                          {"VornStudio4", 1},
                                                                          {"coins", 3000}}));
    // The last payment is that of the call at 20: 20 + 3 + 4 = 27, or frame 1620, with the label
    // following in frame 1621.
    EXPECT_EQ(labels(run).back(), (std::pair<int, std::string>{frameAt(27) + 1, "3000"}));
}

TEST(LevelCompletionReward, BalanceAlreadyStoredIsShownAndGrows) {
    GameplayRun run(4, /*withAds=*/false, "at 1 call GamePlayVorn.Complete_L5\n");
    // Stored after the run is built but before its first frame, so the label already reads 2500 in
    // frame 0.
    engine::prefs().setInt("coins", 2500);
    run.runUntil(10);
    // The call at 1 pays at 1 + 3 + 4 = 8, so the new text comes in frame 481.
    EXPECT_EQ(labels(run),
              (std::vector<std::pair<int, std::string>>{{0, "2500"}, {frameAt(8) + 1, "3500"}}));
}

// A balance edited close to the integer limit stops at the limit instead of overflowing.
TEST(LevelCompletionReward, CoinBalanceSaturatesAtTheIntegerLimit) {
    GameplayRun run(4, /*withAds=*/false, "at 1 call GamePlayVorn.Complete_L5\n");
    // Only 647 below the largest 32-bit signed value, so adding the full 1000 would pass it by
    // 353.
    engine::prefs().setInt("coins", 2147483000);
    run.runUntil(10);
    EXPECT_EQ(engine::prefs().getInt("coins"), 2147483647);
}

TEST(LevelCompletionReward, Level4MakesTheTruckKinematicAndPlaysItsUnloading) {
    GameplayRun run(3, /*withAds=*/false, "at 2 call GamePlayVorn.Complete_L4\n");
    run.runUntil(25);
    auto kinematic = run.lines("body");
    ASSERT_EQ(kinematic.size(), 1u);
    EXPECT_EQ(kinematic[0]["op"], "kinematic");
    EXPECT_EQ(kinematic[0]["value"], true);
    // The truck is frozen 4.2 s after the call, at the same time as its animator and the unloading
    // camera start.
    EXPECT_EQ(kinematic[0]["t"], 6.2);
    bool animatorEnabled = false;
    for (const auto& line : run.lines("enable")) {
        if (line["ref"] == "GamePlayVorn.objects[3]" && line["part"] == "animator") {
            // Assigned rather than combined, so the last matching line decides: an animator
            // switched off again later would fail the test.
            animatorEnabled = line["on"] == true && line["t"] == 6.2;
        }
    }
    EXPECT_TRUE(animatorEnabled);
    EXPECT_EQ(run.activeTimes("GamePlayVorn.camerasanim[2]", true), std::vector<double>{6.2});
    // The camera goes off as the victory panel is due, 18.2 s after the call at 2.
    EXPECT_EQ(run.activeTimes("GamePlayVorn.camerasanim[2]", false), std::vector<double>{20.2});
    EXPECT_EQ(run.activeTimes("GamePlayVorn.Cage_in_Player", false), std::vector<double>{12.2});
    // Shown at the very time Cage_in_Player is hidden, six seconds into the unloading, so one
    // takes the place of the other.
    EXPECT_EQ(run.activeTimes("GamePlayVorn.objects[4]", true), std::vector<double>{12.2});
}

// Level 2's closing scene: a 2 s pause, a 2.7 s fade, 33 s of the scene, then 4 s to the panel.
TEST(LevelCompletionReward, Level2ClosingSceneAndPanelAt41Point7s) {
    GameplayRun run(1, /*withAds=*/false, "at 2 call GamePlayVorn.Complete_L2\n");
    run.runUntil(45);
    // Adding up from the call: 2 + 2 = 4 for the fade, 6.7 for the scene, 39.7 for its end and
    // 43.7 for the panel, which is 41.7 s after the call.
    EXPECT_EQ(run.activeTimes("GamePlayVorn.blkpnlanim", true), std::vector<double>{4});
    EXPECT_EQ(run.activeTimes("GamePlayVorn.endscene[0]", true), std::vector<double>{6.7});
    EXPECT_EQ(run.activeTimes("GamePlayVorn.Goats[2]", true), std::vector<double>{6.7});
    EXPECT_EQ(run.activeTimes("GamePlayVorn.endscene[0]", false), std::vector<double>{39.7});
    EXPECT_EQ(run.activeTimes("GamePlayVorn.Complete_Pannel", true), std::vector<double>{43.7});
}

// A negative index (a bad --level) has no flag key: the flag is not written and the error is
// logged, but the coins are still paid.
TEST(LevelCompletionReward, NegativeLevelIndexWritesNoFlag) {
    GameplayRun run(-1, /*withAds=*/false, "at 2 call GamePlayVorn.DropLevel1\n");
    run.runUntil(12);
    // The coins are the only write, which shows that the refused flag does not stop the rest of
    // the completion.
    EXPECT_EQ(prefWrites(run), (std::vector<std::pair<std::string, Json>>{{"coins", 1000}}));
    auto logs = run.logTexts();
    // Asserted because the next line reads the second entry.
    ASSERT_EQ(logs.size(), 2u);  // the start-up's, then the completion's
    EXPECT_NE(logs[1].find("cannot be marked completed"), std::string::npos);
}
