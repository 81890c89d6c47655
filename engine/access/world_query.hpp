#pragma once
// The solid scenery's answers; the null service (nothing solid) when no physics runs.

#include "engine/services/world_query.hpp"

namespace engine {

const WorldQuery& worldQuery();

}  // namespace engine
