// The ads manager's start-up: the low-memory gate, the one registered manager, the fallback
// identifiers, the consent step that starts the ad service, and the app-open offer made when
// the app returns from the background.

#include <gtest/gtest.h>

#include <algorithm>

#include "ads_fixture.hpp"
#include "engine/services/scene_manager.hpp"

using ads_test::AdsRun;
using ads_test::AdsRunOptions;
using ads_test::Json;

namespace {

const std::string kUnitA = "ca-app-pub-1111111111111111/1";
const std::string kUnitB = "ca-app-pub-1111111111111111/2";

}  // namespace

struct GateCase {
    const char* name;
    int memoryMB;
    bool gateSwitch;
    bool gated;
};

class LowMemoryGate : public testing::TestWithParam<GateCase> {};

TEST_P(LowMemoryGate, BelowTwoGigabytesWithTheSwitchOnNothingIsEverCreated) {
    const GateCase& c = GetParam();
    AdsRun run({Json{{"StopShowingAdsOnLowEndDevices", c.gateSwitch}}, true, c.memoryMB});
    run.start(
        "at 1 call AdsManager.showAdMobBannerTopLeft\n"
        "at 4 call AdsManager.showAdmobInterstitial\n"
        "at 4 call AdsManager.ShowAdmobRewardVideoRewardInter\n");
    // Past the start-up's rewarded loads at about 5.283 and 6.283 s, so without the gate both
    // rewarded checks answer true.
    run.runUntil(7);
    EXPECT_FALSE(run.consentSteps().empty()) << "consent runs either way";
    EXPECT_EQ(run.sdk("init").size(), c.gated ? 0u : 1u);
    EXPECT_EQ(run.sdk("create_banner").empty(), c.gated);
    EXPECT_EQ(run.sdk("show", "interstitial").empty(), c.gated);
    EXPECT_EQ(run.ads().CheckIfAdmobRewardedVideoIsReady(), !c.gated);
    EXPECT_EQ(run.ads().CheckIfAdmobRewardVideoRewardInterIsLoaded(), !c.gated);
    // Wider than the checks above: the network's trace has no line at all, so no load was tried
    // either, not even for the three scripted calls.
    if (c.gated) {
        EXPECT_TRUE(run.test.trace("adsdk").empty());
    }
}

// The gate needs both less than 2048 MB and the switch: 2047 with the switch on is gated, 2048 is
// not, and 2047 with it off runs ads as usual.
INSTANTIATE_TEST_SUITE_P(Devices, LowMemoryGate,
                         testing::Values(GateCase{"Gated2047", 2047, true, true},
                                         GateCase{"SwitchOff2047", 2047, false, false},
                                         GateCase{"Exactly2048", 2048, true, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(AdsManagerLifecycle, ASecondSplashLoadKeepsTheFirstManagerAndItsAds) {
    AdsRunOptions options;
    // The test loads Splash, which is one of the game's own scenes; the host content has only
    // AdsHost.
    options.gameContent = true;
    AdsRun run(options);
    run.start("", "Splash");
    run.runUntil(5);  // the consent step waits out the logo: the pool fills by 4.75 s
    AdsManager* first = AdsManager::live();
    ASSERT_NE(first, nullptr);
    // Taken before the scene is loaded again: finding the same handle in slot 0 afterwards shows
    // that the loaded ad survived, not just the manager.
    engine::AdHandle pooled = first->interstitialAd(0);
    ASSERT_NE(pooled, engine::kNoAd);
    run.test.rt().engine().scenes->loadScene("Splash");
    run.runUntil(6);
    EXPECT_EQ(run.test.trace("scene").size(), 2u);
    EXPECT_EQ(AdsManager::live(), first);
    EXPECT_EQ(first->interstitialAd(0), pooled);
    // The second manager took its consent companion with it: the service started once.
    EXPECT_EQ(run.sdk("init").size(), 1u);
    // Four lines make one full consent run: the update, the form shown, its answer and the
    // permission to request ads. A second companion at work would have added its own.
    EXPECT_EQ(run.test.trace("consent").size(), 4u);
}

// An empty entry and a missing one differ: slot 1 has an empty string and gets the test unit,
// while slots 3 and 4 have no entry and stay unloaded. The run to 4 s is long enough to show that,
// as the last slot is due at about 2.783 s. An empty banner list stays empty.
TEST(AdsManagerLifecycle, EmptyIdentifiersGetTheFallbacksAndMissingPoolEntriesNeverLoad) {
    AdsRun run({Json{{"ShowTestAds", false},
                     {"admobBannerIds", Json::array()},
                     {"admobInterstitialIds", {kUnitA, "", kUnitB}},
                     {"appOpenAdID", ""}},
                true, 4096});
    run.start();
    run.runUntil(4);
    EXPECT_TRUE(run.ads().bannerIds().empty());
    EXPECT_EQ(run.ads().interstitialIds(),
              (std::vector<std::string>{kUnitA, ads_test::kInterstitialTest, kUnitB}));
    EXPECT_EQ(run.units("load", "interstitial"),
              (std::vector<std::string>{kUnitA, ads_test::kInterstitialTest, kUnitB}));
    // The fallback for an empty app-open identifier is not the unit that test mode uses; the next
    // test expects a different one.
    EXPECT_EQ(run.units("load", "app_open"),
              std::vector<std::string>{"ca-app-pub-3940256099942544/3419835294"});
}

TEST(AdsManagerLifecycle, TestModeUsesTheTestAppOpenUnit) {
    // kUnitA is configured only to show that test mode passes it over. The app-open ad is loaded
    // as soon as the service is up, so 1 s is enough.
    AdsRun run({Json{{"ShowTestAds", true}, {"appOpenAdID", kUnitA}}, true, 4096});
    run.start();
    run.runUntil(1);
    EXPECT_EQ(run.units("load", "app_open"),
              std::vector<std::string>{"ca-app-pub-3940256099942544/9257395921"});
}

TEST(AdsManagerLifecycle, TheServiceStartsOnceAndSchedulesTheFirstLoads) {
    AdsRun run;
    run.start();
    run.runUntil(8);
    EXPECT_EQ(run.consentSteps(),
              (std::vector<std::string>{"update:ok", "form:shown", "form:accept",
                                        "can_request_ads:true"}));
    ASSERT_EQ(run.sdk("init").size(), 1u);
    std::vector<double> pool = run.times("load", "interstitial");
    ASSERT_EQ(pool.size(), 5u);
    // Worked back from the trace: pool[0] at 0.783 s gives 0.283 s. Slot 0 then matches by
    // construction, and it is the app-open load, expected right at `started`, that confirms the
    // value. Slot 4 is due at 0.283 + 2.5 = 2.783 s.
    double started = pool[0] - 0.5;  // the completion of the start-up, a frame after init
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_NEAR(pool[slot], started + 0.5 * (slot + 1), 1e-6) << slot;
    }
    EXPECT_NEAR(run.times("load", "app_open").at(0), started, 1e-6);
    EXPECT_NEAR(run.times("load", "rewarded").at(0), started + 5, 1e-6);
    EXPECT_NEAR(run.times("load", "rewarded_interstitial").at(0), started + 6, 1e-6);
}

struct ConsentCase {
    const char* name;
    Json consent;
    const char* stored;  // consent.json before the start, or none
    std::vector<std::string> steps;
    bool starts;
    std::string error;  // part of the one error line, if any
};

class ConsentStep : public testing::TestWithParam<ConsentCase> {};

TEST_P(ConsentStep, OnlyAnAnswerStartsTheAdService) {
    const ConsentCase& c = GetParam();
    AdsRun run({Json{{"consent", c.consent}}, true, 4096});
    // The data directory comes with the run, so the file is written after construction, and before
    // start() so that the consent step finds it. The temporary stream closes at the end of its
    // statement, which puts the whole text on disk by then.
    if (c.stored != nullptr) {
        std::ofstream(run.test.dataDir() / "consent.json") << c.stored;
    }
    run.start();
    run.runUntil(2);
    EXPECT_EQ(run.consentSteps(), c.steps);
    EXPECT_EQ(run.sdk("init").size(), c.starts ? 1u : 0u);
    std::vector<std::string> errors = run.errors();
    if (c.error.empty()) {
        // front() is evaluated only when the expectation fails, that is, when there is an element
        // to print.
        EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
    }
}

// The update and form errors end the steps before can_request_ads, so the service stays off. A
// stored answer without a revision still counts, but one for revision 2 against a configured 3 is
// asked again. The UnreadableFile text lacks its closing brace: it counts as no answer, so the
// form is shown and the service starts, with one error that names consent.json.
INSTANTIATE_TEST_SUITE_P(
    Answers, ConsentStep,
    testing::Values(ConsentCase{"UpdateError",
                                {{"update_error", "offline"}},
                                nullptr,
                                {"update:error: offline"},
                                false,
                                "offline"},
                    ConsentCase{"FormError",
                                {{"form_error", "no form"}},
                                nullptr,
                                {"update:ok", "form:error: no form"},
                                false,
                                "no form"},
                    // A decline is an answer too: the network is asked for ads that use no
                    // personal data.
                    ConsentCase{"Decline",
                                {{"answer", "decline"}},
                                nullptr,
                                {"update:ok", "form:shown", "form:decline", "can_request_ads:true"},
                                true,
                                ""},
                    ConsentCase{"NotRequired",
                                {{"required", false}},
                                nullptr,
                                {"update:ok", "form:not_required", "can_request_ads:true"},
                                true,
                                ""},
                    // Files written before the form's revision was kept answer revision 1.
                    ConsentCase{"AcceptedBefore",
                                Json::object(),
                                R"({"answer": "accept"})",
                                {"update:ok", "form:not_required", "can_request_ads:true"},
                                true,
                                ""},
                    ConsentCase{"DeclinedBefore",
                                {{"answer", "accept"}},
                                R"({"answer": "decline"})",
                                {"update:ok", "form:not_required", "can_request_ads:true"},
                                true,
                                ""},
                    ConsentCase{"AnsweredAnOlderForm",
                                {{"revision", 3}},
                                R"({"answer": "decline", "revision": 2})",
                                {"update:ok", "form:shown", "form:accept", "can_request_ads:true"},
                                true,
                                ""},
                    ConsentCase{"UnreadableFile",
                                Json::object(),
                                R"({"answer": "yes")",
                                {"update:ok", "form:shown", "form:accept", "can_request_ads:true"},
                                true,
                                "consent.json#"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(ConsentStep, TheAnswerIsKeptWithTheFormsRevision) {
    AdsRun run({Json{{"consent", {{"answer", "decline"}, {"revision", 4}}}}, true, 4096});
    run.start();
    run.runUntil(1);
    std::ifstream stored(run.test.dataDir() / "consent.json");
    // Parsing a file that could not be opened would throw, so the test stops here first.
    ASSERT_TRUE(stored);
    // Compares whole objects: an extra key would fail the test, a different key order would not.
    EXPECT_EQ(Json::parse(stored), (Json{{"answer", "decline"}, {"revision", 4}}));
}

TEST(ConsentStep, WithoutAnAdsManagerConsentStartsNothing) {
    AdsRun run;
    run.start();
    // The manager goes before the consent step (0.25 s) finishes; UmpManager stays.
    run.test.rt().step();
    // The single frame above lets the scene's objects come up, so the manager can be found by
    // name, and it is still short of the 0.25 s.
    run.test.rt().find("AdsManager")->destroy();
    run.runUntil(2);
    EXPECT_EQ(AdsManager::live(), nullptr);
    // UmpManager goes through its steps to the end with no manager to start the service: the
    // permission is there, and the absence of a manager is not logged as an error.
    EXPECT_EQ(run.consentSteps().back(), "can_request_ads:true");
    EXPECT_TRUE(run.sdk("init").empty());
    EXPECT_TRUE(run.errors().empty());
}

// The offer of an app-open ad 0.15 s after the app returns from the background.
TEST(AppOpenOffer, ShownAfterAReturnHidingOnlyTheBannersMeantToBeShowing) {
    AdsRun run;
    run.start(
        "at 1 call AdsManager.showAdMobBannerTopLeft\n"
        "at 1 call AdsManager.showAdMobBannerTop\n"
        "at 2 call AdsManager.hideAdmobTopBanner\n"
        "at 4 background\n"
        "at 5 foreground\n");
    run.runUntil(12);
    auto shows = run.sdk("show", "app_open");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_NEAR(shows[0]["t"].get<double>(), 5.15, 1e-6);
    engine::AdHandle topLeft = run.ads().bannerView(BannerSlot::TopLeft);
    engine::AdHandle top = run.ads().bannerView(BannerSlot::Top);
    std::vector<std::pair<std::string, int>> around;
    // Only lines after 5 s count, which leaves out the calls at 1 and 2 s. The exact list of two
    // means that the top banner, hidden at 2 s, gets neither a hide for the ad nor a show after
    // it.
    for (const auto& line : run.test.trace("adsdk")) {
        if (line["t"] > 5 && line.value("format", "") == "banner") {
            around.emplace_back(line["op"], line["handle"]);
        }
    }
    EXPECT_EQ(around,
              (std::vector<std::pair<std::string, int>>{{"hide", topLeft}, {"show", topLeft}}));
    EXPECT_NE(top, topLeft);
    EXPECT_NEAR(run.sdk("closed", "app_open").at(0)["t"].get<double>(), 10.15, 1e-6);
    EXPECT_EQ(run.times("load", "app_open").size(), 2u) << "a new one after the close";
    EXPECT_TRUE(run.ads().bannerViewShowing(BannerSlot::TopLeft));
    EXPECT_FALSE(run.ads().bannerViewShowing(BannerSlot::Top));
}

struct OfferCase {
    const char* name;
    Json config;
    const char* script;
    // Expected times of the app-open shows, empty when the return must bring none.
    std::vector<double> shows;
    bool wentToBackground;
};

class AppOpenOfferCases : public testing::TestWithParam<OfferCase> {};

TEST_P(AppOpenOfferCases, OffersFollowTheFlags) {
    const OfferCase& c = GetParam();
    AdsRun run({c.config, true, 4096});
    run.start(c.script);
    run.runUntil(9);
    std::vector<double> shows = run.times("show", "app_open");
    // Ends the test on a different count, because the loop indexes both lists with the same i.
    ASSERT_EQ(shows.size(), c.shows.size());
    for (size_t i = 0; i < shows.size(); ++i) {
        EXPECT_NEAR(shows[i], c.shows[i], 1e-6);
    }
    // At 9 s an ad shown at 5.15 s is still up, as it closes at 10.15 s, so the flag is read
    // before any close could clear it.
    EXPECT_EQ(run.ads().wentToBackgroundFlag(), c.wentToBackground);
}

// A second return restarts the 0.15 s delay and adds no offer of its own: 5.1 + 0.15 = 5.25 s,
// once. In the last case the ad from 5.15 s is still up at 6.5 s, so that return brings no second
// show. With the offer switched off, the return still leaves the background flag set.
INSTANTIATE_TEST_SUITE_P(
    Returns, AppOpenOfferCases,
    testing::Values(OfferCase{"TwoReturnsWithinTheDelay",
                              Json::object(),
                              "at 4 background\nat 5 foreground\nat 5.1 foreground\n",
                              {5.25},
                              true},
                    OfferCase{"SwitchedOff",
                              {{"showAppOpenAd", false}},
                              "at 4 background\nat 5 foreground\n",
                              {},
                              true},
                    OfferCase{
                        "WhileAnAppOpenAdShows",
                        Json::object(),
                        "at 4 background\nat 5 foreground\nat 6 background\nat 6.5 foreground\n",
                        {5.15},
                        true}),
    [](const auto& param) { return std::string(param.param.name); });
