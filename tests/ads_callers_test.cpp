// Every screen's ads call, played through the whole campaign from the splash with the simulated
// network: each banner show reaches a banner at its slot's position, each hide hides only its
// position's banners, interstitials are shown from the pool, and the campaign still completes
// although every full-screen ad sends the app to the background while it is up.

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "ads_fixture.hpp"
#include "app/campaign_autoplay.hpp"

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

    const auto shows = showPositions();
    const auto hides = hidePositions();
    std::vector<nlohmann::json> lines = run.test.trace();
    int interstitialCalls = 0;
    int interstitialsShown = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i]["ev"] != "ads") {
            continue;
        }
        std::string op = lines[i]["op"];
        // The SDK calls an operation makes follow it in the trace, up to the next public call.
        std::vector<nlohmann::json> effects;
        for (size_t j = i + 1;
             j < lines.size() && lines[j]["ev"] != "ads" && lines[j]["f"] == lines[i]["f"]; ++j) {
            if (lines[j]["ev"] == "adsdk") {
                effects.push_back(lines[j]);
            }
        }
        if (auto show = shows.find(op); show != shows.end()) {
            ASSERT_FALSE(effects.empty()) << op << " at " << lines[i]["t"];
            EXPECT_TRUE(effects[0]["op"] == "create_banner" || effects[0]["op"] == "show") << op;
            EXPECT_EQ(effects[0]["pos"], show->second) << op << " at " << lines[i]["t"];
        } else if (auto hide = hides.find(op); hide != hides.end()) {
            for (const auto& effect : effects) {
                EXPECT_EQ(effect["op"], "hide") << op;
                EXPECT_EQ(effect["pos"], hide->second) << op;
            }
        } else if (op == "showAdmobInterstitial") {
            ++interstitialCalls;
            interstitialsShown += !effects.empty() && effects[0]["op"] == "show";
        }
    }
    EXPECT_GE(interstitialCalls, 10);
    EXPECT_GE(interstitialsShown, interstitialCalls / 2) << interstitialsShown;
    EXPECT_TRUE(run.errors().empty()) << run.errors().front();
}
