/*
 * Pauses and resumes the drive, and leaves the gameplay scene by restart, home or next. The three
 * ways out share beginLeaving, then run a timed sequence on the owner that shows an interstitial
 * and loads a scene.
 */
#include "gameplay/pause_menu.hpp"

#include "ads/ads_manager.hpp"
#include "engine/access/listener.hpp"
#include "engine/access/scenes.hpp"
#include "engine/parts/rigid_body.hpp"
#include "engine/services/scene_manager.hpp"
#include "frontend/level_selection.hpp"

namespace {

void showInterstitial() {
    if (AdsManager* ads = AdsManager::live()) {
        ads->showAdmobInterstitial();
    }
}

}  // namespace

void PauseMenu::setTruckDrag(float drag) const {
    m_refs.truck.ref().get<engine::RigidBody>()->setDrag(drag);
}

// The time scale stays 1: running sequences go on and the truck coasts against the drag.
void PauseMenu::pause() {
    engine::listener().setVolume(0);
    setTruckDrag(3.5f);
    m_refs.pausePanel.setActive(true);
    if (AdsManager* ads = AdsManager::live()) {
        ads->hideAdmobTopBanner();
        ads->showAdMobBannerTopLeft();
        ads->showAdMobRectangleBannerBottomLeft();
        ads->showAdmobInterstitial();
    }
}

void PauseMenu::resume() {
    engine::listener().setVolume(1);
    if (AdsManager* ads = AdsManager::live()) {
        ads->hideAdmobTopLeftBanner();
        ads->showAdMobBannerTop();
        ads->hideAdmobBottomLeftBanner();
    }
    // A fixed value, not the drag the truck had before the pause.
    setTruckDrag(0.01f);
}

void PauseMenu::beginLeaving(bool pauseMusic) {
    // Set at once, before the timed wait, because an intro skip stops every sequence of the
    // controller and would cancel the coming load. IntroPlayer tests this flag and refuses the
    // skip.
    m_sceneLoadPending = true;
    if (pauseMusic) {
        m_refs.gameMusic->pause();
    }
    m_refs.loadingPanel.setActive(true);
}

void PauseMenu::restart() {
    // The music plays on until the scene reloads.
    beginLeaving(false);
    m_owner.startSequence("Restartwait", Restartwait());
}

engine::TimedSequence PauseMenu::Restartwait() {
    co_await engine::wait(2);
    showInterstitial();
    engine::scenes().reloadActiveScene();
}

void PauseMenu::home() {
    beginLeaving(true);
    m_owner.startSequence("homedelay", homedelay());
}

engine::TimedSequence PauseMenu::homedelay() {
    co_await engine::wait(3.5);
    showInterstitial();
    // Together with the wait above, the menu loads 6.5 seconds after the button.
    co_await engine::wait(3);
    engine::scenes().loadScene("MainMenued");
    if (AdsManager* ads = AdsManager::live()) {
        ads->hideAdmobBottomLeftBanner();
    }
}

void PauseMenu::next() {
    beginLeaving(true);
    if (AdsManager* ads = AdsManager::live()) {
        ads->hideAdmobTopBanner();
    }
    m_owner.startSequence("nextdelay", nextdelay());
}

// After the tenth level the index stays at 10 and the main menu opens.
engine::TimedSequence PauseMenu::nextdelay() {
    co_await engine::wait(3.5);
    showInterstitial();
    co_await engine::wait(3.5);
    bool increased = false;
    // Index 8 becomes 9 and the gameplay scene loads again, where start() reads the new index.
    // Index 9 becomes 10, which has no level root, so the main menu opens.
    if (LevelSelection::Level_No < static_cast<int>(m_refs.levels.size())) {
        ++LevelSelection::Level_No;
        increased = true;
        if (AdsManager* ads = AdsManager::live()) {
            ads->hideAdmobBottomLeftBanner();
        }
    }
    // This 10 matches the size of the controller's level list, so a change in the number of levels
    // must change both.
    if (LevelSelection::Level_No == 10) {
        engine::scenes().loadScene("MainMenued");
    } else if (increased) {
        engine::scenes().loadScene("GamePlayed");
    }
}
