// GamePlayVorn: bindings, start-up, the coin counter and the in-game buttons.
#include "gameplay/game_play_vorn.hpp"

#include <string>

#include "ads/ads_manager.hpp"
#include "engine/engine.hpp"
#include "engine/parts/rigid_body.hpp"
#include "engine/parts/vehicle_controller.hpp"
#include "engine/preference_store.hpp"
#include "engine/scene_manager.hpp"
#include "frontend/level_selection.hpp"
#include "gameplay/level_script.hpp"
#include "keys/pref_keys.hpp"

void GamePlayVorn::describe(engine::ClassBuilder<GamePlayVorn>& c) {
    WC_OP(c, DropLevel1);
    WC_OP(c, Complete_L2);
    WC_OP(c, Complete_L3);
    WC_OP(c, Complete_L4);
    WC_OP(c, Complete_L5);
    WC_OP(c, Complete_L6);
    WC_OP(c, Complete_L7);
    WC_OP(c, Complete_L8);
    WC_OP(c, Complete_L9);
    WC_OP(c, Complete_L10);
    WC_OP(c, Home_Button);
    WC_OP(c, Restart_Button);
    WC_OP(c, Resume_Button);
    WC_OP(c, Next_Button);
    WC_OP(c, Pause_Button);
    WC_OP(c, CompletePannel);
    WC_OP(c, Lepord_Triger);
    WC_OP(c, Crocdile_Triger);
    WC_OP(c, Elephant_Triger);
    WC_OP(c, Zebras_Triger);
    WC_OP(c, Arrow_Control);
    WC_OP(c, Stering_Control);
    WC_OP(c, Tilt_Control);
    WC_OP(c, GameMus_ON);
    WC_OP(c, GameMus_OFF);
    WC_OP(c, Seatbelt);
    WC_OP(c, Engine_Start);
    WC_OP(c, Skip_Button);
    WC_OP(c, Skip_Button2);
    WC_OP(c, Skip_Button3);
    WC_OP(c, Skip_Button4);
    WC_OP(c, RadioOn);
}

// The design never clears the singleton, but a pointer to a destroyed controller must not
// outlive it.
GamePlayVorn::~GamePlayVorn() {
    if (instance == this) {
        instance = nullptr;
    }
}

void GamePlayVorn::start() {
    engine::time().setTimeScale(1);
    engine::listener().setVolume(1);
    engine::device().setSleepTimeout(engine::Device::kNeverSleep);
    instance = this;
    DriveControls.setActive(false);
    DriveCamera.setActive(false);
    Game_Play_Sound->pause();
    if (musiconbtn.activeInHierarchy()) {
        Game_Play_Sound->play();
    }
    if (AdsManager* ads = AdsManager::live()) {
        ads->showAdMobBannerTop();
        ads->hideAdmobTopLeftBanner();
        ads->hideAdmobTopRightBanner();
        ads->hideAdmobBottomLeftBanner();
    }
    const int level = LevelSelection::Level_No;
    if (level < 0 || level >= static_cast<int>(LevelsVn.size())) {
        engine::log().error("GamePlayVorn: level index " + std::to_string(level) +
                            " has no level root; no level starts");
        return;
    }
    LevelsVn[level].setActive(true);
    if (const LevelScript* script = levelScript(level, "intro")) {
        script->startIntro(*this);
    }
}

const LevelScript* GamePlayVorn::levelScript(int levelIndex, const char* what) const {
    const LevelScript* script = nullptr;
    if (levelIndex >= 0 && static_cast<size_t>(levelIndex) < LevelsVn.size()) {
        script = LevelsVn[static_cast<size_t>(levelIndex)].object().get<LevelScript>();
    }
    if (script == nullptr) {
        engine::log().error("GamePlayVorn: level index " + std::to_string(levelIndex) + " has no " +
                            what);
    }
    return script;
}

// Read every frame, so a balance changed by completion shows in the next frame.
void GamePlayVorn::update() {
    totelcoins->setText(std::to_string(engine::prefs().getInt(pref_keys::kCoins)));
}

void GamePlayVorn::setTruckDrag(float drag) {
    plyrVorn.ref().get<engine::RigidBody>()->setDrag(drag);
}

// If the music switch is on, the game music plays again.
void GamePlayVorn::resumeMusic() {
    if (musiconbtn.activeInHierarchy()) {
        Game_Play_Sound->play();
    }
}

void GamePlayVorn::Pause_Button() {
    engine::listener().setVolume(0);
    setTruckDrag(3.5f);
    pausepnl.setActive(true);
    if (AdsManager* ads = AdsManager::live()) {
        ads->hideAdmobTopBanner();
        ads->showAdMobBannerTopLeft();
        ads->showAdMobRectangleBannerBottomLeft();
        ads->showAdmobInterstitial();
    }
}

void GamePlayVorn::Resume_Button() {
    engine::listener().setVolume(1);
    if (AdsManager* ads = AdsManager::live()) {
        ads->hideAdmobTopLeftBanner();
        ads->showAdMobBannerTop();
        ads->hideAdmobBottomLeftBanner();
    }
    setTruckDrag(0.01f);
}

void GamePlayVorn::Restart_Button() {
    sceneLoadPending = true;
    loadingpnl.setActive(true);
    startSequence("Restartwait", Restartwait());
}

engine::TimedSequence GamePlayVorn::Restartwait() {
    co_await engine::wait(2);
    if (AdsManager* ads = AdsManager::live()) {
        ads->showAdmobInterstitial();
    }
    engine::scenes().reloadActiveScene();
}

void GamePlayVorn::Home_Button() {
    sceneLoadPending = true;
    Game_Play_Sound->pause();
    loadingpnl.setActive(true);
    startSequence("homedelay", homedelay());
}

engine::TimedSequence GamePlayVorn::homedelay() {
    co_await engine::wait(3.5);
    if (AdsManager* ads = AdsManager::live()) {
        ads->showAdmobInterstitial();
    }
    co_await engine::wait(3);
    engine::scenes().loadScene("MainMenued");
    if (AdsManager* ads = AdsManager::live()) {
        ads->hideAdmobBottomLeftBanner();
    }
}

void GamePlayVorn::Next_Button() {
    sceneLoadPending = true;
    Game_Play_Sound->pause();
    loadingpnl.setActive(true);
    if (AdsManager* ads = AdsManager::live()) {
        ads->hideAdmobTopBanner();
    }
    startSequence("nextdelay", nextdelay());
}

// After the tenth level the index stays at 10 and the main menu opens.
engine::TimedSequence GamePlayVorn::nextdelay() {
    co_await engine::wait(3.5);
    if (AdsManager* ads = AdsManager::live()) {
        ads->showAdmobInterstitial();
    }
    co_await engine::wait(3.5);
    bool increased = false;
    if (LevelSelection::Level_No < static_cast<int>(LevelsVn.size())) {
        ++LevelSelection::Level_No;
        increased = true;
        if (AdsManager* ads = AdsManager::live()) {
            ads->hideAdmobBottomLeftBanner();
        }
    }
    if (LevelSelection::Level_No == 10) {
        engine::scenes().loadScene("MainMenued");
    } else if (increased) {
        engine::scenes().loadScene("GamePlayed");
    }
}

void GamePlayVorn::GameMus_ON() {
    Game_Play_Sound->play();
    radio->pause();
}

void GamePlayVorn::GameMus_OFF() {
    Game_Play_Sound->pause();
}

void GamePlayVorn::RadioOn() {
    Game_Play_Sound->pause();
    radio->play();
}

void GamePlayVorn::Arrow_Control() {
    engine::VehicleController::setControlScheme(engine::ControlScheme::TouchButtons);
}

void GamePlayVorn::Stering_Control() {
    engine::VehicleController::setControlScheme(engine::ControlScheme::SteeringWheel);
}

void GamePlayVorn::Tilt_Control() {
    engine::VehicleController::setControlScheme(engine::ControlScheme::Tilt);
}

void GamePlayVorn::Seatbelt() {
    Seat_Belt->stop();
}

void GamePlayVorn::Engine_Start() {
    plyrVorn.ref().get<engine::VehicleController>()->setMaxEngineSoundVolume(0.85f);
    Seat_Belt.ref().get<engine::AudioSource>()->setVolume(1);
    startSequence("WaitformusicOn", WaitformusicOn());
}

// Music and radio start together, and only while the music switch is on.
engine::TimedSequence GamePlayVorn::WaitformusicOn() {
    co_await engine::wait(2);
    if (musiconbtn.activeInHierarchy()) {
        Game_Play_Sound->play();
        radio->play();
    }
}
