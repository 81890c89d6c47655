#pragma once
// The truck's engine sound, muted while the player has no control (completion, instruction
// prompts) and restored when an encounter gives the truck back. `truck` is any reference to the
// truck's object; the settings go to its vehicle controller.

#include "engine/core/scene_ref.hpp"

// The five engine-sound settings to 0: maximum, minimum and idle volume, maximum and minimum pitch.
void muteEngineSound(const engine::SceneRef& truck);
// The same five settings back to the truck's normal 0.7, 0.05, 0.7, 1.75 and 0.75.
void restoreEngineSound(const engine::SceneRef& truck);
