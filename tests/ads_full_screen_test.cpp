// The interstitial pool, the rewarded formats and the full-screen ads' hold on the app, on the
// simulated network.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "ads_fixture.hpp"

using ads_test::AdsRun;
using ads_test::AdsRunOptions;
using ads_test::Json;
using ads_test::kInterstitialTest;

namespace {

const std::string kGood = "ca-app-pub-1111111111111111/1";
const std::string kMalformed = "interstitial-one";

// The values fill the first three options in order; the other two keep their defaults, so these
// runs use the host scene and lose the shipped frequency cap. A test that needs a cap must put one
// in its config.
AdsRunOptions withConfig(Json config) {
    return {std::move(config), true, 4096};
}

// The start-up's loads complete by 3.3 s: the service starts at 0.283 s and the last pool
// slot's load, at 2.783 s, takes 0.5 s.
constexpr double kPoolReady = 3.5;

// Drops the times before `from` and gives the rest as seconds after it. The 1e-9 margin keeps an
// event that falls on `from` itself, and rounding to milliseconds lets callers compare with exact
// literals: seen from 7, a load at 12 s gives 5 and one at 5.283 s is dropped.
std::vector<double> relative(const std::vector<double>& times, double from) {
    std::vector<double> out;
    for (double t : times) {
        if (t >= from - 1e-9) {
            out.push_back(std::round((t - from) * 1000) / 1000);
        }
    }
    return out;
}

}  // namespace

TEST(InterstitialPool, RightAfterStartUpNothingIsShownAndFiveMoreLoadsFollow) {
    AdsRun run;
    // The service starts at 0.283 s, so at 0.5 s not even slot 0, due at 0.783 s, has begun to
    // load.
    run.start("at 0.5 call AdsManager.showAdmobInterstitial\n");
    run.runUntil(3.2);
    // The first pool ad is ready at about 1.283 s, well inside the run, so this also shows that
    // the early request is not remembered and served later.
    EXPECT_TRUE(run.sdk("show").empty());
    std::vector<double> fromCall = relative(run.times("load", "interstitial"), 0.5);
    // The request's loads run at 1.0, 1.5, 2.0, 2.5 and 3.0 s. The start-up's own, seen from the
    // call, fall at 0.283, 0.783 and so on, so they cannot be mistaken for these.
    for (double due : {0.5, 1.0, 1.5, 2.0, 2.5}) {
        EXPECT_NE(std::find(fromCall.begin(), fromCall.end(), due), fromCall.end()) << due;
    }
    EXPECT_EQ(run.times("load", "interstitial").size(), 10u);
}

// Slots 0 and 1 never fill (their units are malformed); slot 2 is shown, and the reload that
// follows replaces the ready ads of slots 3 and 4.
TEST(InterstitialPool, TheFirstReadySlotIsShownAndTheReloadReplacesTheOthers) {
    AdsRun run(
        withConfig({{"ShowTestAds", false},
                    {"admobInterstitialIds", {kMalformed, kMalformed, kGood, kGood, kGood}}}));
    run.start("at 4 call AdsManager.showAdmobInterstitial\n");
    run.runUntil(kPoolReady);
    EXPECT_EQ(run.ads().interstitialAd(0), engine::kNoAd);
    EXPECT_EQ(run.ads().interstitialAd(1), engine::kNoAd);
    // Read before the request at 4 s: the reload puts new handles in the slots, and the old ones
    // are needed to recognise the destroyed ads.
    engine::AdHandle slot2 = run.ads().interstitialAd(2);
    engine::AdHandle slot3 = run.ads().interstitialAd(3);
    engine::AdHandle slot4 = run.ads().interstitialAd(4);
    EXPECT_EQ(run.sdk("load_failed", "interstitial").size(), 2u);
    run.runUntil(7);
    ASSERT_EQ(run.sdk("show", "interstitial").size(), 1u);
    EXPECT_EQ(run.sdk("show", "interstitial")[0]["handle"], slot2);
    std::vector<std::pair<double, int>> destroyed;
    // Slots reload 0.5 s apart, starting 0.5 s after the show, so slot 3 comes at 4 + 2.0 s and
    // slot 4 at 4 + 2.5 s. Slot 2's ad is not in the list because an ad on screen is not destroyed
    // until it closes.
    for (const auto& line : run.sdk("destroy", "interstitial")) {
        destroyed.emplace_back(std::round((line["t"].get<double>() - 4) * 10) / 10,
                               line["handle"].get<int>());
    }
    EXPECT_EQ(destroyed, (std::vector<std::pair<double, int>>{{2.0, slot3}, {2.5, slot4}}));
}

TEST(InterstitialPool, TwoRequestsInOneFrameShowTwoSlots) {
    AdsRun run;
    run.start(
        "at 4 call AdsManager.showAdmobInterstitial\n"
        "at 4 call AdsManager.showAdmobInterstitial\n");
    run.runUntil(kPoolReady);
    engine::AdHandle slot0 = run.ads().interstitialAd(0);
    engine::AdHandle slot1 = run.ads().interstitialAd(1);
    // Stops before the first reload at 4.5 s, so both shows must use the ads whose handles were
    // just read.
    run.runUntil(4.1);
    auto shows = run.sdk("show", "interstitial");
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[0]["handle"], slot0);
    EXPECT_EQ(shows[1]["handle"], slot1);
}

struct PoolUnitsCase {
    const char* name;
    Json config;
    std::vector<std::string> units;
};

class PoolUnits : public testing::TestWithParam<PoolUnitsCase> {};

TEST_P(PoolUnits, EachSlotLoadsItsOwnEntryOrTheTestUnit) {
    const PoolUnitsCase& c = GetParam();
    AdsRun run(withConfig(c.config));
    run.start();
    run.runUntil(kPoolReady);
    EXPECT_EQ(run.units("load", "interstitial"), c.units);
}

// Both cases configure two entries. Test mode passes over them and loads the test unit in all five
// slots; with it off, two slots load and slots 2 to 4, which have no entry, stay empty. The run to
// 3.5 s covers the turn of every slot, so a short list is not a late one.
INSTANTIATE_TEST_SUITE_P(
    Settings, PoolUnits,
    testing::Values(PoolUnitsCase{"TestMode",
                                  {{"ShowTestAds", true}, {"admobInterstitialIds", {kGood, kGood}}},
                                  std::vector<std::string>(5, kInterstitialTest)},
                    PoolUnitsCase{
                        "TwoConfigured",
                        {{"ShowTestAds", false}, {"admobInterstitialIds", {kGood, kGood}}},
                        {kGood, kGood}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(RewardedFormats, BeforeTheFirstLoadChecksAnswerFalseAndShowsAskForLoads) {
    AdsRun run;
    run.start();
    // The start-up loads the rewarded formats 5 and 6 s after the service starts, so at 1 s
    // neither has been asked for.
    run.runUntil(1);
    EXPECT_FALSE(run.ads().CheckIfAdmobRewardedVideoIsReady());
    EXPECT_TRUE(run.sdk("load", "rewarded").empty()) << "a check with no ad loads nothing";
    run.ads().ShowAdmobRewardedVideoAd();
    EXPECT_EQ(run.sdk("load", "rewarded").size(), 1u);
    EXPECT_TRUE(run.sdk("show").empty());

    run.ads().ShowAdmobRewardVideoRewardInter();
    run.runUntil(2.1);
    double called = run.times("load", "rewarded").at(0);
    // Each of the two show calls asks for a rewarded load at once. The rewarded interstitial
    // follows 1 s after its call, which is why the run goes on to 2.1 s.
    EXPECT_EQ(relative(run.times("load", "rewarded"), called), (std::vector<double>{0, 0}));
    EXPECT_EQ(relative(run.times("load", "rewarded_interstitial"), called),
              (std::vector<double>{1}));
    EXPECT_TRUE(run.sdk("show").empty());
}

TEST(RewardedFormats, AWatchedRewardedAdClosesClearsTheFlagsAndLoadsAgain) {
    AdsRun run;
    // Both start-up loads, at about 5.283 and 6.283 s, are finished by 6.9 s, so the checks below
    // find ads ready.
    run.start("at 7 call AdsManager.ShowAdmobRewardedVideoAd\n");
    run.runUntil(6.9);
    EXPECT_TRUE(run.ads().CheckIfAdmobRewardedVideoIsReady());
    EXPECT_TRUE(run.ads().CheckIfAdmobRewardVideoRewardInterIsLoaded());
    EXPECT_TRUE(run.ads().checkIfAdmobRewardedInterstitialIsLoaded());
    run.runUntil(7.1);
    EXPECT_TRUE(run.ads().adAlreadyShowing());
    EXPECT_TRUE(run.test.rt().engine().app.inBackground());
    ASSERT_TRUE(run.display().fullScreen.has_value());
    EXPECT_EQ(run.display().fullScreen->format, "rewarded");
    run.runUntil(12.1);
    EXPECT_FALSE(run.ads().adAlreadyShowing());
    EXPECT_FALSE(run.ads().wentToBackgroundFlag());
    EXPECT_FALSE(run.test.rt().engine().app.inBackground());
    EXPECT_FALSE(run.display().fullScreen.has_value());
    EXPECT_EQ(relative(run.times("load", "rewarded"), 7), (std::vector<double>{5}));
    EXPECT_TRUE(run.sdk("show", "app_open").empty()) << "a close makes no app-open offer";
}

// The pool reload 0.5 to 2.5 s after a show reaches the slot whose ad is still up: that ad is
// destroyed only once it has closed.
TEST(FullScreenAds, AnInterstitialOnScreenIsNotDestroyedBeforeItCloses) {
    // With 4 s on screen the ad lasts from 4 to 8 s, while slot 0 is reloaded at 4.5 s, long
    // before the close.
    AdsRun run(withConfig({{"simulator", {{"display", 4.0}}}}));
    run.start("at 4 call AdsManager.showAdmobInterstitial\n");
    run.runUntil(kPoolReady);
    engine::AdHandle shown = run.ads().interstitialAd(0);
    run.runUntil(10);
    double closed = run.sdk("closed", "interstitial").at(0)["t"];
    EXPECT_NEAR(closed, 8.0, 1e-6);
    std::vector<double> destroys;
    for (const auto& line : run.sdk("destroy", "interstitial")) {
        if (line["handle"] == shown) {
            destroys.push_back(line["t"]);
        }
    }
    ASSERT_EQ(destroys.size(), 1u);
    EXPECT_NEAR(destroys[0], closed, 1e-6);
    EXPECT_NE(run.ads().interstitialAd(0), shown) << "the slot was loaded again meanwhile";
}

// Requests in quick succession overlap the pool's loads, so slots are loaded over ready ads; an
// app-open ad is shown on a return and closes. Every ad given up is destroyed once, and none
// while it is on screen.
TEST(FullScreenAds, EveryReplacedOrClosedAdIsDestroyedAndNoneOnScreen) {
    AdsRun run;
    std::string script;
    for (double t : {4.0, 4.2, 4.4, 4.6, 4.8, 12.0, 12.1, 12.2, 12.3}) {
        script += "at " + std::to_string(t) + " call AdsManager.showAdmobInterstitial\n";
    }
    script += "at 20 background\nat 21 foreground\n";
    run.start(script);
    run.runUntil(40);

    // What the manager still holds at the end must not have been destroyed. Only interstitial and
    // app-open handles are collected, so the filter below leaves out the other formats, whose held
    // ads would look leaked.
    std::set<engine::AdHandle> held = {run.ads().appOpenAd()};
    for (int slot = 0; slot < AdsManager::kPoolSize; ++slot) {
        held.insert(run.ads().interstitialAd(slot));
    }
    std::map<engine::AdHandle, std::vector<std::string>> lives;
    for (const auto& line : run.test.trace("adsdk")) {
        std::string format = line.value("format", "");
        if ((format == "interstitial" || format == "app_open") && line.contains("handle")) {
            lives[line["handle"].get<int>()].push_back(line["op"]);
        }
    }
    // Without closed ads of both formats the loop below could pass with no order to check.
    ASSERT_FALSE(run.sdk("closed", "app_open").empty());
    ASSERT_GE(run.sdk("closed", "interstitial").size(), 2u);
    for (const auto& [ad, ops] : lives) {
        if (ad == engine::kNoAd) {
            continue;
        }
        auto count = [&ops](const char* op) { return std::count(ops.begin(), ops.end(), op); };
        EXPECT_EQ(count("destroy"), held.count(ad) != 0 ? 0 : 1) << "ad " << ad;
        auto impression = std::find(ops.begin(), ops.end(), "impression");
        auto destroy = std::find(ops.begin(), ops.end(), "destroy");
        // The search starts at the impression. If no close follows, it gives end(), which is not
        // before the destroy, so an ad destroyed on screen fails here even when it never closed.
        // An ad that was never shown has no impression and skips this check.
        if (impression != ops.end() && destroy != ops.end()) {
            auto closed = std::find(impression, ops.end(), "closed");
            EXPECT_LT(closed, destroy) << "ad " << ad << " destroyed on screen";
        }
    }
    EXPECT_TRUE(run.errors().empty());
}

// A full-screen show within 90 s of the last one that went on screen fails as "frequency
// capped", whatever its format, and the manager goes on as the design has it: a capped app-open
// ad goes the way of one that failed to show (dropped, banners back, no new load).
TEST(FrequencyCap, AShowInsideTheWindowFailsAndTheNextOneAfterItShows) {
    // The fixture erases the shipped cap before it merges this patch, so the window is the 90 s
    // given here.
    AdsRun run(withConfig({{"simulator", {{"frequency_cap_seconds", 90}}}}));
    run.start(
        "at 1 call AdsManager.showAdMobBannerTopLeft\n"
        "at 4 call AdsManager.showAdmobInterstitial\n"
        "at 4 call AdsManager.showAdmobInterstitial\n"
        "at 50 call AdsManager.showAdmobInterstitial\n"
        "at 60 background\n"
        "at 61 foreground\n"
        "at 94.5 call AdsManager.showAdmobInterstitial\n");
    run.runUntil(100);

    // The window runs from the impression at 4 s: 50 s and 61.15 s are 46 and 57.15 s later,
    // inside it, while 94.5 s is 90.5 s later and shows. Had the failed shows restarted the
    // window, the last one would have failed too.
    EXPECT_EQ(relative(run.times("impression", "interstitial"), 0), (std::vector<double>{4, 94.5}));
    std::vector<std::pair<std::string, double>> failed;
    for (const auto& line : run.sdk("show_failed")) {
        EXPECT_EQ(line["error"], "frequency capped") << line;
        failed.emplace_back(line["format"], std::round(line["t"].get<double>() * 1000) / 1000);
    }
    EXPECT_EQ(failed, (std::vector<std::pair<std::string, double>>{
                          {"interstitial", 4}, {"interstitial", 50}, {"app_open", 61.15}}));
    EXPECT_EQ(run.ads().appOpenAd(), engine::kNoAd);
    // The one load is the start-up's: the dropped ad has not been replaced by the end of the run.
    EXPECT_EQ(run.times("load", "app_open").size(), 1u);
    auto banners = run.sdk("show", "banner");
    ASSERT_FALSE(banners.empty());
    EXPECT_NEAR(banners.back()["t"].get<double>(), 61.15, 1e-6) << "the banner came back";
    EXPECT_TRUE(run.errors().empty());
}
