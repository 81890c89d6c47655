/*
 * Builds the game's systems and hands them to a SystemSet, wiring those that need the physics
 * world to the one PhysicsSystem. The install functions wrap this in a set of their own and commit
 * it.
 */
#include "app/systems.hpp"

#include "app/data_location.hpp"

#include "physics/autopilot.hpp"
#include "physics/mover_system.hpp"
#include "physics/physics_system.hpp"
#include "physics/scenery_query.hpp"
#include "runtime/cutscene_player.hpp"
#include "sdk/analytics_services.hpp"

namespace app {

render::PlayerInput& addPlayerInput(runtime::Runtime& rt, SystemSet& systems) {
    auto input = std::make_unique<render::PlayerInput>(rt);
    // Taken before the pointer is moved away. The set owns the object until commit, so dropping
    // the set uncommitted would leave the returned reference dangling.
    render::PlayerInput& installed = *input;
    installed.installCommands(systems);
    systems.add("player input", std::move(input));
    return installed;
}

void addGameSystems(runtime::Runtime& rt, SystemSet& systems, const SystemSettings& settings) {
    sdk::installAnalyticsServices(
        rt, systems, {rt.config().dataDir, settings.analyticsStatus, settings.crashHandlers});
    systems.add("cutscenes", std::make_unique<runtime::CutscenePlayer>());

    // Tuning files come from the run's content, else the game's own (fixture content has none).
    auto physics = std::make_unique<physics::PhysicsSystem>(
        std::vector<std::filesystem::path>{rt.config().contentDir, installedDataRoot()});
    // Moving the unique_ptr does not move the PhysicsSystem, so this reference stays good for the
    // scenery query, movers and autopilot for as long as that system lives.
    const physics::PhysicsWorld& world = physics->world();
    systems.add("physics", std::move(physics));
    physics::installSceneryQuery(rt, systems, world);
    systems.add("movers", std::make_unique<physics::MoverSystem>(&world));

    auto autopilot = std::make_unique<physics::Autopilot>(world);
    // Must come before the add, which leaves `autopilot` null.
    autopilot->install(rt, systems);
    systems.add("autopilot", std::move(autopilot));
}

render::PlayerInput& installPlayerInput(runtime::Runtime& rt) {
    SystemSet systems(rt);
    render::PlayerInput& input = addPlayerInput(rt, systems);
    systems.commit();
    return input;
}

void installSystems(runtime::Runtime& rt) {
    SystemSet systems(rt);
    addGameSystems(rt, systems, {});
    systems.commit();
}

}  // namespace app
