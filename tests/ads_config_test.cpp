// The ads configuration: the shipped file, refusals at start-up naming the place, and the adsim
// command that changes the simulators while running.

#include <gtest/gtest.h>

#include <fstream>

#include "ads_fixture.hpp"

using ads_test::AdsRun;
using ads_test::Json;

namespace {

testing_support::CommandResult runGame(const std::string& args) {
    auto data = testing_support::freshDirectory("ads-config");
    auto result = testing_support::runCommand(std::string(WILDCARGO_BINARY) + " --headless " +
                                              args + " --data-dir " + data.string() + " 2>&1");
    std::filesystem::remove_all(data);
    return result;
}

std::string writeFile(const std::string& name, const std::string& text) {
    auto path = testing_support::scratchFile(name);
    std::ofstream(path) << text;
    return path.string();
}

}  // namespace

TEST(AdsConfig, TheShippedFileIsTestModeWithEveryAdFillingUnderTheFrequencyCap) {
    sdk::AdConfig config =
        sdk::loadAdConfig(std::filesystem::path(WILDCARGO_SOURCE_DIR) / "content/config/ads.json");
    EXPECT_TRUE(config.manager.ShowTestAds);
    EXPECT_TRUE(config.manager.StopShowingAdsOnLowEndDevices);
    for (const auto& [format, chance] : config.simulator.fill) {
        EXPECT_EQ(chance, 1.0) << format;
    }
    EXPECT_TRUE(config.consent.accept);
    EXPECT_EQ(config.simulator.frequencyCap, 90);
}

struct RefusalCase {
    const char* name;
    std::string config;  // empty: a file that does not exist
    std::string script;
    int status;
    std::string message;
};

class AdsConfigRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(AdsConfigRefusal, TheRunStopsBeforeItStartsNamingTheProblem) {
    const RefusalCase& c = GetParam();
    std::string config =
        c.config.empty() ? "/nonexistent/ads.json" : writeFile("ads.json", c.config);
    std::string args = "--until 1 --ads-config " + config;
    if (!c.script.empty()) {
        args += " --script " + writeFile("run.txt", c.script);
    }
    auto result = runGame(args);
    EXPECT_EQ(result.status, c.status) << result.out;
    EXPECT_NE(result.out.find(c.message), std::string::npos) << result.out;
}

INSTANTIATE_TEST_SUITE_P(
    Files, AdsConfigRefusal,
    testing::Values(RefusalCase{"Missing", "", "", 2, "/nonexistent/ads.json: does not exist"},
                    RefusalCase{"NotJson", "{", "", 3, "ads.json#: expected a JSON document"},
                    RefusalCase{
                        "TooDeep",
                        R"({"comment": )" + std::string(300, '[') + std::string(300, ']') + "}", "",
                        3, "expected a JSON document (expected at most 256"},
                    RefusalCase{"WrongKind", R"({"simulator": {"latency": "slow"}})", "", 3,
                                "ads.json#/simulator/latency: expected seconds from 0 to 3600"},
                    RefusalCase{"UnknownKey", R"({"ShowTestAd": true})", "", 3,
                                "ads.json#/ShowTestAd: expected one of the known keys"},
                    RefusalCase{"BadAnswer", R"({"consent": {"answer": "maybe"}})", "", 3,
                                "#/consent/answer: expected \"accept\" or \"decline\""},
                    RefusalCase{"BadRevision", R"({"consent": {"revision": 0}})", "", 3,
                                "#/consent/revision: expected a whole number from 1"},
                    RefusalCase{"BadAdsimKey", "{}", "at 1 adsim simulator.fil.banner 0\n", 2,
                                "run.txt:1: adsim: unknown key 'simulator.fil.banner'"},
                    RefusalCase{"BadAdsimValue", "{}", "at 1 adsim simulator.fill.banner 2\n", 2,
                                "expected a chance from 0 to 1, got '2'"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(AdsConfig, AdsimChangesTheNetworkAndTheConsentWhileRunning) {
    const std::string unit = "ca-app-pub-1111111111111111/1";
    AdsRun run({Json{{"ShowTestAds", false}, {"admobInterstitialIds", {unit, unit}}}, true, 4096});
    run.start(
        "at 0.1 adsim simulator.fill.interstitial 0\n"
        "at 0.1 adsim simulator.latency 0.25\n"
        "at 5 adsim simulator.fill.interstitial 1\n"
        "at 5 call AdsManager.showAdmobInterstitial\n");
    run.runUntil(7);
    auto failed = run.sdk("load_failed", "interstitial");
    ASSERT_EQ(failed.size(), 2u);
    double loadedAt = failed[0]["t"];
    EXPECT_NEAR(loadedAt - run.times("load", "interstitial")[0], 0.25, 1e-6);
    EXPECT_EQ(run.sdk("loaded", "interstitial").size(), 2u) << "the request after fill 1";
}

TEST(AdsConfig, ABadAdsimKeyWhileRunningIsAnErrorLineNamingIt) {
    AdsRun run;
    runtime::ScriptCommand command;
    command.kind = runtime::ScriptCommand::Kind::AdSim;
    command.line = 3;
    command.target = "consent.anwser";
    command.text = "decline";
    run.start();
    run.test.rt().runCommandNow(command);
    ASSERT_EQ(run.errors().size(), 1u);
    EXPECT_NE(run.errors()[0].find("'consent.anwser'"), std::string::npos) << run.errors()[0];
}
