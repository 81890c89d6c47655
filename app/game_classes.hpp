#pragma once
// Every part kind and behaviour class of the game, registered by name for the scene loader.

#include "engine/core/class_registry.hpp"

namespace app {

void registerGameClasses(engine::ClassRegistry& registry);

}  // namespace app
