// Screenshots of the window: a fixture scene, the first level and the front end come out as
// real pictures (the sky, the truck where the chase camera puts it, the pedals, the logo, the
// menu's buttons, the level locks), under Xvfb when there is no display. Skipped when no
// OpenGL ES 3 context can be had at all.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <vector>

#include "support/window_shot.hpp"

namespace {

using testing_support::Picture;

using testing_support::ShotSetup;
using testing_support::takeWindowShot;
using Shot = testing_support::WindowShot;

bool sky(Picture::Pixel p) {
    return p.b > p.r + 0.08f && p.b > 0.5f;
}

// The gameplay scene opens under its default look's overcast: a light, cool grey.
bool overcast(Picture::Pixel p) {
    float hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
    return sky(p) || (hi - lo < 0.08f && lo > 0.35f && p.b >= p.r - 0.02f);
}

TEST(Screenshot, TheShowcaseShowsSkyTruckAndPedals) {
    Shot shot = takeWindowShot("--scene RenderShowcase --until 1", ShotSetup().withFixtures());
    SKIP_WITHOUT_WINDOW(shot);
    ASSERT_EQ(shot.status, 0) << shot.output;
    ASSERT_TRUE(shot.picture) << shot.output;
    const Picture& pic = *shot.picture;
    EXPECT_GT(pic.distinctColours(), 2000u) << "a lit, textured scene, not flat colour";
    EXPECT_GT(pic.share(0.6f, 0.15f, 0.8f, 0.22f, sky), 0.6f)
        << "sky above the horizon, between clouds";
    // The chase camera looks over the truck's wooden cargo box, in the middle of the view.
    EXPECT_GT(
        pic.share(0.47f, 0.45f, 0.55f, 0.62f,
                  [](Picture::Pixel p) { return p.r > p.g && p.g > p.b && p.r - p.b > 0.15f; }),
        0.8f)
        << "the truck's cargo box";
    // The GAS pedal in its corner.
    EXPECT_GT(
        pic.share(0.9f, 0.78f, 0.95f, 0.85f, [](Picture::Pixel p) { return p.g > p.r + 0.2f; }),
        0.5f)
        << "the accelerator pedal";
}

TEST(Screenshot, TheFirstLevelsIntroIsAPicture) {
    Shot shot = takeWindowShot("--scene GamePlayed --level 0 --no-ads --until 2");
    SKIP_WITHOUT_WINDOW(shot);
    ASSERT_EQ(shot.status, 0) << shot.output;
    ASSERT_TRUE(shot.picture) << shot.output;
    EXPECT_GT(shot.picture->distinctColours(), 2000u);
}

// Level 9's intro is one of the shortest; the autopilot then drives for eight seconds.
TEST(Screenshot, DrivingALevelShowsTheTruckUnderTheChaseCamera) {
    Shot shot = takeWindowShot("--scene GamePlayed --level 8 --no-ads --autoplay --until 24");
    SKIP_WITHOUT_WINDOW(shot);
    // Stopped before the drop zone, the autoplay run reports the level as not completed.
    ASSERT_NE(shot.output.find("start"), std::string::npos) << shot.output;
    ASSERT_TRUE(shot.picture) << shot.output;
    const Picture& pic = *shot.picture;
    EXPECT_GT(pic.distinctColours(), 2000u);
    // Under the coins and look buttons at the top left, above the far fields.
    EXPECT_GT(pic.share(0.02f, 0.25f, 0.18f, 0.31f, overcast), 0.6f) << "sky above the road";
    EXPECT_GT(
        pic.share(0.51f, 0.64f, 0.57f, 0.74f,
                  [](Picture::Pixel p) { return p.r > p.g && p.g > p.b && p.r - p.b > 0.1f; }),
        0.7f)
        << "the back of the truck's cargo box below the middle of the chase view";
}

// A picture that cannot be written is an error naming the file, not an empty PNG and status 0.
TEST(Screenshot, APictureThatCannotBeWrittenEndsTheRunWithStatus2) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> plant;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"a FIFO", [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "not a regular file"},
        {"a directory",
         [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
         "a directory"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path dir = testing_support::freshDirectory("unwritable-shot");
        c.plant(dir / "shot.png");
        Shot shot = takeWindowShot("--scene RenderShowcase --until 0.2",
                                   ShotSetup().withFixtures().in(dir));
        std::filesystem::remove_all(dir);
        SKIP_WITHOUT_WINDOW(shot);
        EXPECT_EQ(shot.status, 2) << c.name << ": " << shot.output;
        EXPECT_NE(shot.output.find("shot.png: cannot write (" + std::string(c.error)),
                  std::string::npos)
            << c.name << ": " << shot.output;
    }
}

TEST(Screenshot, AHeadlessRunSaysItWritesNoPicture) {
    Shot shot =
        takeWindowShot("--headless --scene RenderShowcase --until 0.1", ShotSetup().withFixtures());
    EXPECT_EQ(shot.status, 0) << shot.output;
    EXPECT_NE(shot.output.find("--screenshot needs the window"), std::string::npos) << shot.output;
    EXPECT_FALSE(shot.picture);
}

bool dark(Picture::Pixel p) {
    return p.r < 0.2f && p.g < 0.25f && p.b < 0.2f;
}
bool orange(Picture::Pixel p) {
    return p.r > 0.8f && p.g > 0.35f && p.g < 0.85f && p.b < 0.35f;
}
bool green(Picture::Pixel p) {
    return p.g > p.r + 0.2f && p.g > p.b + 0.2f;
}
bool lockYellow(Picture::Pixel p) {
    return p.r > 0.8f && p.g > 0.6f && p.b < 0.4f;
}
bool white(Picture::Pixel p) {
    return p.r > 0.9f && p.g > 0.9f && p.b > 0.9f;
}

// A returning player's stored profile, optionally with completed levels.
std::string savedProfile(const std::string& moreInts = "") {
    return R"({"ints":{"GetInfo":1,"UserInfo":1)" + moreInts +
           R"(},"strings":{"UserName":"Sam"},"version":1})";
}

// The front end as drawn under no ads: the consent dialog and banners would cover it (the ads'
// own pictures are in render_ads_screenshot_test.cpp).
TEST(FrontEndScreenshot, TheSplashShowsTheLogoThenTheLoadingPanel) {
    Shot logo = takeWindowShot("--no-ads --until 2");
    SKIP_WITHOUT_WINDOW(logo);
    ASSERT_TRUE(logo.picture) << logo.output;
    EXPECT_GT(logo.picture->share(0.35f, 0.25f, 0.65f, 0.4f, orange), 0.3f) << "the logo's sunset";
    EXPECT_GT(logo.picture->share(0, 0, 0.1f, 0.1f, dark), 0.9f) << "the dark backdrop";

    Shot loading = takeWindowShot("--no-ads --until 5");
    ASSERT_TRUE(loading.picture) << loading.output;
    EXPECT_LT(loading.picture->share(0.35f, 0.25f, 0.65f, 0.4f, orange), 0.05f)
        << "the logo has gone";
    EXPECT_GT(loading.picture->share(0.47f, 0.69f, 0.53f, 0.74f, white), 0.08f)
        << "the counting label";
}

TEST(FrontEndScreenshot, TheMenuShowsItsPlayButtonAndPlayerCard) {
    Shot shot = takeWindowShot("--no-ads --scene MainMenued --until 1.5",
                               ShotSetup().withPrefs(savedProfile()));
    SKIP_WITHOUT_WINDOW(shot);
    ASSERT_EQ(shot.status, 0) << shot.output;
    ASSERT_TRUE(shot.picture) << shot.output;
    EXPECT_GT(shot.picture->share(0.42f, 0.72f, 0.58f, 0.8f, green), 0.6f) << "the Play button";
    EXPECT_GT(shot.picture->share(0.02f, 0.04f, 0.22f, 0.13f, dark), 0.3f) << "the player card";
    // Behind the panels, the farmyard under a blue sky, not a flat backdrop.
    EXPECT_GT(shot.picture->share(0.4f, 0.02f, 0.6f, 0.12f, sky), 0.8f) << "the sky";
    EXPECT_GT(shot.picture->distinctColours(), 2000u) << "a lit, textured scene";
}

TEST(FrontEndScreenshot, TheLevelPanelShowsLocksAndMarksCompletedLevels) {
    ShotSetup setup =
        ShotSetup()
            .withPrefs(savedProfile(R"(,"VornStudio0":1)"))
            .withScript("at 1 click Canvas/menupnl/Play\n+0.5 click Canvas/modepnl/Career\n");
    Shot shot = takeWindowShot("--no-ads --scene MainMenued --until 3", setup);
    SKIP_WITHOUT_WINDOW(shot);
    ASSERT_EQ(shot.status, 0) << shot.output;
    ASSERT_TRUE(shot.picture) << shot.output;
    const Picture& pic = *shot.picture;
    EXPECT_GT(pic.share(0.24f, 0.36f, 0.27f, 0.395f, green), 0.4f) << "level 1's completed mark";
    EXPECT_LT(pic.share(0.39f, 0.36f, 0.415f, 0.395f, green), 0.05f)
        << "level 2, open but not completed, has no mark";
    EXPECT_GT(pic.share(0.635f, 0.515f, 0.66f, 0.55f, lockYellow), 0.25f) << "level 4's lock";
    EXPECT_GT(pic.share(0.775f, 0.78f, 0.805f, 0.815f, lockYellow), 0.25f) << "level 10's lock";
}

TEST(FrontEndScreenshot, AFreshStartOpensTheProfilePanelWithItsNameField) {
    Shot shot = takeWindowShot("--no-ads --scene MainMenued --until 1.5");
    SKIP_WITHOUT_WINDOW(shot);
    ASSERT_EQ(shot.status, 0) << shot.output;
    ASSERT_TRUE(shot.picture) << shot.output;
    const Picture& pic = *shot.picture;
    EXPECT_GT(pic.share(0.62f, 0.36f, 0.68f, 0.4f, white), 0.8f) << "the empty name field";
    EXPECT_GT(pic.share(0.41f, 0.36f, 0.5f, 0.4f,
                        [](Picture::Pixel p) { return p.r < 0.7f && p.r > 0.4f; }),
              0.05f)
        << "its grey placeholder";
}

}  // namespace

namespace {

// The View button's face at 1280×720: right of centre near the top, beside Tune, below Radio.
constexpr float kViewX0 = 0.82f, kViewY0 = 0.135f, kViewX1 = 0.86f, kViewY1 = 0.195f;

TEST(Screenshot, TheViewButtonStaysWhereItIsUnderTheDrivesBanner) {
    const std::filesystem::path dir = testing_support::freshDirectory("view-button-shot");
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "consent.json") << R"({"answer":"accept","revision":1})";
    const std::string drive = "--scene GamePlayed --level 8 --autoplay --until 24";
    Shot banner = takeWindowShot(drive, ShotSetup().in(dir));
    Shot plain = takeWindowShot(drive + " --no-ads");
    std::filesystem::remove_all(dir);
    SKIP_WITHOUT_WINDOW(banner);
    ASSERT_TRUE(banner.picture) << banner.output;
    ASSERT_TRUE(plain.picture) << plain.output;
    EXPECT_GT(banner.picture->share(0.42f, 0.03f, 0.58f, 0.1f, white), 0.5f)
        << "the top banner is up";
    EXPECT_LT(plain.picture->share(0.42f, 0.03f, 0.58f, 0.1f, white), 0.2f) << "and here not";
    for (const Shot* shot : {&banner, &plain}) {
        EXPECT_GT(shot->picture->share(kViewX0, kViewY0, kViewX1, kViewY1, orange), 0.4f)
            << (shot == &banner ? "with" : "without") << " the banner: the View button";
    }
}

}  // namespace
