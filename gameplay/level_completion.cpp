#include "gameplay/level_completion.hpp"

#include <algorithm>
#include <climits>
#include <string>

#include "ads/ads_manager.hpp"
#include "engine/access/log.hpp"
#include "engine/access/prefs.hpp"
#include "engine/services/preference_store.hpp"
#include "frontend/level_selection.hpp"
#include "gameplay/engine_sound.hpp"
#include "gameplay/game_play_vorn.hpp"
#include "gameplay/level_script.hpp"
#include "keys/pref_keys.hpp"

void LevelCompletion::complete(int levelIndex) {
    if (const LevelScript* script = m_game.levelScript(levelIndex, "closing sequence")) {
        script->startCompletion(m_game);
    }
    muteEngineSound(m_refs.truck.ref());
}

void LevelCompletion::reward() {
    m_game.startSequence("Complete", Complete());
}

// The flag goes to the level being played now (the level index, not the drop tag that fired).
// Every start pays again.
engine::TimedSequence LevelCompletion::Complete() {
    if (AdsManager* ads = AdsManager::live()) {
        ads->showAdMobBannerTopLeft();
        ads->hideAdmobTopBanner();
        ads->showAdMobRectangleBannerBottomLeft();
    }
    co_await engine::wait(4);

    m_refs.completePanel.setActive(true);
    m_refs.victoryPanel.setActive(false);
    const int level = LevelSelection::Level_No;
    if (level >= 0) {
        engine::prefs().setInt(pref_keys::levelFlag(level), 1);
    } else {
        engine::log().error("GamePlayVorn: level index " + std::to_string(level) +
                            " cannot be marked completed");
    }
    // Saturates rather than overflowing on a balance edited near the integer limit.
    const long long coins =
        static_cast<long long>(engine::prefs().getInt(pref_keys::kCoins)) + kCoinReward;
    engine::prefs().setInt(pref_keys::kCoins,
                           static_cast<int>(std::min<long long>(coins, INT_MAX)));
}
