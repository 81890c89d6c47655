// In the window the player answers: the full-screen ad waits for its close button, which works
// only once the display time is over, and the consent form waits for accept or decline.

#include <gtest/gtest.h>

#include "ads_fixture.hpp"
#include "sdk/ad_network_simulator.hpp"
#include "sdk/consent_simulator.hpp"

namespace {

struct WindowRun {
    explicit WindowRun(bool withConsent = false) : content(ads_test::hostContent(withConsent)) {}

    std::filesystem::path content;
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
    EXPECT_TRUE(run.consent.canRequestAds()) << "a decline is an answer";
}

// The splash asks for its banners while the form is up: nothing reaches the network until the
// player has answered, so no banner loads behind the form.
TEST(AdsWindowHooks, NoAdIsRequestedWhileTheConsentFormWaits) {
    WindowRun run(/*withConsent=*/true);
    run.test.start("AdsHost");
    run.runFor(1);
    ASSERT_TRUE(run.display().consentFormShown);
    AdsManager::live()->showAdMobBannerTopLeft();
    AdsManager::live()->showAdmobInterstitial();
    run.runFor(4);
    size_t loads = 0;
    for (const auto& line : run.test.trace("adsdk")) {
        EXPECT_TRUE(line["op"] == "create_banner" || line["op"] == "load") << line.dump();
        EXPECT_EQ(line.value("held", false), line["op"] == "load") << line.dump();
        loads += line["op"] == "load";
    }
    EXPECT_EQ(loads, 1u + AdsManager::kPoolSize) << "the banner and the pool's reloads";
    EXPECT_TRUE(run.display().banners.empty());
    run.display().answerConsent(true);
    run.runFor(1);
    EXPECT_EQ(run.display().banners.size(), 1u);
}
