/*
 * Answers the main menu's buttons and keeps its labels current, working through scene panels,
 * stored preferences and the ads manager. Starting applies the device settings, resets time scale
 * and volume, then reads two stored flags to decide what the player sees first. Afterwards the
 * coin label is refreshed on every update and the rest waits for a handler to be called; two
 * handlers start timed sequences that finish their work later. Banners move between two layouts:
 * top right alone, or top left with the bottom left rectangle. Without a live ads manager the
 * banner steps are skipped and everything else still runs.
 */
#include "frontend/main_menu_vorn.hpp"

#include <string>

#include "ads/ads_manager.hpp"
#include "ads/ump_manager.hpp"
#include "engine/access/app.hpp"
#include "engine/access/clock.hpp"
#include "engine/access/device.hpp"
#include "engine/access/listener.hpp"
#include "engine/access/prefs.hpp"
#include "engine/parts/animator.hpp"
#include "engine/parts/image.hpp"
#include "engine/parts/vehicle_controller.hpp"
#include "engine/services/preference_store.hpp"
#include "frontend/avatar_picture.hpp"
#include "keys/pref_keys.hpp"

// Lists the public handlers by their C++ names, so a handler added to the class needs its own
// entry here.
void MainMenu_Vorn::describe(engine::ClassBuilder<MainMenu_Vorn>& c) {
    WC_OP(c, Playbtn);
    WC_OP(c, Gotolvlpnl);
    WC_OP(c, Backtomodepnl);
    WC_OP(c, TouchScreen);
    WC_OP(c, SteeringVn);
    WC_OP(c, Tilt);
    WC_OP(c, RateUS);
    WC_OP(c, MoerGame);
    WC_OP(c, PrivacyPlicy);
    WC_OP(c, Mode_AD);
    WC_OP(c, EXITGame);
    WC_OP(c, Exit_Button);
    WC_OP(c, Continue_Game);
    WC_OP(c, Setting_Btn);
    WC_OP(c, Save_Setting_Btn);
    WC_OP(c, Show_Intersti);
    WC_OP(c, Expand);
    WC_OP(c, MatchScale);
    WC_OP(c, PrivacyChoices);
}

void MainMenu_Vorn::start() {
    applyMemoryTier();
    engine::time().setTimeScale(1);
    if (AdsManager* ads = AdsManager::live()) {
        ads->hideAdmobTopBanner();
        ads->hideAdmobTopLeftBanner();
        ads->showAdMobBannerTopRight();
        ads->hideAdmobBottomLeftBanner();
    }
    engine::listener().setVolume(1);
    // The flag is stored before the panel shows, so the panel opens by itself only once, even if
    // the player leaves it without saving a profile.
    if (engine::prefs().getInt(pref_keys::kGetInfo) == 0) {
        engine::prefs().setInt(pref_keys::kGetInfo, 1);
        ProfilePanel.setActive(true);
        menupnl.setActive(false);
    }
    // UserProfileInfo::Save sets this second flag; until then the name and picture stay as the
    // scene made them.
    if (engine::prefs().getInt(pref_keys::kUserInfo) == 1) {
        showSavedPlayer();
    }
}

// The tier's quality and frame rate; a tier without them (exactly 3072 MB) keeps the engine's.
void MainMenu_Vorn::applyMemoryTier() {
    // Quality and frame rate are tested separately, so a tier that carries just one of them still
    // has it applied.
    const engine::TierSettings& tier = engine::device().tierSettings();
    if (tier.quality) {
        engine::device().setQualityLevel(*tier.quality);
    }
    if (tier.frameRate) {
        engine::device().setTargetFrameRate(*tier.frameRate);
    }
}

void MainMenu_Vorn::showSavedPlayer() {
    MenuName->setText(engine::prefs().getString(pref_keys::kUserName));
    int avatar = engine::prefs().getInt(pref_keys::kUserProfile);
    MenuProfile.get<engine::Image>()->setPicture(
        frontend::avatarPicture(Pictures, avatar, "MainMenu_Vorn.Pictures"));
}

// Polls the store, so a balance changed elsewhere shows up without the menu being told.
void MainMenu_Vorn::update() {
    totelcoins->setText(std::to_string(engine::prefs().getInt(pref_keys::kCoins)));
}

void MainMenu_Vorn::Playbtn() {
    menupnl.setActive(false);
    modepnl.setActive(true);
}

// Switches no panel itself; it only starts the countdown to disabling the animator on panlanim.
void MainMenu_Vorn::Gotolvlpnl() {
    startSequence("WaitAnimatoroff", WaitAnimatoroff());
}

engine::TimedSequence MainMenu_Vorn::WaitAnimatoroff() {
    co_await engine::wait(4.3);
    panlanim.get<engine::Animator>()->setEnabled(false);
}

// Undoes what WaitAnimatoroff did, so the animator can run again.
void MainMenu_Vorn::Backtomodepnl() {
    panlanim.get<engine::Animator>()->setEnabled(true);
}

// The scheme is set through a static call, so the menu needs no vehicle of its own to record the
// choice.
void MainMenu_Vorn::TouchScreen() {
    engine::VehicleController::setControlScheme(engine::ControlScheme::TouchButtons);
}

void MainMenu_Vorn::SteeringVn() {
    engine::VehicleController::setControlScheme(engine::ControlScheme::SteeringWheel);
}

void MainMenu_Vorn::Tilt() {
    engine::VehicleController::setControlScheme(engine::ControlScheme::Tilt);
}

void MainMenu_Vorn::RateUS() {
    engine::app().openURL(storePageUrl);
}

void MainMenu_Vorn::MoerGame() {
    engine::app().openURL(publisherPageUrl);
}

void MainMenu_Vorn::PrivacyPlicy() {
    engine::app().openURL(privacyPolicyUrl);
}

void MainMenu_Vorn::Mode_AD() {
    engine::app().openURL(promotedGameUrl);
}

void MainMenu_Vorn::EXITGame() {
    engine::app().quit();
}

// Only rearranges banners, to the same layout as Setting_Btn; quitting is left to EXITGame, and
// Continue_Game brings the top right banner back.
void MainMenu_Vorn::Exit_Button() {
    if (AdsManager* ads = AdsManager::live()) {
        ads->showAdMobBannerTopLeft();
        ads->hideAdmobTopRightBanner();
        ads->showAdMobRectangleBannerBottomLeft();
    }
}

void MainMenu_Vorn::Continue_Game() {
    if (AdsManager* ads = AdsManager::live()) {
        ads->hideAdmobTopLeftBanner();
        ads->showAdMobBannerTopRight();
        ads->hideAdmobBottomLeftBanner();
    }
}

void MainMenu_Vorn::Setting_Btn() {
    if (AdsManager* ads = AdsManager::live()) {
        ads->hideAdmobTopRightBanner();
        ads->showAdMobBannerTopLeft();
        ads->showAdMobRectangleBannerBottomLeft();
    }
}

void MainMenu_Vorn::Save_Setting_Btn() {
    if (AdsManager* ads = AdsManager::live()) {
        ads->hideAdmobTopLeftBanner();
        ads->hideAdmobBottomLeftBanner();
        ads->showAdMobBannerTopRight();
    }
}

// Borrows the settings handlers for its banners: Setting_Btn applies the loading layout here, and
// WaitLoding ends with Save_Setting_Btn to restore the menu's.
void MainMenu_Vorn::Show_Intersti() {
    loading.setActive(true);
    Setting_Btn();
    startSequence("WaitLoding", WaitLoding());
}

engine::TimedSequence MainMenu_Vorn::WaitLoding() {
    co_await engine::wait(2.5);
    if (AdsManager* ads = AdsManager::live()) {
        ads->showAdmobInterstitial();
    }
    // The loading panel stays up for 2.5 + 1.5 = 4 s in all, whether or not an ads manager was
    // there to ask.
    co_await engine::wait(1.5);
    loading.setActive(false);
    Save_Setting_Btn();
}

// The consent companion sits on the ads manager's object; without one there is nothing to ask.
void MainMenu_Vorn::PrivacyChoices() {
    if (AdsManager* ads = AdsManager::live()) {
        if (auto* consent = ads->object().get<UmpManager>()) {
            consent->ShowPrivacyOptionsForm();
        }
    }
}

void MainMenu_Vorn::Expand() {
    mainmenucanvas->setScreenMatchMode("expand");
}

// The weight goes in first, so that the traced mode change shows the blend it brings.
void MainMenu_Vorn::MatchScale() {
    mainmenucanvas->matchWidthOrHeight = kMatchWeight;
    mainmenucanvas->setScreenMatchMode("match");
}
