// Callbacks of the simulated services come from worker threads and must reach the game only on
// the main thread, in order for each ad, none lost, whatever the threads do.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <thread>
#include <vector>

#include "ads_fixture.hpp"
#include "engine/services/main_thread_queue.hpp"
#include "sdk/ad_callback_worker.hpp"

TEST(AdCallbackStress, TenThousandCallbacksFromFourWorkersArriveOnTheMainThreadInOrder) {
    constexpr int kAds = 100;
    constexpr int kEventsPerAd = 100;
    engine::MainThreadQueue queue;
    std::vector<std::unique_ptr<sdk::AdCallbackWorker>> workers;
    for (int i = 0; i < 4; ++i) {
        workers.push_back(std::make_unique<sdk::AdCallbackWorker>(queue));
    }
    const std::thread::id mainThread = std::this_thread::get_id();
    std::array<int, kAds> seen{};
    int offThread = 0;
    int outOfOrder = 0;
    // Each ad's events are promised in order, spread over all workers and over frames.
    for (int event = 0; event < kEventsPerAd; ++event) {
        for (int ad = 0; ad < kAds; ++ad) {
            engine::Micros due = (event / 10) * 1000 + (ad % 7) * 100;
            workers[(ad + event) % workers.size()]->deliverAt(due, [&, ad, event] {
                offThread += std::this_thread::get_id() != mainThread;
                outOfOrder += seen[ad] != event;
                seen[ad] = event + 1;
            });
        }
    }
    for (engine::Micros now = 0; now <= 10'000; now += 500) {
        queue.runDue(now);
    }
    EXPECT_EQ(offThread, 0);
    EXPECT_EQ(outOfOrder, 0);
    for (int ad = 0; ad < kAds; ++ad) {
        EXPECT_EQ(seen[ad], kEventsPerAd) << ad;
    }
    EXPECT_EQ(queue.pending(), 0u);
}

// The same through the manager: a thousand banner replacements, every load reported, and the
// slot ends on its last view.
TEST(AdCallbackStress, EveryBannerLoadOfAThousandReplacementsIsReported) {
    ads_test::AdsRun run;
    // From 1 s, once consent has started the service: a view replaced while its load is held
    // for the start-up never reaches the network, so it would never report.
    std::string script = "at 1 call AdsManager.showAdMobBannerBottom\n";
    for (int i = 1; i < 1000; ++i) {
        script += "+0.01 call AdsManager.showAdMobBannerBottom\n";
    }
    run.start(script);
    run.runUntil(13);
    auto loaded = run.sdk("loaded", "banner");
    ASSERT_EQ(loaded.size(), run.sdk("create_banner").size());
    EXPECT_EQ(loaded.back()["handle"], run.ads().bannerView(BannerSlot::Bottom));
    EXPECT_TRUE(run.ads().bannerViewLoaded(BannerSlot::Bottom));
    for (size_t i = 1; i < loaded.size(); ++i) {
        EXPECT_LT(loaded[i - 1]["handle"].get<int>(), loaded[i]["handle"].get<int>());
    }
}
