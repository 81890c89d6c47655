// The farm gate in a window: on level 1 the truck drives off and the gate in front of it stands
// open before the truck gets there. The intro is skipped (which needs a network and an ads
// manager) with ads whose units cannot load, so that no ad covers the view.

#include <gtest/gtest.h>

#include <algorithm>

#include "support/window_shot.hpp"

namespace {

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
    // At 18.6 s the truck is about 15 m short of the gate, which has had a second to open.
    testing_support::WindowShot shot =
        testing_support::takeWindowShot("--scene GamePlayed --level 0 --autoplay --until 18.6",
                                        testing_support::ShotSetup()
                                            .withScript("at 15.5 click Canvas/Skip1\n")
                                            .withAdsConfig(kAdsThatNeverFill));
    SKIP_WITHOUT_WINDOW(shot);
    const std::optional<Picture>& pic = shot.picture;
    ASSERT_TRUE(pic) << shot.output;
    ASSERT_NE(shot.output.find("start"), std::string::npos) << "the drive began: " << shot.output;
    // Between the gate posts, over the left lane above the truck's cab, a shut gate's rails
    // cover about a fifth of the view (measured 0.22) and an open one leaves the road (0.10).
    EXPECT_LT(pic->share(0.355f, 0.403f, 0.414f, 0.458f, rail), 0.15f)
        << "the gate's rails still cross the road";
}

}  // namespace
