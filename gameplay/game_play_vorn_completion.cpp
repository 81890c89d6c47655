// GamePlayVorn: level completion and the reward. Each level's closing sequence is data on its
// level's root (LevelScript); every one ends by starting Complete.
#include <algorithm>
#include <climits>
#include <string>

#include "ads/ads_manager.hpp"
#include "engine/engine.hpp"
#include "engine/preference_store.hpp"
#include "frontend/level_selection.hpp"
#include "gameplay/engine_sound.hpp"
#include "gameplay/game_play_vorn.hpp"
#include "gameplay/level_script.hpp"
#include "keys/pref_keys.hpp"

void GamePlayVorn::completeLevel(int levelIndex) {
    if (const LevelScript* script = levelScript(levelIndex, "closing sequence")) {
        script->startCompletion(*this);
    }
    muteEngineSound(plyrVorn.ref());
}

void GamePlayVorn::DropLevel1() {
    completeLevel(0);
}

void GamePlayVorn::Complete_L2() {
    completeLevel(1);
}

void GamePlayVorn::Complete_L3() {
    completeLevel(2);
}

void GamePlayVorn::Complete_L4() {
    completeLevel(3);
}

void GamePlayVorn::Complete_L5() {
    completeLevel(4);
}

void GamePlayVorn::Complete_L6() {
    completeLevel(5);
}

void GamePlayVorn::Complete_L7() {
    completeLevel(6);
}

void GamePlayVorn::Complete_L8() {
    completeLevel(7);
}

void GamePlayVorn::Complete_L9() {
    completeLevel(8);
}

void GamePlayVorn::Complete_L10() {
    completeLevel(9);
}

// Runs the reward without a closing scene: victorypnnl is not raised, but the 4 second wait, the
// level flag and the 1000 coins are the same as after a level's own ending.
void GamePlayVorn::CompletePannel() {
    startSequence("Complete", Complete());
}

// The flag goes to the level being played now (the level index, not the drop tag that fired).
// Every start pays again.
engine::TimedSequence GamePlayVorn::Complete() {
    // Without a live ads manager only the banners are left out; the wait, the flag and the coins
    // still follow.
    if (AdsManager* ads = AdsManager::live()) {
        ads->showAdMobBannerTopLeft();
        ads->hideAdmobTopBanner();
        ads->showAdMobRectangleBannerBottomLeft();
    }
    co_await engine::wait(4);

    Complete_Pannel.setActive(true);
    victorypnnl.setActive(false);
    const int level = LevelSelection::Level_No;
    // A negative index has no flag to set. The payment below sits outside this check, so the coins
    // are added even then.
    if (level >= 0) {
        engine::prefs().setInt(pref_keys::levelFlag(level), 1);
    } else {
        engine::log().error("GamePlayVorn: level index " + std::to_string(level) +
                            " cannot be marked completed");
    }
    // Saturates rather than overflowing on a balance edited near the integer limit.
    const long long coins = engine::prefs().getInt(pref_keys::kCoins) + 1000LL;
    // The 1000LL makes the sum a long long, so it cannot wrap before the clamp: 2147483000 + 1000
    // = 2147484000 is stored as 2147483647.
    engine::prefs().setInt(pref_keys::kCoins,
                           static_cast<int>(std::min<long long>(coins, INT_MAX)));
}
