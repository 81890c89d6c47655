// PlayerVORN's contact handler: the nineteen tags, their follow-up sequences, and the
// instruction zones leading into the encounters. Contacts come from run-script `contact`
// lines, which touch the first active object with the tag (or a new zone object).

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "gameplay_fixture.hpp"

using gameplay_test::GameplayRun;
using gameplay_test::snap;

namespace {

// Runs short scripted games and checks the trace they leave: what was shown or hidden, which
// sounds played, which sequences started, and when. A table-driven test reads the single frame of
// the contact; the later tests follow the timed consequences over several seconds. Times are
// compared exactly, so computed ones go through snap first. This constant is the contact's time in
// seconds, but the scripts spell it out as "at 2", so the two must change together.
constexpr double kContact = 2;

// One row of the dispatch table: a tag and what the contact's own frame must show for it. A near
// miss has no sequences, no drag and both flags false.
struct DispatchCase {
    const char* tag;
    std::vector<std::string> sequences;  // started by the contact, in order
    float drag;                          // the truck slowed to, 0 for none
    // True when the touched object itself is switched off within the contact's frame; a later
    // hide, such as the checkpoint's after two seconds, does not count.
    bool zoneHidden;
    bool controllerFirst;  // a drop row calls the controller before slowing the truck
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DispatchCase. Failures then name the tag instead of dumping the struct's bytes.
void PrintTo(const DispatchCase& c, std::ostream* os) {
    *os << '"' << c.tag << '"';
}

class ContactDispatch : public testing::TestWithParam<DispatchCase> {};

// A tag with spaces, such as Goat Form Door, is quoted so that the script line keeps it as one
// argument; other tags pass unchanged.
std::string quoted(const std::string& tag) {
    return tag.find(' ') == std::string::npos ? tag : '"' + tag + '"';
}

// Despite its name, the first parameter is a whole script with its times and line ends, not a bare
// tag.
GameplayRun touch(const std::string& tags, bool withAds = false, int level = 0) {
    return GameplayRun(level, withAds, tags);
}

// Trace lines of the contact's frame, from the contact line on.
std::vector<gameplay_test::Json> contactFrame(const GameplayRun& run, double at) {
    // Stays empty if no contact was traced at that time, which callers must check before they
    // index the result.
    std::vector<gameplay_test::Json> out;
    bool seen = false;
    for (const auto& line : run.test.trace()) {
        if (line["t"] != at) {
            continue;
        }
        // Latches on the first contact line, so what the same frame traced before the contact is
        // left out and the contact line is always element 0.
        seen = seen || line["ev"] == "contact";
        if (seen) {
            out.push_back(line);
        }
    }
    return out;
}

}  // namespace

TEST_P(ContactDispatch, EachTagFiresItsRowAndNearMissesNothing) {
    const DispatchCase& c = GetParam();
    GameplayRun run(0, false, "at 2 contact " + quoted(c.tag) + "\n");
    // The extra half second only makes sure the contact's frame is complete; effects traced after
    // that frame are not looked at.
    run.runUntil(kContact + 0.5);
    auto frame = contactFrame(run, kContact);
    ASSERT_FALSE(frame.empty());
    // The zone's name is read from the contact line, because the touched object may be one from
    // the scene or one made for the contact.
    const std::string zone = frame[0]["obj"];

    std::vector<std::string> started;
    // Positions in the frame's trace, used to compare order where the times are equal; -1 means
    // not seen. The first matching sequence start and the last drag line are kept.
    int seqAt = -1, dragAt = -1;
    bool hidden = false;
    std::vector<float> drags;
    for (size_t i = 0; i < frame.size(); ++i) {
        const auto& line = frame[i];
        if (line["ev"] == "seq" && line["op"] == "start" &&
            line["owner"].get<std::string>().find("GamePlayVorn") != std::string::npos &&
            seqAt < 0) {
            seqAt = static_cast<int>(i);
        }
        // Unlike seqAt, this collects starts from any owner, so an unexpected sequence elsewhere
        // in the frame also fails the row.
        if (line["ev"] == "seq" && line["op"] == "start") {
            started.push_back(line["name"]);
        }
        if (line["ev"] == "body" && line["op"] == "drag") {
            drags.push_back(line["value"]);
            dragAt = static_cast<int>(i);
        }
        if (line["ev"] == "active" && line["obj"] == zone && line["on"] == false) {
            hidden = true;
        }
    }
    EXPECT_EQ(started, c.sequences);
    // A drag of 0 in the table means that no drag line may appear at all, not that the drag is set
    // to 0.
    EXPECT_EQ(drags, c.drag == 0 ? std::vector<float>{} : std::vector<float>{c.drag});
    EXPECT_EQ(hidden, c.zoneHidden);
    if (c.controllerFirst) {
        EXPECT_LT(seqAt, dragAt);
    } else if (seqAt >= 0 && dragAt >= 0) {
        // Outside the controller-first row the truck is slowed before the sequence starts. Rows
        // with no drag, such as CheckPoint001, leave dragAt at -1 and have no order to check.
        EXPECT_GT(seqAt, dragAt);
    }
    if (c.sequences.empty()) {
        // Nothing at all but the contact line itself.
        EXPECT_EQ(frame.size(), 1u);
    }
}

// Eighteen of the tags are here; Fail, which opens a panel, has its own test below. The last seven
// rows are near misses: a dropped zero (DropL1), a change of case (dropl01, fail) or a number
// without a row (Complete_L4), so matching must be exact.
INSTANTIATE_TEST_SUITE_P(
    NineteenTagsAndNearMisses, ContactDispatch,
    testing::Values(DispatchCase{"DropL01", {"Drop1"}, 4, true, true},
                    DispatchCase{"Complete_L2", {"CompleteL2"}, 4, true, false},
                    DispatchCase{"Complete_L3", {"CompleteL3"}, 4, true, false},
                    DispatchCase{"DropL4", {"CompleteL4"}, 4, true, false},
                    DispatchCase{"DropL5", {"CompleteL5"}, 4, true, false},
                    DispatchCase{"DropL6", {"CompleteL6"}, 4, true, false},
                    DispatchCase{"DropL7", {"CompleteL7"}, 4, true, false},
                    DispatchCase{"DropL8", {"CompleteL8"}, 4, true, false},
                    DispatchCase{"DropL9", {"CompleteL9"}, 4, true, false},
                    DispatchCase{"DropL10", {"CompleteL10"}, 4, true, false},
                    DispatchCase{"Goat Form Door", {"WaitForstop"}, 0, false, false},
                    DispatchCase{"Crow SoundOn", {"waitforoff"}, 0, false, false},
                    DispatchCase{"Sheep_SoundOn", {"WaitForpause"}, 0, false, false},
                    DispatchCase{"CheckPoint001", {"CheckpointL1"}, 0, false, false},
                    DispatchCase{"Instruction_Trigger", {"instruction"}, 5, true, false},
                    DispatchCase{"Instruction_Trigger01", {"instruction01"}, 5, true, false},
                    DispatchCase{"Instruction_Trigger02", {"instruction02"}, 5, true, false},
                    DispatchCase{"Instruction_Trigger03", {"instruction03"}, 1.1f, true, false},
                    DispatchCase{"DropL1", {}, 0, false, false},
                    DispatchCase{"dropl01", {}, 0, false, false},
                    DispatchCase{"DropL02", {}, 0, false, false},
                    DispatchCase{"Complete_L4", {}, 0, false, false},
                    DispatchCase{"DropL3", {}, 0, false, false},
                    DispatchCase{"fail", {}, 0, false, false},
                    DispatchCase{"Instruction_Trigger04", {}, 0, false, false}),
    [](const testing::TestParamInfo<DispatchCase>& param) {
        // Test names may hold only letters, digits and underscores and must be unique, hence the
        // replaced spaces and the index: the eleventh row becomes Goat_Form_Door_10.
        std::string name = param.param.tag;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name + "_" + std::to_string(param.index);
    });

TEST(ContactFail, FailOpensThePanelWithOrWithoutAds) {
    for (bool withAds : {true, false}) {
        SCOPED_TRACE(withAds);
        GameplayRun run = touch("at 2 contact Fail\n", withAds);
        run.runUntil(3);
        EXPECT_EQ(run.activeTimes("GamePlayVorn.FailPanel", true), std::vector<double>{2});
        EXPECT_EQ(run.audioTimes("GamePlayVorn.radio", "pause"), std::vector<double>{2});
        // Only the last operation on the music counts: it is turned down to volume 0, while the
        // radio above is paused.
        auto music = run.audioLines("GamePlayVorn.Game_Play_Sound");
        EXPECT_EQ(music.back()["op"], "volume");
        EXPECT_EQ(music.back()["value"], 0);
        auto menu = run.audioLines("GamePlayVorn.MainMenuSound");
        ASSERT_EQ(menu.size(), 1u);
        EXPECT_FLOAT_EQ(menu[0]["value"].get<float>(), 0.3f);
        // The controls are hidden once at the start of the scene and again by the contact, so both
        // times are expected.
        EXPECT_EQ(run.activeTimes("GamePlayVorn.DriveControls", false),
                  (std::vector<double>{0, 2}));
        bool colliderOff = false;
        for (const auto& line : run.lines("enable")) {
            colliderOff = colliderOff || (line["obj"] == "Truck" && line["part"] == "collider" &&
                                          line["on"] == false);
        }
        EXPECT_TRUE(colliderOff);
        std::vector<std::string> ads;
        for (const auto& line : run.lines("ads")) {
            // Ad calls at other times are ignored. Those of the contact's frame must match in
            // order as well as in name, and without ads there must be none.
            if (line["t"] == 2) {
                ads.push_back(line["op"]);
            }
        }
        const std::vector<std::string> expected =
            withAds ? std::vector<std::string>{"showAdmobInterstitial",
                                               "showAdMobRectangleBannerBottomLeft",
                                               "showAdMobBannerTopLeft", "hideAdmobTopBanner"}
                    : std::vector<std::string>{};
        EXPECT_EQ(ads, expected);
    }
}

// The first zone's follow-up stops the shared cow sound while the crow sound plays on.
TEST(ContactSoundZones, OverlappingZonesShareTheCowSound) {
    // Each zone plays the cow sound and stops it three seconds later. The stop at 5 belongs to the
    // contact at 2, so it cuts off the play from 4 after one second; the second zone's own stop
    // follows at 7.
    GameplayRun run = touch("at 2 contact \"Goat Form Door\"\nat 4 contact \"Crow SoundOn\"\n");
    run.runUntil(8);
    EXPECT_EQ(run.audioTimes("GamePlayVorn.Cow_Sound", "play"), (std::vector<double>{2, 4}));
    EXPECT_EQ(run.audioTimes("GamePlayVorn.Cow_Sound", "stop"), (std::vector<double>{5, 7}));
    EXPECT_EQ(run.audioTimes("GamePlayVorn.Goat_Sound", "stop"), std::vector<double>{5});
    EXPECT_EQ(run.audioTimes("GamePlayVorn.Crow_Sound", "stop"), std::vector<double>{7});
}

TEST(ContactSoundZones, SameZoneTwiceRestartsAndStopsTwice) {
    // The second contact does not cancel the first one's follow-up: contacts at 2 and 3 give stops
    // at 5 and 6.
    GameplayRun run = touch("at 2 contact Sheep_SoundOn\nat 3 contact Sheep_SoundOn\n");
    run.runUntil(7);
    EXPECT_EQ(run.audioTimes("GamePlayVorn.Sheep_Sound", "play"), (std::vector<double>{2, 3}));
    EXPECT_EQ(run.audioTimes("GamePlayVorn.Sheep_Sound", "stop"), (std::vector<double>{5, 6}));
    // The sequence started here is named WaitForpause, yet it must stop the sound and never pause
    // it.
    EXPECT_TRUE(run.audioTimes("GamePlayVorn.Sheep_Sound", "pause").empty());
}

TEST(ContactCheckpoint, ReenteredWithinTwoSecondsSwitchesAgainAndHidesTwice) {
    GameplayRun run = touch("at 2 contact CheckPoint001\nat 3 contact CheckPoint001\n");
    run.runUntil(6);
    std::vector<std::pair<double, std::string>> seen;
    for (const auto& line : run.lines("active")) {
        // Searching from position 0 matches only at the start of the path, which takes in the
        // checkpoint and its Looks children.
        if (line["obj"].get<std::string>().rfind("CheckPoint", 0) == 0) {
            seen.emplace_back(
                line["t"], line["obj"].get<std::string>() + (line["on"] == true ? " on" : " off"));
        }
    }
    // Each contact hides the checkpoint two seconds later, independently of the other. The hide at
    // 5 is traced although the object is already off since 4.
    EXPECT_EQ(seen, (std::vector<std::pair<double, std::string>>{{2, "CheckPoint/Looks/After on"},
                                                                 {2, "CheckPoint/Looks/Before off"},
                                                                 {3, "CheckPoint/Looks/After on"},
                                                                 {3, "CheckPoint/Looks/Before off"},
                                                                 {4, "CheckPoint off"},
                                                                 {5, "CheckPoint off"}}));
}

// Each instruction zone: prompt, fade, traffic cleared, music paused, then the encounter, until
// the controls come back.
TEST(ContactInstructions, EachZoneLeadsIntoItsEncounterAndGivesTheTruckBack) {
    // Both delays are seconds after the contact, and traffic is an index into the controller's
    // traffic array. The zebra row's 10.7 is the usual 6.2 plus the 4.5 s that its prompt comes
    // later.
    struct InstructionCase {
        const char* tag;
        const char* encounter;
        double encounterAfter;
        double controlsBackAfter;
        int traffic;
    };
    for (const InstructionCase c :
         {InstructionCase{"Instruction_Trigger", "Lepord_Triger01", 6.2, 23.2, 0},
          InstructionCase{"Instruction_Trigger01", "crodile", 6.2, 24.2, 1},
          InstructionCase{"Instruction_Trigger02", "ElephantL003", 6.2, 28.9, 2},
          InstructionCase{"Instruction_Trigger03", "ZebraL005", 10.7, 24.4, 3}}) {
        SCOPED_TRACE(c.tag);
        GameplayRun run = touch(std::string("at 2 contact ") + c.tag + "\n");
        // One second beyond the return of the controls, so that the last events are in the trace.
        run.runUntil(kContact + c.controlsBackAfter + 1);
        // For the first row this is 2 + 6.2 = 8.2. The exact comparisons below rely on snap, since
        // a raw floating-point sum need not equal a traced time.
        const double encounter = snap(kContact + c.encounterAfter);
        const std::string traffic = "GamePlayVorn.traffic[" + std::to_string(c.traffic) + "]";
        EXPECT_EQ(run.activeTimes(traffic, false), std::vector<double>{encounter});
        EXPECT_EQ(run.activeTimes(traffic, true),
                  std::vector<double>{snap(kContact + c.controlsBackAfter)});
        // The first fade begins 2.7 s before the encounter, at 5.5 for the first three rows and at
        // 10 for the zebras. Later fades are not checked.
        EXPECT_EQ(run.activeTimes("GamePlayVorn.blkpnlanim", true).front(), snap(encounter - 2.7));
        // Ends as the last pause of the run; if there was none, -1 remains and cannot equal the
        // encounter's time.
        double musicPause = -1;
        for (double t : run.audioTimes("GamePlayVorn.Game_Play_Sound", "pause")) {
            musicPause = t;
        }
        EXPECT_EQ(musicPause, encounter);
        double started = -1;
        for (const auto& line : run.lines("seq")) {
            if (line["name"] == c.encounter && line["op"] == "start") {
                started = line["t"];
            }
        }
        EXPECT_EQ(started, encounter);
        EXPECT_EQ(run.activeTimes("GamePlayVorn.DriveControls", true).back(),
                  snap(kContact + c.controlsBackAfter));
        // The engine was muted at the contact and restored at the end.
        auto vehicle = run.lines("vehicle");
        // The exact count makes index 9 the last vehicle line, and stops the test before indexing
        // a shorter list.
        ASSERT_EQ(vehicle.size(), 10u);
        EXPECT_EQ(vehicle[0]["t"], kContact);
        EXPECT_EQ(vehicle[9]["t"], snap(kContact + c.controlsBackAfter));
    }
}

// The zebras' zone first swaps the chase camera for objects[7] at drag 1.1; 4.5 s later the
// camera is back, the prompt up, the controls hidden and drag 5.
TEST(ContactInstructions, ZebraZoneStartsWithTheCameraOffAtDrag1Point1) {
    GameplayRun run = touch("at 2 contact Instruction_Trigger03\n");
    // Ends well before the encounter at 12.7, so only the camera swap and the prompt are in the
    // trace.
    run.runUntil(8);
    EXPECT_EQ(run.activeTimes("GamePlayVorn.objects[7]", true), std::vector<double>{2});
    EXPECT_EQ(run.activeTimes("GamePlayVorn.objects[7]", false), std::vector<double>{6.5});
    EXPECT_EQ(run.activeTimes("GamePlayVorn.DriveCamera", false), (std::vector<double>{0, 2}));
    EXPECT_EQ(run.activeTimes("GamePlayVorn.DriveCamera", true), std::vector<double>{6.5});
    EXPECT_EQ(run.activeTimes("GamePlayVorn.DriveControls", false), (std::vector<double>{0, 6.5}));
    EXPECT_EQ(run.activeTimes("GamePlayVorn.Instruction_Pannel[6]", true),
              std::vector<double>{6.5});
    std::vector<std::pair<double, float>> drags;
    // Body lines are not filtered by operation, so any other change to the body in these eight
    // seconds would add an entry and fail the comparison.
    for (const auto& line : run.lines("body")) {
        drags.emplace_back(line["t"], line["value"].get<float>());
    }
    EXPECT_EQ(drags, (std::vector<std::pair<double, float>>{{2, 1.1f}, {6.5, 5.0f}}));
}
