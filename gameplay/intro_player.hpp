#pragma once
// The level intros: the chosen level's intro starts with the scene, and the skip buttons of the
// first four cut theirs short. Each intro and its skip are data on the level's root
// (LevelScript), played as the controller's own sequences, so that a skip's stop of every
// controller sequence ends the intro with the rest.

class GamePlayVorn;
class PauseMenu;

class IntroPlayer {
  public:
    // `menu` tells whether a scene load is under way, which no skip may stop.
    IntroPlayer(GamePlayVorn& game, const PauseMenu& menu) : m_game(game), m_menu(menu) {}

    void start(int levelIndex);
    // Offline, or with a Home, Restart or Next load under way, the skip does nothing at all;
    // without an ads manager it only logs. A skip does not look at how far its intro has got.
    void skip(int levelIndex);

  private:
    // The gate shared by the four skips: true when the skip may go ahead.
    bool skipAllowed() const;

    GamePlayVorn& m_game;
    const PauseMenu& m_menu;
};
