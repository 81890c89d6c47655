// The ads manager's banner slots on the simulated network: the shared identifier rotation, one
// view per slot until it fails, late events of replaced views, and hides by screen position.

#include <gtest/gtest.h>

#include "ads_fixture.hpp"

using ads_test::AdsRun;
using ads_test::AdsRunOptions;
using ads_test::Json;
using ads_test::kBannerTest;

namespace {

const std::string kA = "ca-app-pub-1111111111111111/1";
const std::string kB = "ca-app-pub-1111111111111111/2";

// Consent starts the ad service at 0.28 s, before the cases' first banner at 1 s: the network
// takes no request before that.
AdsRunOptions banners(Json config) {
    return {std::move(config), /*consent=*/true, 4096};
}

}  // namespace

struct RotationCase {
    const char* name;
    Json ids;
    bool testMode;
    std::vector<std::string> units;
    int bannerInc;
};

class BannerRotation : public testing::TestWithParam<RotationCase> {};

// Five creations in one frame: each replaces the last before it loads, so each takes a unit.
TEST_P(BannerRotation, FiveCreationsTakeTheIdentifiersInTurn) {
    const RotationCase& c = GetParam();
    AdsRun run(banners({{"admobBannerIds", c.ids}, {"ShowTestAds", c.testMode}}));
    std::string script;
    for (int i = 0; i < 5; ++i) {
        script += "at 1 call AdsManager.showAdMobBannerTopLeft\n";
    }
    run.start(script);
    run.runUntil(2);
    EXPECT_EQ(run.units("create_banner", "banner"), c.units);
    EXPECT_EQ(run.ads().bannerIndex(), c.bannerInc);
    EXPECT_EQ(run.sdk("destroy", "banner").size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, BannerRotation,
    testing::Values(
        RotationCase{
            "WithAnEmptyEntry", {kA, "", kB}, false, {kA, kBannerTest, kB, kA, kBannerTest}, 2},
        RotationCase{"EmptyList", Json::array(), false, std::vector<std::string>(5, kBannerTest),
                     0},
        RotationCase{"TestMode", {kA, "", kB}, true, std::vector<std::string>(5, kBannerTest), 0}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(BannerSlots, ShowHideShowKeepsOneViewAndOneLoad) {
    AdsRun run(banners(Json::object()));
    run.start(
        "at 1 call AdsManager.showAdMobBannerTopLeft\n"
        "at 2 call AdsManager.hideAdmobTopLeftBanner\n"
        "at 3 call AdsManager.showAdMobBannerTopLeft\n");
    run.runUntil(4);
    ASSERT_EQ(run.sdk("create_banner").size(), 1u);
    EXPECT_EQ(run.sdk("load", "banner").size(), 1u);
    int view = run.sdk("create_banner")[0]["handle"];
    ASSERT_EQ(run.sdk("show", "banner").size(), 1u);
    EXPECT_EQ(run.sdk("show", "banner")[0]["handle"], view);
    EXPECT_DOUBLE_EQ(run.sdk("show", "banner")[0]["t"].get<double>(), 3.0);
    EXPECT_TRUE(run.ads().bannerViewShowing(BannerSlot::TopLeft));
    ASSERT_EQ(run.display().banners.size(), 1u);
    EXPECT_EQ(run.display().banners[0].position, engine::AdScreenPosition::TopLeft);
}

// The first view's load reports after the second view has failed: it changes nothing.
TEST(BannerSlots, ALateEventOfAReplacedViewChangesNothing) {
    AdsRun run(banners({{"admobBannerIds", {kA, "not-a-unit"}}, {"ShowTestAds", false}}));
    run.start(
        "at 1 call AdsManager.showAdMobBannerTopLeft\n"
        "at 1 adsim simulator.latency 0.1\n"
        "at 1 call AdsManager.showAdMobBannerTopLeft\n");
    run.runUntil(2);
    auto created = run.sdk("create_banner");
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(run.sdk("destroy", "banner").at(0)["handle"], created[0]["handle"]);
    EXPECT_EQ(run.sdk("load_failed", "banner").at(0)["handle"], created[1]["handle"]);
    EXPECT_EQ(run.sdk("loaded", "banner").at(0)["handle"], created[0]["handle"]);
    EXPECT_EQ(run.ads().bannerView(BannerSlot::TopLeft), created[1]["handle"].get<int>());
    EXPECT_FALSE(run.ads().bannerViewLoaded(BannerSlot::TopLeft));
    EXPECT_FALSE(run.ads().bannerViewShowing(BannerSlot::TopLeft));
    EXPECT_TRUE(run.display().banners.empty());
}

TEST(BannerSlots, AHideWhileLoadingIsUndoneByTheLoad) {
    AdsRun run(banners(Json::object()));
    run.start(
        "at 1 call AdsManager.showAdMobBannerTopLeft\n"
        "at 1.2 call AdsManager.hideAdmobTopLeftBanner\n");
    run.runUntil(1.3);
    EXPECT_FALSE(run.ads().bannerViewShowing(BannerSlot::TopLeft));
    run.runUntil(2);
    EXPECT_TRUE(run.ads().bannerViewLoaded(BannerSlot::TopLeft));
    EXPECT_TRUE(run.ads().bannerViewShowing(BannerSlot::TopLeft));
}

TEST(BannerSlots, OneHideHidesEveryBannerAtItsPosition) {
    AdsRun run(banners(Json::object()));
    run.start(
        "at 1 call AdsManager.showAdMobBannerTopLeft\n"
        "at 1 call AdsManager.showAdMobRectangleBannerTopLeft\n"
        "at 1 call AdsManager.showAdMobBannerTop\n"
        "at 2 call AdsManager.hideAdmobTopLeftBanner\n");
    run.runUntil(1.9);
    EXPECT_EQ(run.display().banners.size(), 3u);
    run.runUntil(3);
    std::vector<int> hidden;
    for (const auto& line : run.sdk("hide", "banner")) {
        hidden.push_back(line["handle"]);
        EXPECT_EQ(line["pos"], "top_left");
    }
    EXPECT_EQ(hidden, (std::vector<int>{run.ads().bannerView(BannerSlot::TopLeft),
                                        run.ads().bannerView(BannerSlot::RectangleTopLeft)}));
    ASSERT_EQ(run.display().banners.size(), 1u);
    EXPECT_EQ(run.display().banners[0].position, engine::AdScreenPosition::Top);
    EXPECT_TRUE(run.ads().bannerViewLoaded(BannerSlot::RectangleTopLeft));
}

// Each slot asks for its own size and position; the table of slots is the manager's.
TEST(BannerSlots, EverySlotWithAShowOperationCreatesItsOwnSizeAtItsPosition) {
    AdsRun run(banners(Json::object()));
    std::string script;
    for (const BannerSlotInfo& slot : bannerSlots()) {
        if (slot.showOp != nullptr) {
            script += std::string("at 1 call AdsManager.") + slot.showOp + "\n";
        }
    }
    run.start(script);
    run.runUntil(2);
    auto created = run.sdk("create_banner");
    ASSERT_EQ(created.size(), 25u);
    size_t i = 0;
    for (const BannerSlotInfo& slot : bannerSlots()) {
        if (slot.showOp == nullptr) {
            continue;
        }
        EXPECT_EQ(created[i]["size"], engine::adBannerSizeName(slot.size)) << slot.name;
        EXPECT_EQ(created[i]["pos"], engine::adPositionName(slot.position)) << slot.name;
        EXPECT_TRUE(run.ads().bannerViewShowing(slot.slot)) << slot.name;
        ++i;
    }
    run.ads().hideAllAdmobBanners();
    EXPECT_EQ(run.sdk("hide", "banner").size(), 25u);
    EXPECT_TRUE(run.display().banners.empty());
}
