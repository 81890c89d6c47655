// The farm gate in a window: on level 1 the truck drives off and the gate in front of it stands
// open before the truck gets there. The intro is skipped (which needs a network and an ads
// manager) with ads whose units cannot load, so that no ad covers the view.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "support/picture.hpp"
#include "support/test_runtime.hpp"

namespace {

namespace fs = std::filesystem;
using testing_support::Picture;

const char* kAdsThatNeverFill = R"({
  "admobBannerIds": ["x"], "admobInterstitialIds": ["x", "x", "x", "x", "x"],
  "admobRewardedInterstitialID": "", "admobRewardedVideoID": "", "appOpenAdID": "",
  "ShowTestAds": false, "showAppOpenAd": false, "StopShowingAdsOnLowEndDevices": true,
  "consent": { "required": false, "answer": "accept", "update_error": null, "form_error": null }
})";

// The rails of a shut gate: light grey, lighter than the tarmac around them.
bool rail(Picture::Pixel p) {
    float hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
    return (p.r + p.g + p.b) / 3 > 0.5f && hi - lo < 0.08f;
}

TEST(GateScreenshot, TheGateStandsOpenBeforeTheTruckReachesIt) {
    fs::path dir = testing_support::freshDirectory("gate_shot");
    std::ofstream(dir / "ads.json") << kAdsThatNeverFill;
    std::ofstream(dir / "script.txt") << "at 15.5 click Canvas/Skip1\n";
    std::string command = "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 ";
    if (std::getenv("DISPLAY") == nullptr &&
        std::system("command -v xvfb-run >/dev/null 2>&1") == 0) {
        command += "xvfb-run -a -s '-screen 0 1280x720x24' ";
    }
    // At 18.6 s the truck is about 15 m short of the gate, which has had a second to open.
    command += std::string(WILDCARGO_BINARY) + " --data-dir " + (dir / "data").string() +
               " --ads-config " + (dir / "ads.json").string() + " --script " +
               (dir / "script.txt").string() + " --screenshot " + (dir / "shot.png").string() +
               " --scene GamePlayed --level 0 --autoplay --until 18.6 2>&1";
    testing_support::CommandResult run = testing_support::runCommand(command);
    if (run.out.find("running headless") != std::string::npos) {
        GTEST_SKIP() << "no window could be opened here: " << run.out;
    }
    std::optional<Picture> pic = Picture::load(dir / "shot.png");
    fs::remove_all(dir);
    ASSERT_TRUE(pic) << run.out;
    ASSERT_NE(run.out.find("start"), std::string::npos) << "the drive began: " << run.out;
    // Between the gate posts, over the left lane above the truck's cab, a shut gate's rails
    // cover about a fifth of the view (measured 0.22) and an open one leaves the road (0.10).
    EXPECT_LT(pic->share(0.355f, 0.403f, 0.414f, 0.458f, rail), 0.15f)
        << "the gate's rails still cross the road";
}

}  // namespace
