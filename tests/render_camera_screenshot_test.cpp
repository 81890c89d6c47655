// Screenshots of the driving cameras where only a picture shows the fault: a failed truck that
// falls through the ground leaves its chase camera above the ground (sky and grass, not the
// ground's underside), and the cab view shows a cab (dashboard, wheel, pillars) round a clear
// view of the road, not a tinted pane; on a small device and a large one the distant hills show
// beyond the far clip. Skipped when no OpenGL ES 3 context can be had.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/window_shot.hpp"

namespace {

using testing_support::Pixel;
using testing_support::ShotSetup;
using testing_support::WindowShot;

bool sky(Pixel p) {
    return p.b > p.r + 0.08f && p.b > 0.5f;
}
bool grass(Pixel p) {
    return p.g > p.r + 0.08f && p.g > p.b + 0.08f;
}
// A colour without a tint: the road, the overcast, the cab's dark plastic.
bool neutral(Pixel p) {
    float hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
    return hi - lo < 0.08f;
}
bool asphalt(Pixel p) {
    return neutral(p) && p.r > 0.22f && p.r < 0.6f;
}
bool cabPlastic(Pixel p) {
    return neutral(p) && p.r < 0.25f;
}

TEST(CameraScreenshot, AFailedTruckSinkingThroughTheGroundLeavesTheViewAboveIt) {
    WindowShot shot = testing_support::takeWindowShot("--scene RenderFailCamera --until 3",
                                                      ShotSetup().withFixtures());
    SKIP_WITHOUT_WINDOW(shot);
    ASSERT_EQ(shot.status, 0) << shot.output;
    ASSERT_TRUE(shot.picture) << shot.output;
    const testing_support::Picture& pic = *shot.picture;
    EXPECT_GT(pic.share(0, 0, 1, 0.2f, sky), 0.8f) << "sky across the top";
    EXPECT_GT(pic.share(0, 0.6f, 0.15f, 1, grass), 0.6f) << "grass on the left";
    EXPECT_GT(pic.share(0.85f, 0.6f, 1, 1, grass), 0.6f) << "grass on the right";
    EXPECT_GT(pic.share(0.45f, 0.8f, 0.55f, 1, asphalt), 0.8f) << "the road where the truck was";
}

// Level 2 under the autopilot, a second after the view button: both A-pillars, the dashboard
// and the wheel, and the lit dials behind it.
TEST(CameraScreenshot, TheCabViewShowsTheDashboardWheelAndPillarsRoundTheRoad) {
    WindowShot shot = testing_support::takeWindowShot(
        "--scene GamePlayed --level 1 --no-ads --until 45.5",
        ShotSetup().withScript("at 42 click Canvas/StartBtn\nat 42 autopilot on\n"
                               "at 44.5 click Canvas/DriveControls/ViewButton\n"));
    SKIP_WITHOUT_WINDOW(shot);
    ASSERT_TRUE(shot.picture) << shot.output;
    const testing_support::Picture& pic = *shot.picture;
    EXPECT_GT(pic.share(0.4f, 0.5f, 0.6f, 0.65f, asphalt), 0.7f)
        << "the road ahead, through untinted glass";
    EXPECT_GT(pic.share(0.3f, 0.88f, 0.7f, 1, cabPlastic), 0.7f)
        << "dashboard and wheel across the bottom";
    EXPECT_GT(pic.share(0.22f, 0.3f, 0.29f, 0.6f, cabPlastic), 0.7f) << "the left A-pillar";
    EXPECT_GT(pic.share(0.965f, 0.36f, 0.99f, 0.5f, cabPlastic), 0.7f) << "the right A-pillar";
    auto litDial = [](Pixel p) { return neutral(p) && p.r > 0.6f; };
    EXPECT_GT(pic.share(0.40f, 0.84f, 0.43f, 0.88f, litDial), 0.5f) << "the left dial's face";
    EXPECT_GT(pic.share(0.57f, 0.84f, 0.60f, 0.88f, litDial), 0.5f) << "the right dial's face";
    EXPECT_GT(pic.share(0.25f, 0.125f, 0.45f, 0.155f, cabPlastic), 0.7f)
        << "the header over the windscreen";
}

// Level 2 behind the chase view, a few seconds into the drive, on a device of `memoryMB`.
WindowShot chaseViewOnLevel2(int memoryMB) {
    return testing_support::takeWindowShot(
        "--scene GamePlayed --level 1 --no-ads --memory " + std::to_string(memoryMB) +
            " --until 45.5",
        ShotSetup().withScript("at 42 click Canvas/StartBtn\nat 42 autopilot on\n"));
}

// Ahead and left of the road, the hills some 1 km off stand over the fog line: the overcast's fog
// is grey with a touch of blue, the hills in it keep a touch of green.
constexpr float kHillsAhead[] = {0.41f, 0.32f, 0.48f, 0.345f};
bool hazedLand(Pixel p) {
    return p.g > p.b + 0.01f && p.g > p.r + 0.005f;
}
float hillShare(const testing_support::Picture& pic) {
    const float* r = kHillsAhead;
    return pic.share(r[0], r[1], r[2], r[3], hazedLand);
}

// On a 2 GB device the short far clip ends in fog, so the land melts into a pale band rather than
// stopping at a line against the sky, and the distant hills still show, faded, beyond it.
TEST(CameraScreenshot, ASmallDevicesShortViewFadesTheLandIntoFogWithHillsBeyond) {
    WindowShot shot = chaseViewOnLevel2(2048);
    SKIP_WITHOUT_WINDOW(shot);
    ASSERT_TRUE(shot.picture) << shot.output;
    const testing_support::Picture& pic = *shot.picture;
    auto fog = [](Pixel p) {
        float hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
        return hi - lo < 0.12f && lo > 0.5f;
    };
    EXPECT_GT(pic.share(0.1f, 0.35f, 0.3f, 0.37f, fog), 0.8f) << "fog where the land meets the sky";
    EXPECT_GT(pic.share(0.8f, 0.35f, 0.95f, 0.37f, fog), 0.8f) << "fog on the other side too";
    EXPECT_GT(hillShare(pic), 0.6f) << "hills in the haze above the fog line";
    const float* hills = kHillsAhead;
    EXPECT_GT(pic.share(hills[0], hills[1], hills[2], hills[3], fog), 0.8f)
        << "the hills faded, not standing out of the haze";
}

TEST(CameraScreenshot, ALargeDeviceSeesTheSameHillsOnItsHorizon) {
    WindowShot shot = chaseViewOnLevel2(8192);
    SKIP_WITHOUT_WINDOW(shot);
    ASSERT_TRUE(shot.picture) << shot.output;
    EXPECT_GT(hillShare(*shot.picture), 0.6f) << "hills in the haze above the land";
}

}  // namespace
