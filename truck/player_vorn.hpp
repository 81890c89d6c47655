#pragma once
// The behaviour on the player's truck: turns contacts with tagged volumes into game events on
// the gameplay controller, and hands the truck to the player when the start button is pressed.

#include "engine/behaviour.hpp"
#include "engine/class_registry.hpp"
#include "engine/scene_ref.hpp"

class GamePlayVorn;

class PlayerVORN : public engine::Behaviour {
  public:
    static constexpr const char* kKind = "PlayerVORN";
    static void describe(engine::ClassBuilder<PlayerVORN>& c);

    engine::PartRef<GamePlayVorn> GameVorn;
    engine::SceneRef plyer;

    // Releases the truck (no longer kinematic) and shows the driving controls.
    void instruction_OK();
};
