/*
 * Runs the splash as one timed sequence started with the scene, which swaps the logo for the
 * loading panel and ends by requesting the menu scene.
 */
#include "frontend/startgame.hpp"

#include "ads/ads_manager.hpp"
#include "engine/access/clock.hpp"
#include "engine/access/scenes.hpp"
#include "engine/services/scene_manager.hpp"

void startgame::start() {
    engine::time().setTimeScale(1);
    startSequence("Maincall", Maincall());
}

// The menu is requested exactly 10 s in, whether or not an advertisement is still up.
engine::TimedSequence startgame::Maincall() {
    co_await engine::wait(3.5);
    logo.setActive(false);
    loading.setActive(true);
    if (AdsManager* ads = AdsManager::live()) {
        ads->showAdMobBannerTopLeft();
        ads->showAdMobRectangleBannerBottomLeft();
    }
    co_await engine::wait(2.5);
    // Asks for the live manager again instead of keeping the earlier pointer across the wait.
    if (AdsManager* ads = AdsManager::live()) {
        ads->showAdmobInterstitial();
    }
    co_await engine::wait(4);
    engine::scenes().loadScene("MainMenued");
}
