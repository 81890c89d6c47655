// GamePlayVorn: bindings, start-up, the coin counter, the in-game buttons, and the operations
// the scene and the truck call, which hand over to the controller's helpers.
#include "gameplay/game_play_vorn.hpp"

#include <array>
#include <string>
#include <utility>

#include "ads/ads_manager.hpp"
#include "engine/access/clock.hpp"
#include "engine/access/device.hpp"
#include "engine/access/listener.hpp"
#include "engine/access/log.hpp"
#include "engine/access/prefs.hpp"
#include "engine/parts/rigid_body.hpp"
#include "engine/parts/vehicle_controller.hpp"
#include "engine/services/preference_store.hpp"
#include "engine/services/scene_manager.hpp"
#include "frontend/level_selection.hpp"
#include "gameplay/level_script.hpp"
#include "keys/pref_keys.hpp"

namespace {

// The operations the design names one per level, per skip button and per encounter, by index.
constexpr std::array<const char*, 10> kCompletionOps{
    "DropLevel1",  "Complete_L2", "Complete_L3", "Complete_L4", "Complete_L5",
    "Complete_L6", "Complete_L7", "Complete_L8", "Complete_L9", "Complete_L10"};
// The position in this table is cast to Encounter when the operations are registered, so the order
// must follow the enumerators' values.
constexpr std::array<const char*, 4> kEncounterOps{"Lepord_Triger", "Crocdile_Triger",
                                                   "Elephant_Triger", "Zebras_Triger"};
// The position is the level index whose intro the button skips.
constexpr std::array<const char*, 4> kSkipOps{"Skip_Button", "Skip_Button2", "Skip_Button3",
                                              "Skip_Button4"};

}  // namespace

// In the order the design lists the operations.
void GamePlayVorn::describe(engine::ClassBuilder<GamePlayVorn>& c) {
    [&]<size_t... I>(std::index_sequence<I...>) {
        (c.op(kCompletionOps[I], &GamePlayVorn::completeLevelOp<static_cast<int>(I)>), ...);
    }
    (std::make_index_sequence<kCompletionOps.size()>{});
    WC_OP(c, Home_Button);
    WC_OP(c, Restart_Button);
    WC_OP(c, Resume_Button);
    WC_OP(c, Next_Button);
    WC_OP(c, Pause_Button);
    WC_OP(c, CompletePannel);
    [&]<size_t... I>(std::index_sequence<I...>) {
        (c.op(kEncounterOps[I], &GamePlayVorn::encounterOp<static_cast<Encounter>(I)>), ...);
    }
    (std::make_index_sequence<kEncounterOps.size()>{});
    WC_OP(c, Arrow_Control);
    WC_OP(c, Stering_Control);
    WC_OP(c, Tilt_Control);
    WC_OP(c, GameMus_ON);
    WC_OP(c, GameMus_OFF);
    WC_OP(c, Seatbelt);
    WC_OP(c, Engine_Start);
    [&]<size_t... I>(std::index_sequence<I...>) {
        (c.op(kSkipOps[I], &GamePlayVorn::skipIntroOp<static_cast<int>(I)>), ...);
    }
    (std::make_index_sequence<kSkipOps.size()>{});
    WC_OP(c, RadioOn);
}

// The design never clears the singleton, but a pointer to a destroyed controller must not
// outlive it.
GamePlayVorn::~GamePlayVorn() {
    // The next scene's controller may already have put itself here in start(), and clearing
    // without this test would wipe out the new one.
    if (instance == this) {
        instance = nullptr;
    }
}

// The scene-wide settings, the music and the banners are set before the level index is checked, so
// they apply even when no level starts.
void GamePlayVorn::start() {
    engine::time().setTimeScale(1);
    // Pausing sets this volume to 0 and only resuming raises it, so a scene reached by Restart,
    // Home or Next from the pause panel would otherwise start silent.
    engine::listener().setVolume(1);
    engine::device().setSleepTimeout(engine::Device::kNeverSleep);
    instance = this;
    DriveControls.setActive(false);
    DriveCamera.setActive(false);
    // Stopped first and started again only if the music switch is showing, so the switch decides
    // whatever state the source was in.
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
    // Level_No is zero-based and is shared across scenes. With ten level roots 0 to 9 pass, while
    // the 10 that Next leaves after the last level is refused before it can index the list.
    if (level < 0 || level >= static_cast<int>(LevelsVn.size())) {
        engine::log().error("GamePlayVorn: level index " + std::to_string(level) +
                            " has no level root; no level starts");
        return;
    }
    LevelsVn[level].setActive(true);
    // The intro's steps are looked up on the level root just activated, by the same index.
    m_intro.start(level);
}

const LevelScript* GamePlayVorn::levelScript(int levelIndex, const char* what) const {
    const LevelScript* script = nullptr;
    if (levelIndex >= 0 && static_cast<size_t>(levelIndex) < LevelsVn.size()) {
        script = LevelsVn[static_cast<size_t>(levelIndex)].object().get<LevelScript>();
    }
    // An index outside the list and a root without a LevelScript both arrive here as null, so
    // callers need a single test.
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

void GamePlayVorn::CompletePannel() {
    // The coins are not added in this call: the sequence it starts pays them after a four-second
    // wait.
    m_completion.reward();
}

void GamePlayVorn::Pause_Button() {
    m_pauseMenu.pause();
}

void GamePlayVorn::Resume_Button() {
    m_pauseMenu.resume();
}

void GamePlayVorn::Restart_Button() {
    m_pauseMenu.restart();
}

void GamePlayVorn::Home_Button() {
    m_pauseMenu.home();
}

void GamePlayVorn::Next_Button() {
    m_pauseMenu.next();
}

const engine::SceneRef& GamePlayVorn::instructionPrompt(Encounter encounter) const {
    switch (encounter) {
        case Encounter::Leopards:
            return Instruction_Pannel.at(0);
        case Encounter::Crocodiles:
            return Instruction_Pannel.at(1);
        case Encounter::Elephants:
            return Instruction_Pannel.at(2);
        case Encounter::Zebras:
            break;
    }
    // Zebras breaks out of the switch to get here, and so would a value outside the four
    // enumerators, so a reference is returned on every path.
    return Instruction_Pannel.at(6);
}

const engine::SceneRef* GamePlayVorn::levelTraffic(int levelIndex) const {
    if (levelIndex < 0 || static_cast<size_t>(levelIndex) >= traffic.size()) {
        return nullptr;
    }
    // Points into this controller's own list, so it must not be kept beyond the controller's life.
    return &traffic[static_cast<size_t>(levelIndex)];
}

void GamePlayVorn::GameMus_ON() {
    Game_Play_Sound->play();
    // Music and radio take turns on these buttons: this one pauses the radio, and RadioOn pauses
    // the music.
    radio->pause();
}

void GamePlayVorn::GameMus_OFF() {
    // The radio is left as it is.
    Game_Play_Sound->pause();
}

void GamePlayVorn::RadioOn() {
    Game_Play_Sound->pause();
    radio->play();
}

void GamePlayVorn::Arrow_Control() {
    // The scheme is set on the class, not on one truck's controller, so no truck reference is
    // needed here or in the two methods below.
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
    // Changes the maximum only; the other four engine-sound settings keep their values. A later
    // mute or restore overwrites it.
    plyrVorn.ref().get<engine::VehicleController>()->setMaxEngineSoundVolume(0.85f);
    // Sets the volume but does not start the sound.
    Seat_Belt.ref().get<engine::AudioSource>()->setVolume(1);
    // Runs as one of this controller's sequences, so an intro skip within its two-second wait
    // stops it and neither source starts.
    startSequence("WaitformusicOn", WaitformusicOn());
}

// Music and radio start together, and only while the music switch is on.
engine::TimedSequence GamePlayVorn::WaitformusicOn() {
    co_await engine::wait(2);
    // Read after the wait, so switching the music off during those two seconds keeps both sources
    // from starting.
    if (musiconbtn.activeInHierarchy()) {
        Game_Play_Sound->play();
        radio->play();
    }
}
