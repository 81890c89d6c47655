#include "frontend/level_selection.hpp"

#include <string>

#include "ads/ads_manager.hpp"
#include "engine/access/log.hpp"
#include "engine/access/prefs.hpp"
#include "engine/access/scenes.hpp"
#include "engine/parts/button.hpp"
#include "engine/services/browser_page.hpp"
#include "engine/services/preference_store.hpp"
#include "engine/services/scene_manager.hpp"
#include "keys/pref_keys.hpp"

void LevelSelection::describe(engine::ClassBuilder<LevelSelection>& c) {
    WC_OP(c, SelectLevel);
}

// Only a flag of exactly 1 unlocks; anything else leaves the entry as the scene made it.
void LevelSelection::start() {
    for (size_t p = 0; p < LevelButton.size(); ++p) {
        if (engine::prefs().getInt(pref_keys::levelFlag(static_cast<int>(p))) == 1) {
            LevelButton[p].get<engine::Button>()->setInteractable(true);
            LevelButton[p].child(0).setActive(false);
        }
    }
    openCompletedLevels();
}

// A level completed out of order (started with --level, or before an earlier flag was lost)
// would stay locked although it shows as done: entry p also opens when its own level, index
// p + 1, is completed, so a completed level can always be played again.
void LevelSelection::openCompletedLevels() {
    for (size_t p = 0; p < LevelButton.size(); ++p) {
        auto button = LevelButton[p].get<engine::Button>();
        if (!button->interactable() &&
            engine::prefs().getInt(pref_keys::levelFlag(static_cast<int>(p) + 1)) == 1) {
            button->setInteractable(true);
            LevelButton[p].child(0).setActive(false);
        }
    }
}

// The gameplay scene indexes its per-level lists with the index, so one outside them is
// refused here, before it can be stored.
void LevelSelection::SelectLevel(int VornStudio) {
    if (VornStudio < 0 || VornStudio >= kLevelCount) {
        engine::log().error("LevelSelection.SelectLevel: level index " +
                            std::to_string(VornStudio) + " is outside 0 to " +
                            std::to_string(kLevelCount - 1) + "; nothing changes");
        return;
    }
    Level_No = VornStudio;
    engine::browser_page::fetchLevelData();
    LoadingVN.setActive(true);
    startSequence("LoadingEP", LoadingEP());
}

// Reads the level index nowhere: the gameplay scene sees whatever it holds when it starts.
engine::TimedSequence LevelSelection::LoadingEP() {
    if (AdsManager* ads = AdsManager::live()) {
        ads->showAdMobBannerTopLeft();
        ads->hideAdmobTopRightBanner();
        ads->showAdMobRectangleBannerBottomLeft();
    }
    co_await engine::wait(1.5);
    if (AdsManager* ads = AdsManager::live()) {
        ads->showAdmobInterstitial();
    }
    co_await engine::wait(4);
    // In a browser the levels' files may still be on their way.
    while (engine::browser_page::levelDataShare() < 1) {
        co_await engine::wait(0.1);
    }
    engine::scenes().loadScene("GamePlayed");
}
