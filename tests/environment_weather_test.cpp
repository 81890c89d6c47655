// The weather looks, from the default at start-up to each preset, over the `render` and
// `active` lines they write.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/engine.hpp"
#include "environment_fixture.hpp"

using environment_test::EnvRun;
using environment_test::kFrame;

namespace {

constexpr int kLevel = 4;
enum Column { Default, Day, Night, Thunder, Snow };

struct Row {
    const char* effect;
    std::array<const char*, 5> cells;  // "" leaves the effect alone
};

// The looks as the fixture's stand-ins spell them: skies roof_red, metal_dark, bark, cow_white;
// terrain grass / cow_white / foliage; roads asphalt / road_line / metal_dark; water water / hoof.
const std::vector<Row> kLooks = {
    {"wind", {"", "", "off", "", ""}},  // Night's wind goes before its snow
    {"snow", {"", "off", "off", "off", "on"}},
    {"wind", {"on", "off", "", "", "off"}},
    {"headlights", {"", "off", "on", "off", "off"}},
    {"streetlights[4]", {"", "off", "on", "off", "off"}},
    {"sky", {"bark", "roof_red", "metal_dark", "bark", "cow_white"}},
    {"light_color Directionallight", {"231", "", "197", "231", "205"}},
    {"shadows Directionallight", {"none", "", "none", "none", "none"}},
    {"ambient_equator", {"200", "195", "70", "200", "200"}},
    {"ambient_sky", {"200", "195", "65", "200", "200"}},
    {"ambient_ground", {"200", "219", "142", "200", "200"}},
    {"fog_color", {"152", "188", "65", "152", "135"}},
    {"fog_density", {"0.005", "0.003", "0.003", "0.005", "0.006"}},
    {"materials terrian_mesh", {"grass", "grass", "foliage", "grass", "cow_white"}},
    {"materials Road_mesh", {"asphalt", "asphalt", "metal_dark", "asphalt", ""}},
    {"materials Road_mesh1", {"asphalt", "asphalt", "asphalt", "asphalt", ""}},
    {"materials Road_mesh2", {"asphalt", "asphalt", "asphalt", "asphalt", ""}},
    {"materials Water_mesh", {"water", "water", "hoof", "water", "water"}},
    {"EnvobjectsinDay", {"on", "on", "on", "on", "off"}},
    {"EnvobjectsinSnow", {"off", "off", "off", "off", "on"}},
    {"roadinday", {"on", "on", "off", "on", ""}},
    {"roadinnight", {"off", "off", "on", "off", ""}},
};

std::vector<std::string> expectedLook(Column look) {
    std::vector<std::string> out;
    for (const Row& row : kLooks) {
        std::string cell = row.cells[look];
        if (cell.empty()) {
            continue;
        }
        out.push_back(std::string(row.effect) + " " + cell);
    }
    return out;
}

struct Preset {
    const char* op;
    Column look;
};

class WeatherPreset : public testing::TestWithParam<Preset> {};

}  // namespace

TEST(WeatherLook, TheDefaultLookIsAppliedAtStartUp) {
    EnvRun run(kLevel, "");
    run.runUntil(0.5);
    EXPECT_EQ(run.changes("WeatherSelection", 0, 0), expectedLook(Default));
}

// The look lands in the first frame after 0.01 s, all of it at once, after the gate's own
// changes; 4096 MB, so Day's gate gives the light its colour and soft shadows.
TEST_P(WeatherPreset, EachPresetAppliesItsRowsInOrderAfterTheGate) {
    const Preset preset = GetParam();
    EnvRun run(kLevel, std::string("at 1 call WeatherSelection.") + preset.op + "\n");
    run.runUntil(1.5);
    EXPECT_EQ(run.changes("WeatherSelection", 1.001, 1.01 + kFrame), expectedLook(preset.look));
    EXPECT_TRUE(run.changes("WeatherSelection", 1.01 + 2 * kFrame, 1.5).empty());
}

INSTANTIATE_TEST_SUITE_P(Presets, WeatherPreset,
                         testing::Values(Preset{"SelectDay", Day}, Preset{"Selectnight", Night},
                                         Preset{"SelectThunder", Thunder},
                                         Preset{"SelectSnow", Snow}),
                         [](const auto& p) { return std::string(p.param.op); });

TEST(WeatherLook, SnowSwitchesTheRoadsBeforeTheAdAndDayRestoresThem) {
    EnvRun run(kLevel,
               "at 1 call WeatherSelection.SelectSnow\nat 2 call WeatherSelection.SelectDay\n");
    run.runUntil(2.5);
    const std::vector<std::string> gate = {
        "roadinday on", "roadinnight off", "materials Road_mesh road_line",
        "materials Road_mesh1 road_line", "materials Road_mesh2 road_line"};
    EXPECT_EQ(run.changes("WeatherSelection", 1, 1), gate);
    // The ad is asked for after the roads, in the same frame.
    std::vector<environment_test::Json> ads = run.after(1, "ads");
    ASSERT_FALSE(ads.empty());
    EXPECT_EQ(ads.front()["op"], "showAdmobInterstitial");
    EXPECT_DOUBLE_EQ(ads.front()["t"].get<double>(), 1.0);

    auto day = run.changes("WeatherSelection", 2.001, 2.01 + kFrame);
    for (const char* road : {"Road_mesh", "Road_mesh1", "Road_mesh2"}) {
        EXPECT_NE(std::find(day.begin(), day.end(), std::string("materials ") + road + " asphalt"),
                  day.end())
            << road;
    }
}

TEST(WeatherLook, OfTwoPresetsStartedTogetherTheLastStartedWins) {
    EnvRun run(kLevel,
               "at 1 call WeatherSelection.Selectnight\n+0 call WeatherSelection.SelectDay\n");
    run.runUntil(1.5);
    const auto& render = run.test.rt().engine().render;
    EXPECT_EQ(render.sky.name, "roof_red");
    EXPECT_FLOAT_EQ(render.fogDensity, 0.003f);
    EXPECT_NEAR(render.ambientGround.r * 255, 219, 0.01);
    auto lines = run.changes("WeatherSelection", 1.001, 1.5);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "roadinnight off");  // Day's last row, after all of Night's
}

TEST(WeatherLook, ALevelPastTheStreetlightListIsAnErrorNotACrash) {
    EnvRun run(12, "at 1 call WeatherSelection.Selectnight\n");
    run.runUntil(1.5);
    bool named = false;
    for (const auto& line : run.test.trace("log")) {
        const std::string text = line["text"];
        named = named || (line["level"] == "error" &&
                          text.find("WeatherSelection.streetlights has 10 entries, none for "
                                    "level 12") != std::string::npos);
    }
    EXPECT_TRUE(named);
    // The rest of the look still lands.
    EXPECT_EQ(run.test.rt().engine().render.sky.name, "metal_dark");
}
