#pragma once
// A run with the simulated ad network and consent service on a one-object host scene: the ads
// manager, with or without its consent companion, configured like content/config/ads.json (its
// frequency cap only when asked for) plus the case's changes; queries over the `ads`, `adsdk`
// and `consent` lines of the trace.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/ads_manager.hpp"
#include "app/ad_services.hpp"
#include "engine/engine.hpp"
#include "support/test_runtime.hpp"

namespace ads_test {

using Json = nlohmann::json;

inline constexpr const char* kBannerTest = "ca-app-pub-3940256099942544/6300978111";
inline constexpr const char* kInterstitialTest = "ca-app-pub-3940256099942544/1033173712";

// Content with one scene, "AdsHost": the ads manager, and UmpManager on an object of its own
// when asked for.
inline std::filesystem::path hostContent(bool withConsent) {
    auto dir = testing_support::freshDirectory(withConsent ? "ads-host-ump" : "ads-host");
    std::filesystem::create_directories(dir / "scenes");
    std::filesystem::copy_file(testing_support::fixtureContent() / "materials.json",
                               dir / "materials.json");
    Json objects = Json::array({{{"name", "AdsManager"}, {"parts", {{{"kind", "AdsManager"}}}}}});
    if (withConsent) {
        objects.push_back({{"name", "Consent"}, {"parts", {{{"kind", "UmpManager"}}}}});
    }
    std::ofstream(dir / "scenes" / "index.json") << R"({"scenes": ["AdsHost"]})";
    std::ofstream(dir / "scenes" / "AdsHost.json") << Json{{"objects", objects}}.dump();
    return dir;
}

struct AdsRunOptions {
    Json config = Json::object();  // merged over the shipped configuration
    bool consent = true;           // UmpManager starts the ad service
    int memoryMB = 4096;
    bool gameContent = false;  // the game's own scenes instead of the host
    // The shipped frequency cap; without it every show the manager asks for goes on screen.
    bool shippedFrequencyCap = false;
};

struct AdsRun {
    std::filesystem::path content;
    testing_support::TestRuntime test;

    explicit AdsRun(const AdsRunOptions& options = {})
        : content(options.gameContent ? std::filesystem::path() : hostContent(options.consent)),
          test(content) {
        Json config = Json::parse(
            std::ifstream(std::filesystem::path(WILDCARGO_SOURCE_DIR) / "content/config/ads.json"));
        if (!options.shippedFrequencyCap) {
            config["simulator"].erase("frequency_cap_seconds");
        }
        config.merge_patch(options.config);
        app::installAdServices(test.rt(), sdk::parseAdConfig(config, "test config"));
        test.rt().engine().device.setMemoryMB(options.memoryMB);
    }
    ~AdsRun() {
        if (!content.empty()) {
            std::filesystem::remove_all(content);
        }
    }

    void start(const std::string& script = "", const std::string& scene = "AdsHost") {
        if (!script.empty()) {
            test.runScript(script);
        }
        test.start(scene);
    }
    void runUntil(double seconds) { test.runUntil(seconds); }
    AdsManager& ads() {
        EXPECT_NE(AdsManager::live(), nullptr);
        return *AdsManager::live();
    }
    engine::AdDisplay& display() { return test.rt().engine().adDisplay; }

    // `adsdk` lines with this op (and format, when given), in order.
    std::vector<Json> sdk(const std::string& op, const std::string& format = "") const {
        std::vector<Json> out;
        for (const auto& line : test.trace("adsdk")) {
            if (line["op"] == op && (format.empty() || line.value("format", "") == format)) {
                out.push_back(line);
            }
        }
        return out;
    }
    std::vector<std::string> units(const std::string& op, const std::string& format) const {
        std::vector<std::string> out;
        for (const auto& line : sdk(op, format)) {
            out.push_back(line["unit"]);
        }
        return out;
    }
    std::vector<double> times(const std::string& op, const std::string& format) const {
        std::vector<double> out;
        for (const auto& line : sdk(op, format)) {
            out.push_back(line["t"]);
        }
        return out;
    }
    std::vector<std::string> consentSteps() const {
        std::vector<std::string> out;
        for (const auto& line : test.trace("consent")) {
            out.push_back(line["op"].get<std::string>() + ":" + line["result"].get<std::string>());
        }
        return out;
    }
    std::vector<std::string> errors() const { return test.errors(); }
};

}  // namespace ads_test
