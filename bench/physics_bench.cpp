// One physics step of a level-sized world: the truck driving, 200 static boxes of scenery, 20
// traffic cars on waypoints and trigger zones on a ground plane; a few zones, or as many as a
// whole game's levels hold, most of them switched off, as in the game scene.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/game_classes.hpp"
#include "bench/bench_config.hpp"
#include "engine/parts/vehicle_controller.hpp"
#include "physics/mover_system.hpp"
#include "physics/physics_system.hpp"
#include "physics/physics_world.hpp"
#include "runtime/runtime.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

json box(const std::string& name, json position, json size, bool trigger = false) {
    return {
        {"name", name},
        {"position", std::move(position)},
        {"parts", {{{"kind", "BoxCollider"}, {"size", std::move(size)}, {"isTrigger", trigger}}}}};
}

// `zones` trigger zones, one in `activeEvery` of them active.
json levelScene(int zones, int activeEvery) {
    json objects = json::array();
    objects.push_back({{"name", "Ground"}, {"parts", {{{"kind", "PlaneCollider"}}}}});
    objects.push_back({{"name", "DriveControls"}});
    objects.push_back(
        {{"name", "Truck"},
         {"tag", "Player"},
         {"parts",
          {{{"kind", "RigidBody"}, {"mass", 9000}, {"drag", 0.01}},
           {{"kind", "BoxCollider"}, {"center", {0, 1.7, -0.25}}, {"size", {2.5, 1.8, 9.6}}},
           {{"kind", "VehicleController"}, {"drivingControls", "DriveControls"}}}}});
    // Houses, fences and rocks either side of a 1 km road.
    for (int i = 0; i < 200; ++i) {
        double side = i % 2 == 0 ? -1 : 1;
        objects.push_back(box("Prop" + std::to_string(i), {side * (12 + i % 7 * 6), 1, i * 5.0},
                              {3 + i % 3, 2, 3 + i % 4}));
    }
    // Oncoming and following traffic shuttling along both lanes.
    for (int i = 0; i < 20; ++i) {
        double lane = i % 2 == 0 ? -4 : 4;
        double z = 40 + i * 45;
        objects.push_back({{"name", "Car" + std::to_string(i)},
                           {"tag", "Traffic"},
                           {"position", {lane, 0.75, z}},
                           {"parts",
                            {{{"kind", "RigidBody"}, {"mass", 1200}, {"isKinematic", true}},
                             {{"kind", "BoxCollider"}, {"size", {2, 1.5, 4.5}}},
                             {{"kind", "WaypointFollower"},
                              {"speed", 12},
                              {"loop", true},
                              {"points", {{lane, 0.75, z}, {lane, 0.75, z + 200}}}}}}});
    }
    for (int i = 0; i < zones; ++i) {
        // Five along the road; any more in rows of five in the fields beside it.
        double row = i / 5, z = 150 + (i % 5) * 200.0;
        json zone = box("Zone" + std::to_string(i), {row * 40, 1.5, z}, {10, 3, 6}, true);
        zone["active"] = i % activeEvery == 0;
        objects.push_back(std::move(zone));
    }
    return {{"objects", objects}};
}

struct BenchContent {
    fs::path dir =
        fs::temp_directory_path() / ("wildcargo-physics-bench-" + std::to_string(::getpid()));
    BenchContent(int zones, int activeEvery) {
        fs::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes" / "index.json") << R"({"scenes": ["Level"]})";
        std::ofstream(dir / "scenes" / "Level.json") << levelScene(zones, activeEvery).dump();
    }
    ~BenchContent() { fs::remove_all(dir); }
};

void runLevel(benchmark::State& state, int zones, int activeEvery) {
    BenchContent content(zones, activeEvery);
    engine::ClassRegistry registry;
    app::registerGameClasses(registry);
    runtime::RuntimeConfig config = bench::runtimeConfig(content.dir, content.dir / "data");
    runtime::Runtime rt(registry, config);
    auto owned = std::make_unique<physics::PhysicsSystem>(
        std::vector<fs::path>{fs::path(WILDCARGO_SOURCE_DIR) / "content"});
    physics::PhysicsSystem* physics = owned.get();
    auto movers = std::make_unique<physics::MoverSystem>(&physics->world());
    physics::MoverSystem* mover = movers.get();
    rt.addSystem(std::move(owned));
    rt.addSystem(std::move(movers));
    rt.start("Level");
    auto* vc = rt.find("Truck")->get<engine::VehicleController>();
    vc->controls.throttle = 0.6f;

    constexpr engine::Micros kStep = 1000000 / physics::PhysicsSystem::kStepsPerSecond;
    uint64_t steps = 0;
    for (auto _ : state) {
        // Weave gently so that the wheels keep turning and the truck stays on the road.
        vc->controls.steering = (steps / 120) % 2 == 0 ? 0.1f : -0.1f;
        physics->physics(rt, kStep);
        mover->lateUpdate(rt, kStep);
        ++steps;
    }
    state.SetLabel("truck, 200 static boxes, 20 cars on waypoints, " + std::to_string(zones) +
                   " zones (1 in " + std::to_string(activeEvery) + " active); " +
                   std::to_string(physics->world().bodyCount()) + " bodies, " +
                   std::to_string(physics->world().staticCount()) + " static");
}
void BM_PhysicsStepOfALevel(benchmark::State& state) {
    runLevel(state, 5, 1);
}
BENCHMARK(BM_PhysicsStepOfALevel)->Unit(benchmark::kMicrosecond);

// The step should cost the zones the truck is near, not how many the scene holds.
void BM_PhysicsStepAmongManyZones(benchmark::State& state) {
    runLevel(state, static_cast<int>(state.range(0)), 10);
}
BENCHMARK(BM_PhysicsStepAmongManyZones)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
