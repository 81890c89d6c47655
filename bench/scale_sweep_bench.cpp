// One frame of a scene with many static objects: box colliders on plain objects, nine tenths of
// them under inactive roots as the other levels are in GamePlayed, plus the truck from its
// prefab driving wide circles under constant throttle, and a few trigger zones by its start.
// The scene is a generated file in a temporary content folder; loading it is not measured.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/game_classes.hpp"
#include "app/systems.hpp"
#include "bench/bench_config.hpp"
#include "bench/frame_probe.hpp"
#include "engine/parts/vehicle_controller.hpp"
#include "runtime/runtime.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kAreas = 10;  // roots of scenery; only the first is active
constexpr int kWarmUpFrames = 120;

fs::path gameContent() {
    return fs::path(WILDCARGO_SOURCE_DIR) / "content";
}

// The truck prefab without its gameplay behaviour, which binds to the level's game manager;
// the body, the vehicle, its tuning and the cargo are the game's own.
json truckPrefab() {
    json truck = json::parse(std::ifstream(gameContent() / "prefabs" / "truck.json"));
    json parts = json::array();
    for (json& part : truck["parts"]) {
        if (part["kind"] == "PlayerVORN") {
            continue;
        }
        if (part["kind"] == "VehicleController") {
            part["drivingControls"] = "DriveControls";
        }
        parts.push_back(part);
    }
    truck["parts"] = parts;
    return truck;
}

json box(const std::string& name, json position, json size, bool trigger) {
    return {
        {"name", name},
        {"position", std::move(position)},
        {"parts", {{{"kind", "BoxCollider"}, {"size", std::move(size)}, {"isTrigger", trigger}}}}};
}

// Static boxes in rows either side of the truck's circle, the same layout in every area.
json area(int index, int count) {
    json children = json::array();
    for (int i = 0; i < count; ++i) {
        double side = i % 2 == 0 ? -1 : 1;
        double x = side * (300 + (i / 2) % 64 * 4.0);
        double z = (i / 128) * 4.0 - 200;
        children.push_back(box("Prop" + std::to_string(i), {x, 1, z}, {2 + i % 3, 2, 2}, false));
    }
    return {{"name", "Area" + std::to_string(index)},
            {"active", index == 0},
            {"children", std::move(children)}};
}

json sweepScene(int staticObjects) {
    json objects = json::array();
    objects.push_back({{"name", "Ground"}, {"parts", {{{"kind", "PlaneCollider"}}}}});
    objects.push_back({{"name", "DriveControls"}});
    objects.push_back({{"include", "prefabs/truck.json"}});
    for (int i = 0; i < 4; ++i) {
        objects.push_back(box("Zone" + std::to_string(i), {i % 2 == 0 ? -15.0 : 15.0, 1.5, i * 8.0},
                              {6, 3, 6}, true));
    }
    for (int a = 0; a < kAreas; ++a) {
        objects.push_back(area(a, staticObjects / kAreas));
    }
    return {{"objects", objects}};
}

fs::path sweepDir() {
    return fs::temp_directory_path() / ("wildcargo-sweep-bench-" + std::to_string(::getpid()));
}

// A content folder holding the generated scene next to the game's prefabs and tuning files.
struct SweepContent {
    fs::path dir = sweepDir();
    explicit SweepContent(int staticObjects) {
        fs::remove_all(dir);
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "prefabs");
        fs::create_symlink(gameContent() / "materials.json", dir / "materials.json");
        fs::create_directory_symlink(gameContent() / "vehicles", dir / "vehicles");
        for (const auto& entry : fs::directory_iterator(gameContent() / "prefabs")) {
            if (entry.path().filename() != "truck.json") {
                fs::create_symlink(entry.path(), dir / "prefabs" / entry.path().filename());
            }
        }
        std::ofstream(dir / "prefabs" / "truck.json") << truckPrefab().dump();
        std::ofstream(dir / "scenes" / "index.json") << R"({"scenes": ["Sweep"]})";
        std::ofstream(dir / "scenes" / "Sweep.json") << sweepScene(staticObjects).dump();
    }
    ~SweepContent() { fs::remove_all(dir); }
};

// The loaded scene with its truck under way, kept across the runs that Google Benchmark makes
// of one size, so that the big scene loads once.
class SweepWorld {
  public:
    explicit SweepWorld(int staticObjects) : m_content(staticObjects), m_size(staticObjects) {
        app::registerGameClasses(m_registry);
        runtime::RuntimeConfig config = bench::runtimeConfig(m_content.dir, m_content.dir / "data");
        m_rt = std::make_unique<runtime::Runtime>(m_registry, config);
        probe.install(*m_rt, app::installSystems);
        m_rt->start("Sweep");
        auto* vc = m_rt->find("Truck")->get<engine::VehicleController>();
        vc->controls.throttle = 0.4f;
        vc->controls.steering = 0.5f;
        for (int i = 0; i < kWarmUpFrames; ++i) {
            m_rt->step();
        }
    }

    int size() const { return m_size; }
    void step() { probe.step(*m_rt); }
    engine::Vec3 truckPosition() const { return m_rt->find("Truck")->position(); }

    bench::FrameProbe probe;

  private:
    SweepContent m_content;
    engine::ClassRegistry m_registry;
    int m_size;
    std::unique_ptr<runtime::Runtime> m_rt;
};

void BM_ScaleSweepFrame(benchmark::State& state) {
    // Left alive at exit, all but its folder: tearing down the biggest scene takes minutes in
    // today's trigger tracker, and is not what this measures.
    static SweepWorld* world = nullptr;
    int staticObjects = static_cast<int>(state.range(0));
    if (world == nullptr) {
        std::atexit([] { fs::remove_all(sweepDir()); });
    }
    if (world == nullptr || world->size() != staticObjects) {
        delete world;
        world = new SweepWorld(staticObjects);
    }
    world->probe.clear();
    for (auto _ : state) {
        world->step();
    }
    world->probe.report(state);
    engine::Vec3 at = world->truckPosition();
    state.SetLabel(std::to_string(staticObjects) + " static boxes (" +
                   std::to_string(staticObjects / kAreas) + " active), truck at " +
                   std::to_string(static_cast<int>(at.x)) + "," +
                   std::to_string(static_cast<int>(at.z)));
}
BENCHMARK(BM_ScaleSweepFrame)
    ->Arg(2000)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
