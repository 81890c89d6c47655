#pragma once
// The running engine's queue of timed callbacks (sequence steps and delayed calls).

#include "engine/core/scheduler.hpp"

namespace engine {

Scheduler& scheduler();

}  // namespace engine
