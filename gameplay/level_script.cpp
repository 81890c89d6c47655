/*
 * Starts a level's intro and closing steps as named sequences on the controller, and applies its
 * skip steps directly.
 */
#include "gameplay/level_script.hpp"

#include "gameplay/game_play_vorn.hpp"

void LevelScript::startIntro(GamePlayVorn& game) const {
    game.startSequence(intro, introSteps.play(game));
}

void LevelScript::skipIntro(GamePlayVorn& game) const {
    skipSteps.applyAll(game);
}

void LevelScript::startCompletion(GamePlayVorn& game) const {
    game.startSequence(completion, completionSteps.play(game));
}
