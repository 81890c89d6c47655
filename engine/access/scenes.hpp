#pragma once
// The running scene manager; std::logic_error when none runs.

#include "engine/services/scene_manager.hpp"

namespace engine {

SceneManager& scenes();

}  // namespace engine
