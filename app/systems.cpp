#include "app/systems.hpp"

#include "app/data_location.hpp"

#include "physics/autopilot.hpp"
#include "physics/mover_system.hpp"
#include "physics/physics_system.hpp"
#include "physics/scenery_query.hpp"
#include "runtime/cutscene_player.hpp"
#include "sdk/analytics_services.hpp"

namespace app {

render::PlayerInput& installPlayerInput(runtime::Runtime& rt) {
    auto input = std::make_unique<render::PlayerInput>(rt);
    render::PlayerInput& installed = *input;
    installed.installCommands(rt);
    rt.addSystem(std::move(input));
    return installed;
}

void installSystems(runtime::Runtime& rt) {
    sdk::installAnalyticsServices(rt, engine::DependencyStatus::Available);
    rt.addSystem(std::make_unique<runtime::CutscenePlayer>());

    // Tuning files come from the run's content, else the game's own (fixture content has none).
    auto physics = std::make_unique<physics::PhysicsSystem>(
        std::vector<std::filesystem::path>{rt.config().contentDir, installedDataRoot()});
    const physics::PhysicsWorld& world = physics->world();
    rt.addSystem(std::move(physics));
    physics::installSceneryQuery(rt, world);
    rt.addSystem(std::make_unique<physics::MoverSystem>(&world));

    // Added after every other input source, so that its controls win while it is on.
    auto autopilot = std::make_unique<physics::Autopilot>(world);
    autopilot->install(rt);
    rt.addSystem(std::move(autopilot));
}

}  // namespace app
