// The ads manager as the screens see it for now: a registered singleton on an object that
// survives scene loads, whose operations each leave one `ads` trace line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_manager.hpp"
#include "frontend/level_selection.hpp"
#include "support/test_runtime.hpp"

using testing_support::TestRuntime;

TEST(AdsManagerStub, ThePrefabRegistersTheManagerAndTheRuntimeEndClearsIt) {
    {
        TestRuntime test;
        EXPECT_EQ(AdsManager::live(), nullptr);
        engine::Object& obj = test.rt().addSurvivor("prefabs/ads_manager.json");
        EXPECT_EQ(obj.name(), "AdsManager");
        ASSERT_NE(AdsManager::live(), nullptr);
        EXPECT_EQ(&AdsManager::live()->object(), &obj);
    }
    EXPECT_EQ(AdsManager::live(), nullptr);
}

// Loading the scene again brings a second manager, which removes itself.
TEST(AdsManagerStub, TheFirstManagerSurvivesLoadsAndASecondOneRemovesItself) {
    TestRuntime test(testing_support::fixtureContent());
    test.start("GameplayMinimalAds");
    test.runUntil(0.1);
    AdsManager* first = AdsManager::live();
    ASSERT_NE(first, nullptr);
    test.runScript("at 1 call GamePlayVorn.Restart_Button\n");
    test.runUntil(4);
    ASSERT_EQ(test.trace("scene").size(), 2u);
    EXPECT_EQ(AdsManager::live(), first);
    // The banner calls of the second start-up reach the first manager.
    EXPECT_EQ(test.trace("ads").size(), 9u);
}

TEST(AdsManagerStub, EachOperationWritesItsTraceLine) {
    const std::vector<std::string> ops = {
        "showAdMobBannerTop",        "hideAdmobTopBanner",
        "showAdMobBannerTopLeft",    "hideAdmobTopLeftBanner",
        "showAdMobBannerTopRight",   "hideAdmobTopRightBanner",
        "hideAdmobBottomLeftBanner", "showAdMobRectangleBannerBottomLeft",
        "showAdmobInterstitial"};
    TestRuntime test(testing_support::fixtureContent());
    LevelSelection::Level_No = -1;  // no level: the start-up makes only its four banner calls
    std::string script;
    for (const auto& op : ops) {
        script += "+1 call AdsManager." + op + "\n";
    }
    test.runScript(script);
    test.start("GameplayMinimalAds");
    test.runUntil(static_cast<double>(ops.size()) + 1);
    std::vector<std::string> traced;
    for (const auto& line : test.trace("ads")) {
        if (line["t"] > 0) {
            traced.push_back(line["op"]);
        }
    }
    EXPECT_EQ(traced, ops);
}
