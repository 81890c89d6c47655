/*
 * Plays the campaign as a state machine moved on by callbacks. The behaviour that is live,
 * GamePlayVorn or else MainMenu_Vorn, tells which screen is up, and flags cleared at each scene
 * load tell what has been done there. Button presses go through press, which spaces them out and
 * ends the run if one fails. Progress between scenes is read from the stored level flags, so the
 * menu step can choose the next level or end the campaign without remembering anything itself.
 */
#include "app/campaign_autoplay.hpp"

#include <cstdio>
#include <ostream>

#include "engine/access/clock.hpp"
#include "engine/parts/button.hpp"
#include "engine/services/preference_store.hpp"
#include "frontend/level_selection.hpp"
#include "frontend/main_menu_vorn.hpp"
#include "frontend/user_profile_info.hpp"
#include "gameplay/game_play_vorn.hpp"
#include "keys/pref_keys.hpp"
#include "runtime/runtime.hpp"

namespace app {

namespace {

bool isOn(const engine::SceneRef& ref) {
    return ref.isBound() && ref.alive() && ref.activeInHierarchy();
}

// Null also for a behaviour that is found but has not started yet, so no step acts on a screen
// before its start has run.
template <class T>
T* live(runtime::Runtime& rt, const char* className) {
    auto* found = dynamic_cast<T*>(rt.findBehaviour(className));
    return found != nullptr && found->started ? found : nullptr;
}

}  // namespace

CampaignAutoplay::CampaignAutoplay(runtime::Runtime& rt, std::ostream& out)
    : m_rt(rt), m_out(out), m_levelWallStart(std::chrono::steady_clock::now()) {}

void CampaignAutoplay::say(const std::string& what) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%8.2f s  ", engine::time().seconds());
    m_out << stamp << what << std::endl;
}

void CampaignAutoplay::finish(int code, const std::string& what) {
    say(what);
    m_result = code;
    m_rt.engine().app.quit();
}

void CampaignAutoplay::sceneLoaded(runtime::World& /*world*/, runtime::Scene& /*scene*/) {
    m_sceneStart = engine::time().seconds();
    // A scene load counts as progress and restarts the ten-minute limit. The first press waits for
    // the pause too: a scene loaded at 20 s gets none before 20.5 s.
    m_progressAt = m_sceneStart;
    m_nextActionAt = m_sceneStart + kActionPause;
    m_typed = m_saved = m_played = m_career = m_picked = false;
    m_driving = m_nextPressed = false;
    // Restarted only for the level scene, so the wall time printed at completion leaves out the
    // menu.
    if (m_rt.activeSceneName() == "GamePlayed") {
        m_levelWallStart = std::chrono::steady_clock::now();
    }
}

void CampaignAutoplay::callbacks(runtime::World& /*world*/) {
    if (m_result) {
        return;
    }
    double now = engine::time().seconds();
    if (auto* game = live<GamePlayVorn>(m_rt, "GamePlayVorn")) {
        inLevel(*game, now);
    } else if (auto* menu = live<MainMenu_Vorn>(m_rt, "MainMenu_Vorn")) {
        inMenu(*menu, now);
    }
    // Comes after the step above, so a press made in this call has already moved m_progressAt, and
    // an end reached there is not reported twice. Driving makes no presses, so a level has 600 s
    // from its start button.
    if (!m_result && now - m_progressAt > kTimeLimitSeconds) {
        finish(1, "ten minutes in \"" + m_rt.activeSceneName() + "\" without progress" +
                      (m_driving && !m_nextPressed ? ": the drop zone was never reached" : ""));
    }
}

// A press waits for the pause after the previous one; a press that does not reach its button
// is an error of the scene, not something to try again.
bool CampaignAutoplay::press(const std::string& path, double now) {
    // False has two meanings: too early, when the caller tries again on a later call, or a failed
    // click, after which m_result stops everything.
    if (now < m_nextActionAt) {
        return false;
    }
    m_nextActionAt = now + kActionPause;
    m_progressAt = now;
    if (!m_rt.click(path)) {
        finish(1, "could not press " + path);
        return false;
    }
    return true;
}

void CampaignAutoplay::autopilot(bool on) {
    runtime::ScriptCommand command;
    command.kind = runtime::ScriptCommand::Kind::Autopilot;
    command.on = on;
    m_rt.runCommandNow(command);
}

int CampaignAutoplay::completedLevels() const {
    int done = 0;
    for (int level = 0; level < kLevels; ++level) {
        // Only a flag of exactly 1 counts. pickLevel uses the same test, so both agree on which
        // levels are left.
        done += m_rt.engine().prefs->getInt(pref_keys::levelFlag(level)) == 1 ? 1 : 0;
    }
    return done;
}

void CampaignAutoplay::inMenu(MainMenu_Vorn& menu, double now) {
    // Tested before any press, so the return to the menu after the last level ends the run instead
    // of starting another round.
    if (completedLevels() == kLevels) {
        campaignOver();
        return;
    }
    if (isOn(menu.ProfilePanel)) {
        fillProfile(now);
    } else if (isOn(menu.menupnl) && !m_played) {
        // The flag takes the result of press, so a press that came too early is repeated. Once it
        // is set, control passes to the later branches even while this panel is still open.
        m_played = press(menu.menupnl.object().path() + "/" + kPlayButton, now);
    } else if (isOn(menu.modepnl) && !m_career) {
        m_career = press(menu.modepnl.object().path() + "/" + kCareerButton, now);
    } else if (!m_picked) {
        m_picked = pickLevel(now);
    }
}

// The profile panel only opens by itself on the first start, with no profile saved.
void CampaignAutoplay::fillProfile(double now) {
    auto* profile = live<UserProfileInfo>(m_rt, "UserProfileInfo");
    if (profile == nullptr || now < m_nextActionAt || m_saved) {
        return;
    }
    // Typing and saving happen in separate calls with the pause between them. m_saved prevents a
    // second press while the panel is still closing or open.
    if (!m_typed) {
        runtime::ScriptCommand type;
        type.kind = runtime::ScriptCommand::Kind::Type;
        type.target = profile->Nameholder.ref().object().path();
        type.text = kPlayerName;
        m_rt.runCommandNow(type);
        m_typed = true;
        m_nextActionAt = now + kActionPause;
        return;
    }
    if (isOn(profile->Savebutton) && press(profile->Savebutton.object().path(), now)) {
        m_saved = true;
        say(std::string("profile saved as \"") + kPlayerName + "\"");
    }
}

// The first level button that is open and whose level is not completed yet.
bool CampaignAutoplay::pickLevel(double now) {
    auto* panel = live<LevelSelection>(m_rt, "LevelSelection");
    // The pause is tested here as well as in press. A false from press further down can therefore
    // only be a failed click, which has already ended the run.
    if (panel == nullptr || !panel->object().activeInHierarchy() || now < m_nextActionAt) {
        return false;
    }
    const std::string base = panel->object().path() + "/" + kLevelButtonPrefix;
    for (int level = 0; level < kLevels; ++level) {
        // Button names count from 1 and level flags from 0, so level 2 belongs to the button
        // "Level3". A missing or locked button is passed over.
        engine::Object* button = m_rt.find(base + std::to_string(level + 1));
        auto* part = button != nullptr ? button->get<engine::Button>() : nullptr;
        if (part == nullptr || !part->interactable() ||
            m_rt.engine().prefs->getInt(pref_keys::levelFlag(level)) == 1) {
            continue;
        }
        if (press(button->path(), now)) {
            say("level " + std::to_string(level + 1) + " chosen");
        }
        return true;
    }
    // Reached when some level is uncompleted but none of those has a usable button, so waiting in
    // this scene is given up at once.
    finish(1, "no open level left to play with " + std::to_string(completedLevels()) +
                  " of ten completed");
    return true;
}

void CampaignAutoplay::inLevel(GamePlayVorn& game, double now) {
    // After Next there is nothing left to do here until a scene load clears the flag.
    if (m_nextPressed) {
        return;
    }
    if (!m_driving) {
        if (isOn(game.StartBtn) && press(game.StartBtn.object().path(), now)) {
            autopilot(true);
            m_driving = true;
        }
        return;
    }
    if (isOn(game.Complete_Pannel)) {
        levelCompleted(game, now);
    } else if (isOn(game.FailPanel)) {
        finish(1, "level " + std::to_string(LevelSelection::Level_No + 1) + " failed");
    }
}

void CampaignAutoplay::levelCompleted(GamePlayVorn& game, double now) {
    // Switched off so that the next level stands still until its own start button has been
    // pressed.
    autopilot(false);
    double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - m_levelWallStart).count();
    char line[160];
    std::snprintf(line, sizeof line,
                  "level %d completed: %.2f s of game time, %.2f s wall, %d coins",
                  LevelSelection::Level_No + 1, now - m_sceneStart, wall,
                  m_rt.engine().prefs->getInt(pref_keys::kCoins));
    say(line);
    // inLevel returns early once this is set, so this method runs once per scene and gets one try
    // at Next. Clearing the pause makes sure that press does not refuse it as too early.
    m_nextPressed = true;
    m_nextActionAt = now;
    press(game.Complete_Pannel.object().path() + "/" + kNextButton, now);
}

void CampaignAutoplay::campaignOver() {
    int coins = m_rt.engine().prefs->getInt(pref_keys::kCoins);
    // The balance must match exactly, 10 × 1000 = 10000. Coins held before the campaign or spent
    // during it fail the run even with every level completed.
    if (coins != kLevels * 1000) {
        finish(1, "campaign over, but \"coins\" reads " + std::to_string(coins) + ", not " +
                      std::to_string(kLevels * 1000));
        return;
    }
    finish(0, "campaign completed: all ten levels, " + std::to_string(coins) + " coins");
}

}  // namespace app
