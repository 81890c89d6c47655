#pragma once
// The running engine's game clock.

#include "engine/services/game_clock.hpp"

namespace engine {

GameClock& time();

}  // namespace engine
