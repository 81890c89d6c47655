// Every screen's ads call, played through the whole campaign from the splash with the simulated
// network: each banner show reaches a banner at its slot's position, each hide hides only its
// position's banners, interstitials are shown from the pool, and the campaign still completes
// although every full-screen ad sends the app to the background while it is up.

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "ads_fixture.hpp"
#include "app/campaign_autoplay.hpp"
#include "frontend/level_selection.hpp"

namespace {

std::map<std::string, std::string> showPositions() {
    std::map<std::string, std::string> out;
    for (const BannerSlotInfo& slot : bannerSlots()) {
        if (slot.showOp != nullptr) {
            out[slot.showOp] = engine::adPositionName(slot.position);
        }
    }
    return out;
}

std::map<std::string, std::string> hidePositions() {
    std::map<std::string, std::string> out;
    for (const BannerHideInfo& hide : bannerHides()) {
        out[hide.hideOp] = engine::adPositionName(hide.position);
    }
    return out;
}

struct CallTally {
    int interstitialCalls = 0;
    int interstitialsShown = 0;
};

// Every public call's SDK calls (not the network's events, which the frame delivers later)
// follow it in the trace, in its frame, up to the next call.
CallTally checkEffects(const std::vector<nlohmann::json>& lines) {
    const auto shows = showPositions();
    const auto hides = hidePositions();
    CallTally tally;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i]["ev"] != "ads") {
            continue;
        }
        std::string op = lines[i]["op"];
        std::vector<nlohmann::json> effects;
        for (size_t j = i + 1;
             j < lines.size() && lines[j]["ev"] != "ads" && lines[j]["f"] == lines[i]["f"]; ++j) {
            if (lines[j]["ev"] != "adsdk") {
                continue;
            }
            std::string sdkOp = lines[j].value("op", "");
            bool event = sdkOp == "loaded" || sdkOp == "load_failed" || sdkOp == "impression" ||
                         sdkOp == "closed" || sdkOp == "show_failed";
            if (!event) {
                effects.push_back(lines[j]);
            }
        }
        if (auto show = shows.find(op); show != shows.end()) {
            EXPECT_FALSE(effects.empty()) << op << " at " << lines[i]["t"];
            if (!effects.empty()) {
                std::string first = effects[0].value("op", "");
                EXPECT_TRUE(first == "create_banner" || first == "show") << op;
                EXPECT_EQ(effects[0].value("pos", ""), show->second)
                    << op << " at " << lines[i]["t"];
            }
        } else if (auto hide = hides.find(op); hide != hides.end()) {
            for (const auto& effect : effects) {
                EXPECT_EQ(effect.value("op", ""), "hide") << op;
                EXPECT_EQ(effect.value("pos", ""), hide->second) << op;
            }
        } else if (op == "showAdmobInterstitial") {
            ++tally.interstitialCalls;
            tally.interstitialsShown += !effects.empty() && effects[0].value("op", "") == "show";
        }
    }
    return tally;
}

}  // namespace

TEST(AdsCallers, TheCampaignsAdsCallsAllHaveTheirEffectsAndTheCampaignCompletes) {
    ads_test::AdsRunOptions options;
    options.gameContent = true;
    ads_test::AdsRun run(options);
    std::ostringstream out;
    auto system = std::make_unique<app::CampaignAutoplay>(run.test.rt(), out);
    app::CampaignAutoplay& autoplay = *system;
    run.test.rt().addSystem(std::move(system));
    run.start("", "Splash");
    run.runUntil(2000);
    ASSERT_EQ(autoplay.result(), 0) << out.str();
    CallTally tally = checkEffects(run.test.trace());
    EXPECT_GE(tally.interstitialCalls, 10);
    EXPECT_GE(tally.interstitialsShown, tally.interstitialCalls / 2) << tally.interstitialsShown;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
}

// The calls the campaign does not make: pause and resume, an intro skip, the fail zone.
TEST(AdsCallers, PauseSkipAndFailCallsHaveTheirEffects) {
    ads_test::AdsRunOptions options;
    options.gameContent = true;
    ads_test::AdsRun run(options);
    run.test.rt().addSurvivor("prefabs/ads_manager.json");
    LevelSelection::Level_No = 0;
    run.start(
        "at 5 call GamePlayVorn.Pause_Button\n"
        "at 12 call GamePlayVorn.Resume_Button\n"
        "at 13 call GamePlayVorn.Skip_Button\n"
        "at 25 contact Fail\n",
        "GamePlayed");
    run.runUntil(32);
    CallTally tally = checkEffects(run.test.trace());
    EXPECT_GE(tally.interstitialCalls, 3);
    EXPECT_GE(tally.interstitialsShown, 2);
    EXPECT_FALSE(run.sdk("hide", "banner").empty());
}

// The shipped frequency cap over the whole campaign from the splash: no two full-screen ads go
// on screen within 90 s of each other, the shows it refuses fail as "frequency capped", and the
// manager's own calls are the same, at the same times, as with no cap at all.
namespace {

struct CampaignAds {
    std::vector<std::pair<std::string, double>> calls;  // the manager's, with their times
    std::vector<double> impressions;
    std::vector<std::string> showFailures;  // their errors
    std::vector<std::string> errors;
};

CampaignAds playCampaign(bool shippedCap) {
    ads_test::AdsRunOptions options;
    options.gameContent = true;
    options.shippedFrequencyCap = shippedCap;
    ads_test::AdsRun run(options);
    std::ostringstream out;
    auto system = std::make_unique<app::CampaignAutoplay>(run.test.rt(), out);
    app::CampaignAutoplay& autoplay = *system;
    run.test.rt().addSystem(std::move(system));
    run.start("", "Splash");
    run.runUntil(2000);
    EXPECT_EQ(autoplay.result(), 0) << out.str();
    CampaignAds ads;
    for (const auto& line : run.test.trace("ads")) {
        ads.calls.emplace_back(line["op"], line["t"]);
    }
    for (const auto& line : run.sdk("impression")) {
        ads.impressions.push_back(line["t"]);
    }
    for (const auto& line : run.sdk("show_failed")) {
        ads.showFailures.push_back(line.value("error", ""));
    }
    ads.errors = run.errors();
    return ads;
}

}  // namespace

TEST(AdsCallers, TheShippedCapKeepsFullScreenAdsNinetySecondsApartWithTheSameCalls) {
    const CampaignAds capped = playCampaign(true);
    ASSERT_GE(capped.impressions.size(), 2u);
    for (size_t i = 1; i < capped.impressions.size(); ++i) {
        EXPECT_GE(capped.impressions[i] - capped.impressions[i - 1], 90 - 1e-6)
            << "at " << capped.impressions[i];
    }
    ASSERT_FALSE(capped.showFailures.empty());
    for (const std::string& error : capped.showFailures) {
        EXPECT_EQ(error, "frequency capped");
    }
    EXPECT_TRUE(capped.errors.empty()) << capped.errors.front();
    EXPECT_EQ(capped.calls, playCampaign(false).calls);
}
