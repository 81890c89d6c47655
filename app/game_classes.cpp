#include "app/game_classes.hpp"

#include "ads/ads_manager.hpp"
#include "ads/ump_manager.hpp"
#include "engine/parts/builtin_parts.hpp"
#include "frontend/countingprogress.hpp"
#include "frontend/level_selection.hpp"
#include "frontend/loading_bar.hpp"
#include "frontend/main_menu_vorn.hpp"
#include "frontend/startgame.hpp"
#include "frontend/user_profile_info.hpp"
#include "gameplay/game_play_vorn.hpp"
#include "truck/chase_camera.hpp"
#include "truck/player_vorn.hpp"

namespace app {

void registerGameClasses(engine::ClassRegistry& registry) {
    engine::registerBuiltinParts(registry);
    registry.add<startgame>();
    registry.add<countingprogress>();
    registry.add<LoadingBar>();
    registry.add<MainMenu_Vorn>();
    registry.add<LevelSelection>();
    registry.add<UserProfileInfo>();
    registry.add<GamePlayVorn>();
    registry.add<PlayerVORN>();
    registry.add<ChaseCamera>();
    registry.add<AdsManager>();
    registry.add<UmpManager>();
}

}  // namespace app
