#include "app/game_classes.hpp"

#include "ads/ads_manager.hpp"
#include "engine/parts/builtin_parts.hpp"
#include "frontend/level_selection.hpp"
#include "gameplay/game_play_vorn.hpp"
#include "truck/player_vorn.hpp"

namespace app {

void registerGameClasses(engine::ClassRegistry& registry) {
    engine::registerBuiltinParts(registry);
    registry.add<LevelSelection>();
    registry.add<GamePlayVorn>();
    registry.add<PlayerVORN>();
    registry.add<AdsManager>();
}

}  // namespace app
