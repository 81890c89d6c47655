#include "environment/connectivity_gate.hpp"

#include <algorithm>
#include <string>

#include "ads/ads_manager.hpp"
#include "engine/access/device.hpp"
#include "engine/access/listener.hpp"
#include "engine/access/log.hpp"
#include "engine/parts/rigid_body.hpp"
#include "gameplay/game_play_vorn.hpp"

namespace environment {

namespace {

constexpr float kHeldDrag = 4;
constexpr float kRollingDrag = 0.01f;

// The scene's controller, or null with one error line: a scene without one is mis-authored.
GamePlayVorn* controller(const char* owner) {
    if (GamePlayVorn::instance == nullptr) {
        engine::log().error(std::string(owner) + ": no GamePlayVorn has registered in this scene");
    }
    return GamePlayVorn::instance;
}

void setTruckDrag(GamePlayVorn& game, float drag) {
    game.plyrVorn.ref().get<engine::RigidBody>()->setDrag(drag);
}

// A chooser opened while the controls are off (an intro, an encounter, a completion) must not
// hand the truck over: remember what the controls were before the first pending hold.
void holdControls(GamePlayVorn& game) {
    GamePlayVorn::ChooserHold& hold = game.chooserHold;
    if (hold.pending++ == 0) {
        hold.controlsWereOn = game.DriveControls.object().activeSelf();
    }
    game.DriveControls.setActive(false);
}

// Controls that were off stay as they are now: whatever turned them on meanwhile (the start
// button, an encounter's end) keeps them on; with no hold pending nothing is restored.
void restoreControls(GamePlayVorn& game) {
    if (game.chooserHold.pending > 0 && game.chooserHold.controlsWereOn) {
        game.DriveControls.setActive(true);
    }
}

}  // namespace

bool passConnectivityGate(const char* owner, const std::function<void()>& prepare) {
    GamePlayVorn* game = controller(owner);
    if (game == nullptr) {
        return false;
    }
    if (!engine::device().networkReachable()) {
        engine::listener().setVolume(0);
        game->wifipnl.setActive(true);
        setTruckDrag(*game, kHeldDrag);
        holdControls(*game);
        return false;
    }
    engine::log().info("Internet Connection Available");
    if (AdsManager::live() == nullptr) {
        engine::log().info("AdmobAdManager instance is NOT available");
        return false;
    }
    engine::listener().setVolume(0);
    setTruckDrag(*game, kHeldDrag);
    holdControls(*game);
    prepare();
    if (AdsManager* ads = AdsManager::live()) {
        ads->showAdmobInterstitial();
    }
    return true;
}

void handBackControls(const char* owner) {
    if (GamePlayVorn* game = controller(owner)) {
        restoreControls(*game);
    }
    engine::listener().setVolume(1);
}

void releaseTruck(const char* owner) {
    if (GamePlayVorn* game = controller(owner)) {
        setTruckDrag(*game, kRollingDrag);
        game->chooserHold.pending = std::max(0, game->chooserHold.pending - 1);
    }
}

void undoHold(const char* owner) {
    if (GamePlayVorn* game = controller(owner)) {
        restoreControls(*game);
        setTruckDrag(*game, kRollingDrag);
        game->chooserHold.pending = 0;
    }
    engine::listener().setVolume(1);
}

}  // namespace environment
