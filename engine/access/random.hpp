#pragma once
// The running engine's random numbers (seeded per run).

#include "engine/services/random.hpp"

namespace engine {

Random& random();

}  // namespace engine
