#pragma once
// What the device running the game reports: memory, network, platform.

#include "engine/services/device.hpp"

namespace engine {

Device& device();

}  // namespace engine
