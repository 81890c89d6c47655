/*
 * Fills a class registry with the engine's built-in parts and then with the game's own behaviour
 * classes, from the menus and the loading bar to the truck, the scenery and the ads. One function
 * does all of it on the registry it is given, and nothing is created or run here. Each class is
 * handed over as a template argument alone, which is why its header is included above.
 */
#include "app/game_classes.hpp"

#include "ads/ads_manager.hpp"
#include "ads/ump_manager.hpp"
#include "analytics/crashlytics_init.hpp"
#include "analytics/fire_base_custom_script.hpp"
#include "engine/parts/builtin_parts.hpp"
#include "environment/animation_controller.hpp"
#include "environment/camfar.hpp"
#include "environment/change_truckbody_materials.hpp"
#include "environment/cog_follow.hpp"
#include "environment/dog_follow.hpp"
#include "environment/light_animation.hpp"
#include "environment/light_lod.hpp"
#include "environment/look_at_camera.hpp"
#include "environment/qualityadjusting.hpp"
#include "environment/random_sounds_script.hpp"
#include "environment/scrollwater.hpp"
#include "environment/weather_selection.hpp"
#include "environment/wheelrotator.hpp"
#include "frontend/choice_highlight.hpp"
#include "frontend/countingprogress.hpp"
#include "frontend/level_selection.hpp"
#include "frontend/link_panel.hpp"
#include "frontend/loading_bar.hpp"
#include "frontend/main_menu_vorn.hpp"
#include "frontend/startgame.hpp"
#include "frontend/user_profile_info.hpp"
#include "gameplay/game_play_vorn.hpp"
#include "gameplay/level_script.hpp"
#include "truck/cab_steering_wheel.hpp"
#include "truck/chase_camera.hpp"
#include "truck/player_vorn.hpp"

namespace app {

// The registry belongs to the caller and is changed in place. This function keeps no state of its
// own, so the result depends only on the registry passed in.
void registerGameClasses(engine::ClassRegistry& registry) {
    engine::registerBuiltinParts(registry);
    // No name is passed with a class, here or below. A new behaviour class needs its header and a
    // line in this list before the registry knows of it.
    registry.add<startgame>();
    registry.add<countingprogress>();
    registry.add<LoadingBar>();
    registry.add<ChoiceHighlight>();
    registry.add<LinkPanel>();
    registry.add<MainMenu_Vorn>();
    registry.add<LevelSelection>();
    registry.add<UserProfileInfo>();
    registry.add<GamePlayVorn>();
    registry.add<LevelScript>();
    registry.add<PlayerVORN>();
    registry.add<ChaseCamera>();
    registry.add<CabSteeringWheel>();
    registry.add<AdsManager>();
    registry.add<WeatherSelection>();
    registry.add<ChangeTruckbodyMaterials>();
    registry.add<camfar>();
    registry.add<Qualityadjusting>();
    registry.add<LightLOD>();
    registry.add<LightAnimation>();
    registry.add<Scrollwater>();
    registry.add<wheelrotator>();
    registry.add<LookAtCamera>();
    registry.add<RandomSoundsScript>();
    registry.add<AnimationController>();
    registry.add<DogFollow>();
    registry.add<CogFollow>();
    registry.add<FireBaseCustomScript>();
    registry.add<CrashlyticsInit>();
    registry.add<UmpManager>();
}

}  // namespace app
