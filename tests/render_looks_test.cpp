// The weather looks in the window: the first level's opening shot under the default look and
// after each preset differs as a player would expect it to, measured on the picture: the night
// is the darkest, the snow the brightest and the greyest, and every look tells apart from the
// others; and the weather particles on a fixture scene. Skipped when no window can be opened.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "support/window_shot.hpp"

namespace {

struct Measure {
    float brightness = 0;  // mean of (r + g + b) / 3, 0..1
    float saturation = 0;  // mean of (max - min) / max
    float red = 0, green = 0, blue = 0;
};

struct LookShot {
    std::string output;
    std::optional<Measure> measure;
};

// The 3D view between the HUD's top bar and its bottom buttons.
Measure measure(const unsigned char* rgb, int width, int height) {
    Measure m;
    int n = 0;
    for (int y = height * 18 / 100; y < height * 78 / 100; ++y) {
        for (int x = width * 12 / 100; x < width * 88 / 100; ++x) {
            const unsigned char* p = &rgb[static_cast<size_t>((y * width + x) * 3)];
            float r = p[0] / 255.0f, g = p[1] / 255.0f, b = p[2] / 255.0f;
            float hi = std::max({r, g, b}), lo = std::min({r, g, b});
            m.brightness += (r + g + b) / 3;
            m.saturation += hi > 0.02f ? (hi - lo) / hi : 0;
            m.red += r;
            m.green += g;
            m.blue += b;
            ++n;
        }
    }
    for (float* v : {&m.brightness, &m.saturation, &m.red, &m.green, &m.blue}) {
        *v /= static_cast<float>(std::max(n, 1));
    }
    return m;
}

using Frame = testing_support::WindowShot;

// Runs the game (or the fixture build on the fixture content) with `script` for one frame.
Frame run(bool fixtures, const std::string& args, const std::string& script) {
    // No consent dialog: nothing of the ads' covers the frame.
    testing_support::ShotSetup setup =
        testing_support::ShotSetup().withScript(script).withAdsConfig(
            R"({"StopShowingAdsOnLowEndDevices": true, "consent": {"required": false}})");
    if (fixtures) {
        setup.withFixtures();
    }
    return testing_support::takeWindowShot(args, setup);
}

// Level 1's intro, `preset` pressed at 1 s (none: the look the scene starts with), the frame
// taken once the preset has had time to apply. Below 2048 MB the ads manager is there, so the
// presets pass their gate, but it never puts an advertisement over the picture; consent is not
// asked.
LookShot shoot(const std::string& preset) {
    Frame frame = run(false, "--scene GamePlayed --level 0 --memory 2047 --until 2.5",
                      preset.empty() ? std::string("at 1 network on\n")
                                     : "at 1 call WeatherSelection." + preset + "\n");
    LookShot shot;
    shot.output = frame.output;
    if (frame.picture) {
        const testing_support::Picture& pic = *frame.picture;
        shot.measure = measure(pic.rgb.data(), pic.width, pic.height);
    }
    return shot;
}

// The share of pixels that are near white.
float whiteShare(const testing_support::Picture& f) {
    size_t white = 0;
    for (size_t i = 0; i + 2 < f.rgb.size(); i += 3) {
        white += f.rgb[i] > 180 && f.rgb[i + 1] > 180 && f.rgb[i + 2] > 180 ? 1 : 0;
    }
    return f.rgb.empty() ? 0 : static_cast<float>(white) / static_cast<float>(f.rgb.size() / 3);
}

// The mean brightness of the pixels `from` to `to` pixels right of the picture's middle.
float brightnessRightOfMiddle(const testing_support::Picture& f, int from, int to) {
    float sum = 0;
    int n = 0;
    for (int y = f.height / 2 - 3; y <= f.height / 2 + 3; ++y) {
        for (int x = f.width / 2 + from; x < f.width / 2 + to; ++x) {
            const unsigned char* p = &f.rgb[static_cast<size_t>((y * f.width + x) * 3)];
            sum += (p[0] + p[1] + p[2]) / (3 * 255.0f);
            ++n;
        }
    }
    return sum / static_cast<float>(std::max(n, 1));
}

// A crate seen from above under a sun without a shadow map: the grass next to it lies in its
// contact shadow, the grass a few metres off does not. About 52 pixels a metre.
TEST(RenderLooks, ContactShadowDarkensTheGroundUnderAThing) {
    Frame frame = run(true, "--scene RenderContactShadow --until 0.5", "");
    SKIP_WITHOUT_WINDOW(frame);
    ASSERT_TRUE(frame.picture) << frame.output;
    float beside = brightnessRightOfMiddle(*frame.picture, 36, 50);
    float open = brightnessRightOfMiddle(*frame.picture, 250, 300);
    EXPECT_LT(beside, open * 0.7f) << "beside the crate " << beside << ", in the open " << open;
}

TEST(RenderLooks, NightIsDarkestAndSnowBrightestAndGreyest) {
    const char* presets[] = {"", "SelectDay", "Selectnight", "SelectThunder", "SelectSnow"};
    std::map<std::string, Measure> looks;
    for (const char* preset : presets) {
        LookShot shot = shoot(preset);
        if (shot.output.find("running headless") != std::string::npos) {
            GTEST_SKIP() << "no window could be opened here: " << shot.output;
        }
        ASSERT_TRUE(shot.measure.has_value()) << preset << ": no picture\n" << shot.output;
        looks[preset] = *shot.measure;
    }
    std::string table;
    for (const auto& [name, m] : looks) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "%-14s brightness %.3f saturation %.3f rgb %.3f %.3f %.3f\n",
                      name.empty() ? "default" : name.c_str(), m.brightness, m.saturation, m.red,
                      m.green, m.blue);
        table += line;
    }
    SCOPED_TRACE(table);
    const Measure& night = looks["Selectnight"];
    const Measure& snow = looks["SelectSnow"];
    for (const auto& [name, m] : looks) {
        SCOPED_TRACE(name.empty() ? "default" : name);
        if (&m != &night) {
            EXPECT_LT(night.brightness, m.brightness * 0.7f);
        }
        if (&m != &snow) {
            EXPECT_GT(snow.brightness, m.brightness + 0.03f);
            EXPECT_LT(snow.saturation, m.saturation - 0.02f);
        }
    }
    // Thunder's overcast greys the colours that the day shows; the scene opens in the thunder
    // look but with the wind.
    const Measure& day = looks["SelectDay"];
    const Measure& thunder = looks["SelectThunder"];
    EXPECT_GT(day.saturation, thunder.saturation + 0.02f);
    EXPECT_NEAR(looks[""].brightness, thunder.brightness, 0.03f);
}

}  // namespace

// Snowflakes over a dark ground: they show, and they move with game time.
TEST(RenderLooks, SnowflakesShowAndFall) {
    Frame earlyRun = run(true, "--scene RenderParticles --until 1", "");
    SKIP_WITHOUT_WINDOW(earlyRun);
    Frame laterRun = run(true, "--scene RenderParticles --until 1.5", "");
    ASSERT_TRUE(earlyRun.picture) << earlyRun.output;
    ASSERT_TRUE(laterRun.picture) << laterRun.output;
    const testing_support::Picture& early = *earlyRun.picture;
    const testing_support::Picture& later = *laterRun.picture;
    ASSERT_EQ(early.rgb.size(), later.rgb.size()) << laterRun.output;
    EXPECT_GT(whiteShare(early), 0.01f) << "flakes on the dark ground";
    size_t moved = 0;
    for (size_t i = 0; i < early.rgb.size(); ++i) {
        moved += std::abs(early.rgb[i] - later.rgb[i]) > 60 ? 1 : 0;
    }
    EXPECT_GT(static_cast<float>(moved) / static_cast<float>(early.rgb.size()), 0.005f)
        << "the flakes of half a second later are elsewhere";
}
