#include "environment/connectivity_gate.hpp"

#include <string>

#include "ads/ads_manager.hpp"
#include "engine/engine.hpp"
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
        game->DriveControls.setActive(false);
        return false;
    }
    engine::log().info("Internet Connection Available");
    if (AdsManager::live() == nullptr) {
        engine::log().info("AdmobAdManager instance is NOT available");
        return false;
    }
    engine::listener().setVolume(0);
    setTruckDrag(*game, kHeldDrag);
    game->DriveControls.setActive(false);
    prepare();
    if (AdsManager* ads = AdsManager::live()) {
        ads->showAdmobInterstitial();
    }
    return true;
}

void handBackControls(const char* owner) {
    if (GamePlayVorn* game = controller(owner)) {
        game->DriveControls.setActive(true);
    }
    engine::listener().setVolume(1);
}

void releaseTruck(const char* owner) {
    if (GamePlayVorn* game = controller(owner)) {
        setTruckDrag(*game, kRollingDrag);
    }
}

void undoHold(const char* owner) {
    if (GamePlayVorn* game = controller(owner)) {
        game->DriveControls.setActive(true);
        setTruckDrag(*game, kRollingDrag);
    }
    engine::listener().setVolume(1);
}

}  // namespace environment
