// The simulated ad network as a real one behaves: nothing reaches it before consent has started
// the ad service (loads asked for earlier wait for the start), and without a connection every
// load fails, so no banner and no full-screen ad shows until the network returns.

#include <gtest/gtest.h>

#include <fstream>

#include "ads_fixture.hpp"

using ads_test::AdsRun;
using ads_test::AdsRunOptions;
using ads_test::Json;

namespace {

constexpr double kLatency = 0.5;
constexpr double kEps = 1e-6;

// Before the consent step (0.25 s): two TopLeft banners, the second replacing the first while
// its load waits, and an app-open load.
const char* kBeforeConsent =
    "at 0.1 call AdsManager.showAdMobBannerTopLeft\n"
    "at 0.1 call AdsManager.showAdMobBannerTopLeft\n"
    "at 0.1 call AdsManager.LoadAppOpenAd\n";

double consentAnswered(const AdsRun& run) {
    for (const auto& line : run.test.trace("consent")) {
        if (line["op"] == "form" && line["result"] != "shown") {
            return line["t"];
        }
    }
    ADD_FAILURE() << "the consent form was not answered";
    return 0;
}

std::vector<Json> results(const AdsRun& run) {
    std::vector<Json> out = run.sdk("loaded");
    for (const Json& line : run.sdk("load_failed")) {
        out.push_back(line);
    }
    return out;
}

}  // namespace

TEST(AdNetworkStart, LoadsAskedBeforeConsentGoOutWhenTheServiceHasStarted) {
    AdsRun run;
    run.start(kBeforeConsent);
    run.runUntil(3);
    double answered = consentAnswered(run);
    for (const Json& load : run.sdk("load")) {
        EXPECT_EQ(load.value("held", false), load["t"].get<double>() < answered) << load.dump();
    }
    // The replaced view's load never went out; the others went out in call order, at the start.
    std::vector<Json> requests = run.sdk("request");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0]["handle"], run.ads().bannerView(BannerSlot::TopLeft));
    EXPECT_EQ(requests[1]["format"], "app_open");
    double started = requests[0]["t"];
    EXPECT_GE(started, answered);
    EXPECT_NEAR(run.sdk("init").at(0)["t"].get<double>(), answered, kEps);
    for (const Json& result : results(run)) {
        EXPECT_GE(result["t"].get<double>(), started + kLatency - kEps) << result.dump();
    }
    EXPECT_TRUE(run.ads().bannerViewShowing(BannerSlot::TopLeft));
    EXPECT_EQ(run.display().banners.size(), 1u);
}

// A consent step that never gets its answer (the form fails) never starts the service.
TEST(AdNetworkStart, WithoutAnAnswerNothingIsEverRequested) {
    AdsRun run({Json{{"consent", {{"form_error", "no form"}}}}, true, 4096});
    run.start(std::string(kBeforeConsent) +
              "at 3 call AdsManager.showAdMobBannerTop\n"
              "at 3 call AdsManager.showAdmobInterstitial\n");
    run.runUntil(8);
    EXPECT_FALSE(run.sdk("load").empty());
    EXPECT_TRUE(run.sdk("init").empty());
    EXPECT_TRUE(run.sdk("request").empty());
    EXPECT_TRUE(results(run).empty());
    EXPECT_TRUE(run.display().banners.empty());
}

// The network goes away after the start-up and comes back: loads fail with the SDK's
// no-connection error while it is gone and fill again afterwards.
TEST(AdNetworkOffline, LoadsFailWithoutAConnectionAndFillOnceItReturns) {
    AdsRun run;
    run.start(
        "at 0.5 network off\n"
        "at 1 call AdsManager.showAdMobBannerTopLeft\n"
        "at 1 call AdsManager.showAdmobInterstitial\n"
        "at 5 call AdsManager.showAdmobInterstitial\n"
        "at 8 network on\n"
        "at 8 call AdsManager.showAdMobBannerTopLeft\n");
    run.runUntil(7.9);
    for (const Json& failed : run.sdk("load_failed")) {
        EXPECT_EQ(failed["error"], "no network connection") << failed.dump();
    }
    EXPECT_FALSE(run.sdk("load_failed", "banner").empty());
    EXPECT_FALSE(run.sdk("load_failed", "interstitial").empty());
    EXPECT_TRUE(run.sdk("impression").empty());
    EXPECT_FALSE(run.ads().bannerViewShowing(BannerSlot::TopLeft));
    EXPECT_TRUE(run.display().banners.empty());
    run.runUntil(9);
    EXPECT_TRUE(run.ads().bannerViewShowing(BannerSlot::TopLeft));
    EXPECT_EQ(run.display().banners.size(), 1u);
}

// `--offline` through the splash, the menu and a level's pause: no ad fills and none is shown;
// once the network returns, the next pause's request fills the pool and the one after shows.
TEST(AdNetworkOffline, AnOfflineRunThroughSplashMenuAndPauseShowsNoAd) {
    auto dir = testing_support::freshDirectory("ads-offline");
    std::ofstream(dir / "run.txt") << "at 11 type Canvas/ProfilePanel/NameField \"Ana\"\n"
                                      "at 11.5 click Canvas/ProfilePanel/Savebutton\n"
                                      "at 12 click Canvas/menupnl/Play\n"
                                      "at 13 click Canvas/modepnl/Career\n"
                                      "at 14 click Canvas/LevelPanel/Level1\n"
                                      "at 30 call GamePlayVorn.Pause_Button\n"
                                      "at 36 call GamePlayVorn.Resume_Button\n"
                                      "at 40 network on\n"
                                      "at 41 call GamePlayVorn.Pause_Button\n"
                                      "at 42 call GamePlayVorn.Resume_Button\n"
                                      "at 46 call GamePlayVorn.Pause_Button\n"
                                      "at 52 quit\n";
    auto result = testing_support::runCommand(
        std::string(WILDCARGO_BINARY) + " --headless --offline --script " +
        (dir / "run.txt").string() + " --trace " + (dir / "trace.jsonl").string() + " --data-dir " +
        (dir / "data").string() + " 2>/dev/null");
    ASSERT_EQ(result.status, 0);
    std::ifstream trace(dir / "trace.jsonl");
    std::vector<std::string> scenes;
    int pauses = 0;
    std::vector<double> loaded;
    std::vector<double> shown;
    for (std::string text; std::getline(trace, text);) {
        Json line = Json::parse(text);
        double t = line["t"];
        if (line["ev"] == "scene") {
            scenes.push_back(line["name"]);
        } else if (line["ev"] == "ads" && line["op"] == "showAdmobInterstitial" && t > 20) {
            ++pauses;
        } else if (line["ev"] == "adsdk" && line["op"] == "loaded") {
            loaded.push_back(t);
        } else if (line["ev"] == "adsdk" && line["op"] == "impression") {
            shown.push_back(t);
        }
    }
    std::filesystem::remove_all(dir);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Splash", "MainMenued", "GamePlayed"}));
    EXPECT_EQ(pauses, 3);
    ASSERT_FALSE(loaded.empty());
    EXPECT_GT(loaded.front(), 40) << "something filled while offline";
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NEAR(shown[0], 46, 0.1);
}
