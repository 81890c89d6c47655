// The connectivity gate that the weather presets and the truck paint share: offline, without an
// ads manager, and online.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "environment_fixture.hpp"

using environment_test::EnvRun;
using environment_test::Json;
using environment_test::kFrame;

namespace {

// Each gated operation, and the class whose look or paint it changes.
struct Gated {
    // The script's name for the call, as class and method. The part after the dot also becomes the
    // test's name.
    const char* op;
    const char* owner;
};
// Every row goes through all three parameterised tests below, so a new gated operation needs only
// a row here.
const Gated kGated[] = {
    {"WeatherSelection.SelectDay", "WeatherSelection"},
    {"WeatherSelection.Selectnight", "WeatherSelection"},
    {"WeatherSelection.SelectThunder", "WeatherSelection"},
    {"WeatherSelection.SelectSnow", "WeatherSelection"},
    {"ChangeTruckbodyMaterials.SelectTextures1", "ChangeTruckbodyMaterials"},
    {"ChangeTruckbodyMaterials.SelectTextures2", "ChangeTruckbodyMaterials"},
    {"ChangeTruckbodyMaterials.SelectTextures3", "ChangeTruckbodyMaterials"},
    {"ChangeTruckbodyMaterials.SelectTextures4", "ChangeTruckbodyMaterials"},
};

// The hold and release as "ev what value" strings at or after `from`: listener volume, truck
// drag, the controls, the no-internet panel and the ads manager's calls.
std::vector<std::string> holdLines(const EnvRun& run, double from, double to) {
    // Lines keep the order of the trace, so comparing the whole list checks the sequence of the
    // hold and release as well as their values.
    std::vector<std::string> out;
    for (const Json& line : run.test.trace()) {
        double t = line["t"];
        // Both ends are inclusive, with a little slack for rounding in the times. A caller that
        // wants to leave out the events at 1 s therefore starts its window at 1.001.
        if (t < from - 1e-9 || t > to + 1e-9) {
            continue;
        }
        const std::string ev = line["ev"];
        const std::string ref = line.value("ref", "");
        if (ev == "listener") {
            out.push_back("listener " + EnvRun::value(line["volume"]));
        } else if (ev == "body" && line["op"] == "drag") {
            out.push_back("drag " + EnvRun::value(line["value"]));
        } else if (ev == "active" &&
                   (ref == "GamePlayVorn.DriveControls" || ref == "GamePlayVorn.wifipnl")) {
            out.push_back(EnvRun::refName(line) + (line["on"] == true ? " on" : " off"));
        } else if (ev == "ads") {
            out.push_back("ads " + line["op"].get<std::string>());
        }
    }
    return out;
}

std::vector<std::string> gateLogs(const EnvRun& run) {
    std::vector<std::string> out;
    for (const Json& line : run.test.trace("log")) {
        const std::string text = line["text"];
        // Only these two texts are kept, so other log lines neither fail a test nor get checked.
        if (text == "Internet Connection Available" ||
            text == "AdmobAdManager instance is NOT available") {
            out.push_back(text);
        }
    }
    return out;
}

// The player has the truck (the intro is over) before any choice is made.
const std::string kDriving = "at 0.5 call PlayerVORN.instruction_OK\n";

// Holds no state: each test builds its own EnvRun, whose destructor puts the static level number
// back to 0.
class ConnectivityGate : public testing::TestWithParam<Gated> {};

}  // namespace

TEST_P(ConnectivityGate, OfflineOpensTheNoInternetPanelAndOkUndoesTheHold) {
    const Gated g = GetParam();
    EnvRun run(4, "at 0 network off\n" + kDriving + "at 1 call " + g.op +
                      "\nat 2 call WeatherSelection.Ok\n");
    run.runUntil(2.5);
    // The window closes at 1.9, before the script's Ok at 2, so it holds only what the gated call
    // did. Sound, panel, drag and controls must come in this order.
    EXPECT_EQ(holdLines(run, 1, 1.9), (std::vector<std::string>{"listener 0", "wifipnl on",
                                                                "drag 4", "DriveControls off"}));
    // Starting at 0.001 skips the look that is set while the scene loads at time 0.
    EXPECT_TRUE(run.changes(g.owner, 0.001, 2.5).empty()) << "the look or paint changed";
    EXPECT_TRUE(gateLogs(run).empty());
    // Ok releases the hold in reverse: controls first, then the drag back from 4 to 0.01, then the
    // sound.
    EXPECT_EQ(holdLines(run, 2, 2.5),
              (std::vector<std::string>{"DriveControls on", "drag 0.01", "listener 1"}));
}

TEST_P(ConnectivityGate, WithoutAnAdsManagerOnlyTheTwoLinesAreLogged) {
    const Gated g = GetParam();
    EnvRun run(4, std::string("at 1 call ") + g.op + "\n", /*withAds=*/false);
    run.runUntil(1.5);
    // gateLogs reads the whole run, so this also proves that each line is logged just once and
    // that neither appears before the call.
    EXPECT_EQ(gateLogs(run),
              (std::vector<std::string>{"Internet Connection Available",
                                        "AdmobAdManager instance is NOT available"}));
    // Without an ads manager the hold never begins, so there is nothing to release and the chosen
    // look is not applied either.
    EXPECT_TRUE(holdLines(run, 1, 1.5).empty());
    EXPECT_TRUE(run.changes(g.owner, 0.001, 1.5).empty());
}

TEST_P(ConnectivityGate, OnlineTheLookComesBackWithTheControlsAndTheTruckAfter) {
    const Gated g = GetParam();
    EnvRun run(4, kDriving + "at 1 call " + g.op + "\n");
    run.runUntil(1.5);
    // A window from 1 to 1 takes only the lines stamped with the call's own time: the hold, then
    // the request for the ad.
    EXPECT_EQ(holdLines(run, 1, 1),
              (std::vector<std::string>{"listener 0", "drag 4", "DriveControls off",
                                        "ads showAdmobInterstitial"}));
    // The first release is due 0.01 s after the call but can only happen on a frame, so the window
    // runs one frame past 1.01.
    EXPECT_EQ(holdLines(run, 1.001, 1.01 + kFrame),
              (std::vector<std::string>{"DriveControls on", "listener 1"}));
    // Same window as the controls coming back: the new look has to be in place by the time the
    // player can drive again.
    EXPECT_FALSE(run.changes(g.owner, 1.001, 1.01 + kFrame).empty());
    // Nothing may happen between the two releases, so the truck is still held by its drag while
    // the controls are already on.
    EXPECT_EQ(holdLines(run, 1.01 + kFrame + 1e-3, 1.21 - 1e-3), std::vector<std::string>{});
    // The drag is released 0.2 s after the controls, again with one frame to spare.
    EXPECT_EQ(holdLines(run, 1.21, 1.21 + kFrame), std::vector<std::string>{"drag 0.01"});
}

// The generated names drop the class, for example SelectDay, because a dot is not allowed in a
// test name. The method names in the table must therefore stay distinct across both classes.
INSTANTIATE_TEST_SUITE_P(WeatherAndPaint, ConnectivityGate, testing::ValuesIn(kGated),
                         [](const auto& p) {
                             std::string name = p.param.op;
                             return name.substr(name.find('.') + 1);
                         });

TEST(TruckPaint, SchemeThreeThenOneRestoresSchemeOneOnAllSixRenderers) {
    EnvRun run(4,
               "at 1 call ChangeTruckbodyMaterials.SelectTextures3\n"
               "at 2 call ChangeTruckbodyMaterials.SelectTextures1\n");
    // The paint arrives a moment after each call, so the run goes on for half a second after the
    // second one.
    run.runUntil(2.5);
    const std::vector<std::string> scheme3 = {
        "materials truck_Body_Mesh brick",        "materials truck_Door_Mesh truck_frame",
        "materials truck_Door_Mesh1 truck_frame", "materials grill_Mesh cow_patches",
        "materials grill_Mesh1 cow_patches",      "materials grill_Mesh2 cow_patches"};
    const std::vector<std::string> scheme1 = {
        "materials truck_Body_Mesh truck_body_1", "materials truck_Door_Mesh rim",
        "materials truck_Door_Mesh1 rim",         "materials grill_Mesh zebra_black",
        "materials grill_Mesh1 zebra_black",      "materials grill_Mesh2 zebra_black"};
    // Each window covers one call and its delay. Comparing complete lists catches a renderer that
    // a scheme skips, which would otherwise keep the paint of the scheme before.
    EXPECT_EQ(run.changes("ChangeTruckbodyMaterials", 1, 1.5), scheme3);
    EXPECT_EQ(run.changes("ChangeTruckbodyMaterials", 2, 2.5), scheme1);
}
