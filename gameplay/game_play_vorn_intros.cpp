// GamePlayVorn: the skips of intros 1 to 4. The intros themselves are data on each level's root
// (LevelScript), started by the controller's start-up.
#include "ads/ads_manager.hpp"
#include "engine/engine.hpp"
#include "gameplay/game_play_vorn.hpp"
#include "gameplay/level_script.hpp"

// Offline, or with a Home, Restart or Next load under way, the skip does nothing at all; without
// an ads manager it only logs. A skip does not look at how far its intro has got.
bool GamePlayVorn::skipAllowed() {
    // Checked first, so a refused press neither asks for an ad nor reaches the stopAllSequences
    // call that would end the pending load.
    if (sceneLoadPending) {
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
    // Asked for only after every check has passed. The skip does not wait for the ad or look at
    // whether one was shown.
    ads->showAdmobInterstitial();
    return true;
}

// A skip leaves the scene as its intro's last step would, hides the intro's dialogue box and
// skip button (its level's skip steps), then stops every sequence of this controller.
void GamePlayVorn::skipIntro(int levelIndex) {
    if (!skipAllowed()) {
        return;
    }
    if (const LevelScript* script = levelScript(levelIndex, "intro")) {
        script->skipIntro(*this);
    }
    stopAllSequences();
}

void GamePlayVorn::Skip_Button() {
    skipIntro(0);
}

void GamePlayVorn::Skip_Button2() {
    skipIntro(1);
}

void GamePlayVorn::Skip_Button3() {
    skipIntro(2);
}

void GamePlayVorn::Skip_Button4() {
    skipIntro(3);
}
