// In the window the player answers: the full-screen ad waits for its close button, which works
// only once the display time is over, and the consent form waits for accept or decline.

#include <gtest/gtest.h>

#include "ads_fixture.hpp"
#include "sdk/ad_network_simulator.hpp"
#include "sdk/consent_simulator.hpp"

namespace {

struct WindowRun {
    std::filesystem::path content = ads_test::hostContent(false);
    testing_support::TestRuntime test{content};
    sdk::AdNetworkSimulator network{test.rt().engine(), test.rt(), /*headless=*/false, {}};
    sdk::ConsentSimulator consent{test.rt().engine(), test.dataDir(), /*headless=*/false, {}};

    ~WindowRun() { std::filesystem::remove_all(content); }
    engine::AdDisplay& display() { return test.rt().engine().adDisplay; }
    // The app's ad services system counts the ad down each frame; here the test does.
    void runFor(double seconds) {
        test.runUntil(engine::toSeconds(test.rt().engine().clock.now()) + seconds);
        network.lateUpdate(test.rt(), 0);
    }
};

}  // namespace

TEST(AdsWindowHooks, TheFullScreenAdClosesOnlyWhenThePlayerMayCloseIt) {
    WindowRun run;
    run.network.initialize([] {});  // no consent companion here: the network starts at once
    run.test.start("AdsHost");
    run.runFor(0.1);
    AdsManager& ads = *AdsManager::live();
    ads.ShowAdmobRewardedVideoAd();  // nothing ready: a load
    run.runFor(1);
    ads.ShowAdmobRewardedVideoAd();
    run.runFor(0.1);
    ASSERT_TRUE(run.display().fullScreen.has_value());
    int handle = run.display().fullScreen->handle;
    EXPECT_FALSE(run.display().fullScreen->closable);
    run.display().closeFullScreen(handle);
    run.runFor(0.1);
    EXPECT_TRUE(run.display().fullScreen.has_value()) << "too early to close";
    run.runFor(6);
    ASSERT_TRUE(run.display().fullScreen.has_value()) << "the window waits for the player";
    EXPECT_TRUE(run.display().fullScreen->closable);
    EXPECT_TRUE(run.test.rt().engine().app.inBackground());
    run.display().closeFullScreen(handle);
    run.runFor(0.1);
    EXPECT_FALSE(run.display().fullScreen.has_value());
    EXPECT_FALSE(run.test.rt().engine().app.inBackground());
    EXPECT_FALSE(ads.adAlreadyShowing());
}

TEST(AdsWindowHooks, TheConsentFormWaitsForThePlayersAnswer) {
    WindowRun run;
    run.test.start("AdsHost");
    std::optional<bool> done;
    run.consent.requestConsentInfoUpdate({}, [&](const auto&) {
        run.consent.loadAndShowConsentFormIfRequired(
            [&](const std::optional<engine::ConsentError>& error) { done = !error; });
    });
    run.runFor(1);
    EXPECT_TRUE(run.display().consentFormShown);
    EXPECT_FALSE(done.has_value());
    run.display().answerConsent(false);
    run.runFor(0.1);
    EXPECT_FALSE(run.display().consentFormShown);
    EXPECT_EQ(done, std::optional<bool>(true));
    EXPECT_FALSE(run.consent.canRequestAds());
}
