// The four wildlife encounters, called directly: their opening, and the step that gives the
// truck back.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "gameplay_fixture.hpp"

using gameplay_test::GameplayRun;

namespace {

// Runs each encounter operation through a scripted GameplayRun and compares the trace it leaves
// with exact times. The parameterized test holds what the four share: at the call the chase camera
// gives way to a rig, and later one step returns controls, traffic, radio and engine sound. The
// plain tests after it hold what differs, such as scene objects and the fade, and what an
// overlapping second call does. Expected times are the call time plus a delay from the case, and
// each run gets its whole script at construction.
struct EncounterCase {
    const char* operation;
    double giveBackAfter;              // seconds from the call to the controls coming back
    double cameraAfter;                // ... and to the chase camera coming back
    int traffic;                       // the traffic group switched back on
    int rig;                           // the camerasanim entry of the encounter
    std::vector<std::string> animals;  // set walking at once
};

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// EncounterCase. Failure messages then show the operation instead of the struct's bytes.
void PrintTo(const EncounterCase& c, std::ostream* os) {
    *os << c.operation;
}

class Encounters : public testing::TestWithParam<EncounterCase> {};

// The scripts spell this call time out as "at 2", so the constant and the script text must change
// together.
constexpr double kCall = 2;

}  // namespace

TEST_P(Encounters, GiveBackStepReturnsTheTruck) {
    const EncounterCase& c = GetParam();
    for (bool musicOn : {true, false}) {
        SCOPED_TRACE(musicOn);
        // The click comes a second before the call, so the encounter already finds the music
        // switched off.
        std::string script = musicOn ? "" : "at 1 click Canvas/musiconbtn\n";
        GameplayRun run(0, false, script + "at 2 call GamePlayVorn." + c.operation + "\n");
        // One second past the give-back, so that step is in the trace: for the leopard, 2 + 17 + 1
        // = 20.
        run.runUntil(kCall + c.giveBackAfter + 1);
        const double back = kCall + c.giveBackAfter;
        auto rig = "GamePlayVorn.camerasanim[" + std::to_string(c.rig) + "]";

        // The camera goes off at start-up and again at the call. The outer parentheses keep the
        // comma in the braces from splitting the macro's arguments.
        EXPECT_EQ(run.activeTimes("GamePlayVorn.DriveCamera", false),
                  (std::vector<double>{0, kCall}));
        EXPECT_EQ(run.activeTimes(rig, true), std::vector<double>{kCall});
        // Rig off and chase camera on share one time. For the elephant that is 2 + 21.7 = 23.7, a
        // second before the controls return at 24.7.
        EXPECT_EQ(run.activeTimes(rig, false), std::vector<double>{kCall + c.cameraAfter});
        EXPECT_EQ(run.activeTimes("GamePlayVorn.DriveCamera", true),
                  std::vector<double>{kCall + c.cameraAfter});
        for (const auto& animal : c.animals) {
            std::vector<std::string> parts;
            for (const auto& line : run.lines("enable")) {
                if (line["ref"] == "GamePlayVorn." + animal && line["on"] == true) {
                    EXPECT_EQ(line["t"], kCall);
                    parts.push_back(line["part"]);
                }
            }
            // Both parts are enabled at the same time, so only their order in the trace shows that
            // the animator comes first.
            EXPECT_EQ(parts, (std::vector<std::string>{"animator", "waypoint"})) << animal;
            EXPECT_EQ(run.activeTimes("GamePlayVorn." + animal, false), std::vector<double>{back});
        }

        EXPECT_EQ(run.activeTimes("GamePlayVorn.DriveControls", true), std::vector<double>{back});
        EXPECT_EQ(run.activeTimes("GamePlayVorn.traffic[" + std::to_string(c.traffic) + "]", true),
                  std::vector<double>{back});
        auto drag = run.lines("body");
        // An ASSERT, because drag[0] below must not be read from an empty list.
        ASSERT_EQ(drag.size(), 1u);
        EXPECT_EQ(drag[0]["t"], back);
        EXPECT_FLOAT_EQ(drag[0]["value"].get<float>(), 0.01f);
        EXPECT_EQ(run.audioTimes("GamePlayVorn.radio", "play"), std::vector<double>{back});
        // The music switch goes off at 1 s, after the start-up has played the music.
        const std::vector<double> musicPlays =
            musicOn ? std::vector<double>{0, back} : std::vector<double>{0};
        EXPECT_EQ(run.audioTimes("GamePlayVorn.Game_Play_Sound", "play"), musicPlays);

        // The engine-sound restore, whatever it was before.
        std::vector<std::pair<std::string, float>> engine;
        for (const auto& line : run.lines("vehicle")) {
            EXPECT_EQ(line["t"], back);
            engine.emplace_back(line["setting"], line["value"].get<float>());
        }
        // Compares the whole list, so a missing, extra or reordered setting fails as well as a
        // wrong value.
        EXPECT_EQ(engine,
                  (std::vector<std::pair<std::string, float>>{{"maxEngineSoundVolume", 0.7f},
                                                              {"minEngineSoundVolume", 0.05f},
                                                              {"idleEngineSoundVolume", 0.7f},
                                                              {"maxEngineSoundPitch", 1.75f},
                                                              {"minEngineSoundPitch", 0.75f}}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllFour, Encounters,
    testing::Values(EncounterCase{"Lepord_Triger", 17, 17, 0, 0, {"Bear", "BearA"}},
                    EncounterCase{
                        "Crocdile_Triger", 18, 18, 1, 0, {"Crocdile_one", "Crocdile_two"}},
                    EncounterCase{"Elephant_Triger", 22.7, 21.7, 2, 1, {}},
                    EncounterCase{"Zebras_Triger", 13.7, 12.7, 3, 3, {}}),
    [](const testing::TestParamInfo<EncounterCase>& param) {
        // GoogleTest allows only letters, digits and underscores in these names and wants them
        // unique; the operation names satisfy both.
        return std::string(param.param.operation);
    });

TEST(EncounterScenes, LeopardShowsTheFirstDropMarkerAtOnce) {
    GameplayRun run(0, false, "at 2 call GamePlayVorn.Lepord_Triger\n");
    run.runUntil(3);
    EXPECT_EQ(run.activeTimes("GamePlayVorn.Hide_Drop_Point[0]", true), std::vector<double>{2});
}

// For the elephant the panel comes on at 2 + 19 = 21, the object goes off behind it at 23.7 and
// the panel leaves at 24.7. Those last two times match cameraAfter and giveBackAfter in the table
// above, so a timing change touches both places.
TEST(EncounterScenes, ElephantAndZebraSceneObjectsAndFade) {
    struct SceneCase {
        const char* operation;
        const char* object;
        double fadeAfter;
    };
    for (const SceneCase c : {SceneCase{"Elephant_Triger", "objects[0]", 19},
                              SceneCase{"Zebras_Triger", "objects[8]", 10}}) {
        SCOPED_TRACE(c.operation);
        GameplayRun run(0, false, std::string("at 2 call GamePlayVorn.") + c.operation + "\n");
        run.runUntil(30);
        const std::string object = std::string("GamePlayVorn.") + c.object;
        EXPECT_EQ(run.activeTimes(object, true), std::vector<double>{2});
        EXPECT_EQ(run.activeTimes(object, false), std::vector<double>{2 + c.fadeAfter + 2.7});
        EXPECT_EQ(run.activeTimes("GamePlayVorn.blkpnlanim", true),
                  std::vector<double>{2 + c.fadeAfter});
        EXPECT_EQ(run.activeTimes("GamePlayVorn.blkpnlanim", false),
                  std::vector<double>{2 + c.fadeAfter + 3.7});
    }
}

// A second call while the first runs starts a second sequence; both give the truck back.
TEST(EncounterScenes, CalledTwiceGivesBackTwice) {
    GameplayRun run(0, false,
                    "at 2 call GamePlayVorn.Lepord_Triger\nat 5 call GamePlayVorn.Lepord_Triger\n");
    run.runUntil(25);
    // Each call keeps its own 17 s delay: 2 + 17 = 19 and 5 + 17 = 22.
    EXPECT_EQ(run.activeTimes("GamePlayVorn.DriveControls", true), (std::vector<double>{19, 22}));
    // Five engine settings for each of the two give-backs.
    EXPECT_EQ(run.lines("vehicle").size(), 10u);
}
