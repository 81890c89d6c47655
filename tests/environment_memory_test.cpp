// Every memory rule of the game around its boundaries, in one table: camfar's and
// Qualityadjusting's view distances, the level's traffic, Day's light, Thunder's wind and the
// main menu's quality level and frame rate.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "environment_fixture.hpp"
#include "support/test_runtime.hpp"

using environment_test::EnvRun;
using environment_test::Json;

namespace {

// One row holds the expected outcome of every rule for one memory size, so a moved boundary shows
// which rules it affects.
struct MemoryCase {
    int mb;
    double camfarClip;
    double qualityClip;
    bool traffic;
    bool dayLightBright;  // colour 195 and soft shadows, else shadows none and no colour
    bool thunderWind;
    std::optional<int> menuQuality;  // nullopt: the menu leaves the quality level alone
    bool menuFrameRate90;
};

// The sizes sit on and beside 2048 and 3072. 2048 still counts as low for camfar, and 3072 is
// still low for the view distance, traffic and Day's light, but already enough for Thunder's wind.
// The menu leaves the quality alone at exactly 3072.
const MemoryCase kCases[] = {
    {2047, 100, 110, false, false, false, 0, false},
    {2048, 100, 110, false, false, false, 0, false},
    {2049, 150, 110, false, false, false, 0, false},
    {3071, 150, 110, false, false, false, 0, false},
    {3072, 150, 110, false, false, true, std::nullopt, false},
    {3073, 150, 200, true, true, true, 1, true},
};

// Returns the first far clip traced for the object, or -1 if there is none, which no row expects.
double farClip(const EnvRun& run, const std::string& obj) {
    for (const Json& line : run.test.trace("render")) {
        if (line["prop"] == "far_clip" && line.value("obj", "") == obj) {
            return line["value"];
        }
    }
    return -1;
}

class MemoryRules : public testing::TestWithParam<MemoryCase> {};

}  // namespace

TEST_P(MemoryRules, EachRuleFallsOnItsSideOfTheBoundary) {
    const MemoryCase c = GetParam();
    EnvRun run(4,
               "at 1 call WeatherSelection.SelectDay\nat 2 call WeatherSelection.SelectThunder\n",
               /*withAds=*/true, c.mb);
    // Both choices have to be made by now: Day at 1 s and Thunder at 2 s.
    run.runUntil(2.5);
    EXPECT_EQ(farClip(run, "Env/FarCam"), c.camfarClip);
    EXPECT_EQ(farClip(run, "Env/Cam"), c.qualityClip);
    auto traffic = run.after(0, "active", "GamePlayVorn.traffic[4]");
    // Exactly one line means the traffic was switched once and never flipped back. It must be an
    // ASSERT, since the next line reads the first element.
    ASSERT_EQ(traffic.size(), 1u);
    EXPECT_EQ(traffic[0]["on"], c.traffic);

    // Only lines stamped with the time of the call count, which leaves out the rest of the look
    // that follows after the ad.
    const std::vector<std::string> dayGate = run.changes("WeatherSelection", 1, 1);
    const std::vector<std::string> bright = {"light_color Directionallight 195",
                                             "shadows Directionallight soft"};
    const std::vector<std::string> plain = {"shadows Directionallight none"};
    EXPECT_EQ(dayGate, c.dayLightBright ? bright : plain);

    const std::vector<std::string> thunderGate = run.changes("WeatherSelection", 2, 2);
    EXPECT_EQ(thunderGate, std::vector<std::string>{c.thunderWind ? "wind on" : "wind off"});
}

TEST_P(MemoryRules, TheMainMenuPicksQualityAndFrameRate) {
    const MemoryCase c = GetParam();
    testing_support::TestRuntime test;
    // Set before start, so that the menu finds this size when it loads.
    test.rt().engine().device.setMemoryMB(c.mb);
    test.start("MainMenued");
    test.runUntil(0.1);
    // Stays empty if no quality line is traced, which tells a menu that leaves the level alone
    // from one that sets it to 0.
    std::optional<int> quality;
    bool rate90 = false;
    for (const Json& line : test.trace("time")) {
        if (line.contains("quality")) {
            quality = line["level"].get<int>();
        }
        rate90 = rate90 || (line.contains("framerate") && line["value"] == 90);
    }
    EXPECT_EQ(quality, c.menuQuality);
    EXPECT_EQ(rate90, c.menuFrameRate90);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, MemoryRules, testing::ValuesIn(kCases),
                         [](const auto& p) { return std::to_string(p.param.mb) + "MB"; });

TEST(Qualityadjusting, WaitsForTheControllerWhateverTheStartOrder) {
    // The fixture lists Qualityadjusting before GamePlayVorn; it still reaches the traffic.
    EnvRun run(4, "", /*withAds=*/true, 4096);
    run.runUntil(0.2);
    auto traffic = run.after(0, "active", "GamePlayVorn.traffic[4]");
    ASSERT_EQ(traffic.size(), 1u);
    EXPECT_EQ(traffic[0]["on"], true);
    EXPECT_EQ(farClip(run, "Env/Cam"), 200);
}
