#pragma once
// The running engine's log.

#include "engine/services/log.hpp"

namespace engine {

Log& log();

}  // namespace engine
