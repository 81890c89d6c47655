#include "app/game_classes.hpp"

#include "engine/parts/builtin_parts.hpp"
#include "frontend/level_selection.hpp"

namespace app {

void registerGameClasses(engine::ClassRegistry& registry) {
    engine::registerBuiltinParts(registry);
    registry.add<LevelSelection>();
}

}  // namespace app
