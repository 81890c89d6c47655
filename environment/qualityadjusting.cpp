/*
 * Applies the device tier's far clip to a camera and its traffic setting to the current level,
 * once. The work needs the registered gameplay controller, so start does it if it can and update
 * keeps checking until it has been done.
 */
#include "environment/qualityadjusting.hpp"

#include <string>

#include "engine/access/device.hpp"
#include "engine/access/log.hpp"
#include "frontend/level_selection.hpp"
#include "gameplay/game_play_vorn.hpp"

void Qualityadjusting::start() {
    if (GamePlayVorn::instance != nullptr) {
        adjust();
    }
}

// Reached only when this behaviour started before the controller: the first frame in which the
// controller has registered does the work instead.
void Qualityadjusting::update() {
    if (!m_done && GamePlayVorn::instance != nullptr) {
        adjust();
    }
}

void Qualityadjusting::adjust() {
    // Set before the work, so a level without a traffic entry logs its error once, not every
    // frame.
    m_done = true;
    const engine::TierSettings& tier = engine::device().tierSettings();
    mycam->setFarClip(tier.adjustedFarClip);
    setTraffic(tier.levelTraffic);
}

void Qualityadjusting::setTraffic(bool on) {
    const GamePlayVorn& game = *GamePlayVorn::instance;
    const int level = LevelSelection::Level_No;
    const engine::SceneRef* traffic = game.levelTraffic(level);
    if (traffic == nullptr) {
        engine::log().error(object().path() + ": GamePlayVorn.traffic has " +
                            std::to_string(game.traffic.size()) + " entries, none for level " +
                            std::to_string(level));
        // The far clip has already been applied and stays.
        return;
    }
    traffic->setActive(on);
}
