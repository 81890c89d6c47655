#pragma once
// Level completion over the level table: each level's closing sequence is data on its level
// root (LevelScript); completing a level plays it and mutes the engine, and every closing
// sequence ends by starting the shared reward sequence Complete, which opens the completion
// panel, writes the level's flag and adds the coins. The sequences belong to the controller.

#include "engine/core/scene_ref.hpp"
#include "engine/core/timed_sequence.hpp"
#include "gameplay/truck_contact_handler.hpp"

class GamePlayVorn;

class LevelCompletion {
  public:
    // What one completion pays, every time the reward runs.
    static constexpr int kCoinReward = 1000;

    // The controller's fields the reward drives.
    struct Refs {
        const engine::PartRef<TruckContactHandler>& truck;
        const engine::SceneRef& completePanel;
        const engine::SceneRef& victoryPanel;
    };

    LevelCompletion(GamePlayVorn& game, Refs refs) : m_game(game), m_refs(refs) {}

    // The level with that index is done: its closing sequence starts, then the engine is muted.
    void complete(int levelIndex);
    // Starts Complete.
    void reward();

  private:
    engine::TimedSequence Complete();

    GamePlayVorn& m_game;
    Refs m_refs;
};
