#pragma once
// The running engine's log.

#include "engine/log.hpp"

namespace engine {

Log& log();

}  // namespace engine
