#include "gameplay/intro_player.hpp"

#include "ads/ads_manager.hpp"
#include "engine/access/device.hpp"
#include "engine/access/log.hpp"
#include "gameplay/game_play_vorn.hpp"
#include "gameplay/level_script.hpp"
#include "gameplay/pause_menu.hpp"

void IntroPlayer::start(int levelIndex) {
    if (const LevelScript* script = m_game.levelScript(levelIndex, "intro")) {
        script->startIntro(m_game);
    }
}

bool IntroPlayer::skipAllowed() const {
    if (m_menu.sceneLoadPending()) {
        return false;
    }
    if (!engine::device().networkReachable()) {
        return false;
    }
    engine::log().info("Internet Connection Available");
    AdsManager* ads = AdsManager::live();
    if (ads == nullptr) {
        engine::log().info("AdmobAdManager instance is NOT available");
        return false;
    }
    ads->showAdmobInterstitial();
    return true;
}

// A skip leaves the scene as its intro's last step would, hides the intro's dialogue box and
// skip button (its level's skip steps), then stops every sequence of the controller.
void IntroPlayer::skip(int levelIndex) {
    if (!skipAllowed()) {
        return;
    }
    if (const LevelScript* script = m_game.levelScript(levelIndex, "intro")) {
        script->skipIntro(m_game);
    }
    m_game.stopAllSequences();
}
