// The splash scene's script and its loading label, read back from the trace.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "engine/parts/image.hpp"
#include "frontend/countingprogress.hpp"
#include "frontend_fixture.hpp"

using frontend_test::FrontendRun;
using frontend_test::kFrame;

namespace {

// The splash with or without the ads manager its scene brings.
void runSplash(FrontendRun& run, bool ads) {
    run.start("Splash");
    run.test.rt().step();
    if (!ads) {
        run.object("AdsManager").destroy();
    }
    run.runUntil(10.5);
}

}  // namespace

class SplashTimings : public testing::TestWithParam<bool> {};

TEST_P(SplashTimings, LogoGivesWayAtThreeAndAHalfSecondsAndTheMenuLoadsAtTen) {
    bool ads = GetParam();
    FrontendRun run;
    runSplash(run, ads);
    EXPECT_EQ(run.activeTimes("Canvas/logo", false), std::vector<double>{3.5});
    EXPECT_EQ(run.activeTimes("Canvas/loading", true), std::vector<double>{3.5});
    EXPECT_EQ(run.loadTimes("MainMenued"), std::vector<double>{10.0});
    EXPECT_EQ(run.test.rt().activeSceneName(), "MainMenued");
    std::vector<std::string> expected;
    if (ads) {
        expected = {"showAdMobBannerTopLeft", "showAdMobRectangleBannerBottomLeft"};
    }
    EXPECT_EQ(run.adsOps(3.5, 3.5), expected);
    expected.clear();
    if (ads) {
        expected = {"showAdmobInterstitial"};
    }
    EXPECT_EQ(run.adsOps(6.0, 6.0), expected);
    EXPECT_EQ(run.adsOps(0, 9.99).size(), ads ? 3u : 0u);
}

INSTANTIATE_TEST_SUITE_P(AdsManager, SplashTimings, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                             return param.param ? "WithAds" : "WithoutAds";
                         });

TEST(SplashTimings, AdsManagerSurvivesIntoTheMenu) {
    FrontendRun run;
    runSplash(run, true);
    run.runUntil(10.5);
    EXPECT_NE(run.test.rt().find("AdsManager"), nullptr);
    EXPECT_EQ(run.adsOps(10.0, 10.5).front(), "hideAdmobTopBanner");
}

// A label counting on its own, at a frame rate and speed chosen per case.
struct CountCase {
    int fps;
    float speed;
    double until;
};

class CountingLabel : public testing::Test {
  protected:
    std::vector<std::string> count(const CountCase& c, std::vector<double>* times = nullptr) {
        auto dir = testing_support::freshDirectory("counting");
        std::ofstream(dir / "Counter.json")
            << R"({"objects": [{"name": "Label", "parts": [{"kind": "TextLabel", "text": ""},)"
            << R"({"kind": "countingprogress", "ProgressIndicator": "Label", "speed": )" << c.speed
            << "}]}]}";
        testing_support::TestRuntime test({}, nullptr, c.fps);
        test.rt().start(test.rt().loader().loadFile(dir / "Counter.json", "Counter", -1, {}));
        test.runUntil(c.until);
        std::filesystem::remove_all(dir);
        std::vector<std::string> texts;
        for (const auto& line : test.trace("label")) {
            texts.push_back(line["text"]);
            if (times != nullptr) {
                times->push_back(line["t"]);
            }
        }
        return texts;
    }
};

TEST_F(CountingLabel, AtSpeedZeroItReadsZeroPercentForEver) {
    EXPECT_EQ(count({60, 0, 60}), std::vector<std::string>{"0%"});
}

TEST_F(CountingLabel, AtSpeedFortyItReadsDoneALittleAfterTwoAndAHalfSeconds) {
    std::vector<double> times;
    auto texts = count({60, 40, 5}, &times);
    ASSERT_EQ(texts.back(), "Done");
    EXPECT_GT(times.back(), 2.5);
    EXPECT_LE(times.back(), 2.5 + 3 * kFrame);
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Done"), 1);
}

// At 50 frames a second and 50 % a second each frame adds exactly 1: the count lands on 100,
// which is still counted once more before "Done".
TEST_F(CountingLabel, ACountLandingExactlyOnAHundredCountsOneMoreFrame) {
    auto texts = count({50, 50, 5});
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[texts.size() - 3], "100%");
    EXPECT_EQ(texts[texts.size() - 2], "101%");
    EXPECT_EQ(texts.back(), "Done");
}

TEST(SplashLoading, SplashLabelReadsDoneJustBeforeTheMenuLoads) {
    FrontendRun run;
    runSplash(run, false);
    auto texts = run.labels("Canvas/loading/Percent");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "Done");
    std::vector<double> doneAt;
    for (const auto& line : run.lines("label")) {
        if (line["text"] == "Done") {
            doneAt.push_back(line["t"]);
        }
    }
    ASSERT_EQ(doneAt.size(), 1u);
    EXPECT_GT(doneAt[0], 9.0);
    EXPECT_LT(doneAt[0], 10.0);
}

// The bar under the percentage fills as the label counts: empty while the logo shows, the
// label's share at any time after, and full (never more) once the count passes 100.
TEST(SplashLoading, TheBarFillsAsTheLabelCounts) {
    FrontendRun run;
    run.start("Splash");
    auto& fill = *run.object("Canvas/loading/Bar/Fill").get<engine::Image>();
    auto& counter = *run.object("Canvas/loading").get<countingprogress>();
    run.runUntil(3.0);
    EXPECT_EQ(fill.fillAmount, 0);
    run.runUntil(6.0);
    EXPECT_GT(fill.fillAmount, 0.2f);
    EXPECT_NEAR(fill.fillAmount, counter.progress() / 100, 0.01);
    counter.speed = 1000;
    run.runUntil(7.0);
    EXPECT_EQ(fill.fillAmount, 1);
}

// Watched frame by frame, the splash's bar and the gameplay scene's (after Home) only ever
// grow, and each is full before its scene goes.
TEST(LoadingBars, NeverGoBack) {
    struct Case {
        const char* scene;
        const char* script;
        const char* fill;
        double until;
    };
    const Case cases[] = {
        {"Splash", "", "Canvas/loading/Bar/Fill", 9.99},
        {"GamePlayed", "at 1 call GamePlayVorn.Home_Button\n", "Canvas/loadingpnl/Bar/Fill", 7.49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        FrontendRun run;
        run.start(c.scene, c.script);
        auto& fill = *run.object(c.fill).get<engine::Image>();
        float last = 0;
        for (double t = kFrame; t < c.until; t += kFrame) {
            run.runUntil(t);
            ASSERT_GE(fill.fillAmount, last) << "at " << t << " s";
            last = fill.fillAmount;
        }
        EXPECT_EQ(last, 1) << "full before the next scene";
    }
}
