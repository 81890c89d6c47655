// `--no-ads` from the splash, which includes the ads manager's prefab itself: no ads manager,
// no consent, no ad SDK call, and the campaign still plays through.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/test_runtime.hpp"

TEST(NoAdsFlag, FromTheSplashNoAdsManagerIsCreatedAndTheCampaignCompletes) {
    auto data = testing_support::freshDirectory("no-ads-splash");
    auto trace = data / "trace.jsonl";
    auto run = testing_support::runCommand(
        std::string(WILDCARGO_BINARY) + " --headless --autoplay --no-ads --trace " +
        trace.string() + " --data-dir " + (data / "save").string() + " 2>&1");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("10000 coins"), std::string::npos) << run.out;
    std::ifstream lines(trace);
    std::string line;
    int splashLoads = 0;
    int adLines = 0;
    while (std::getline(lines, line)) {
        auto entry = nlohmann::json::parse(line);
        std::string ev = entry.value("ev", "");
        if (ev == "ads" || ev == "adsdk" || ev == "consent") {
            ++adLines;
        }
        if (ev == "scene" && entry.value("name", "") == "Splash") {
            ++splashLoads;
        }
    }
    EXPECT_EQ(splashLoads, 1) << "the run starts from the splash";
    EXPECT_EQ(adLines, 0);
    std::filesystem::remove_all(data);
}
