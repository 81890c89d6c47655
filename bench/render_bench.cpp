// Frame time of the window's view of a level at 1280×720, at each quality level: the 3D scene,
// the HUD and the GL work they queue (glFinish), on whatever OpenGL ES the machine has. With
// software GL the CPU column is the work of every rasterizer thread together, which a busy
// machine does not change the way it changes the wall time.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>

#include "app/game_classes.hpp"
#include "app/systems.hpp"
#include "bench/alloc_counter.hpp"
#include "bench/bench_config.hpp"
#include "engine/parts/light.hpp"
#include "render/game_view.hpp"
#include "render/platform/gl.hpp"
#include "render/platform/window.hpp"
#include "render/scene/scene_renderer.hpp"
#include "runtime/runtime.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kW = 1280;
constexpr int kH = 720;

// The first level, either during its intro or a while into the drive.
class LevelFixture {
  public:
    LevelFixture(const char* script, double seconds, int memoryMB, int levelIndex) {
        m_data =
            fs::temp_directory_path() / ("wildcargo-render-bench-" + std::to_string(::getpid()));
        std::string why;
        m_window = render::Window::open({"Wild Cargo bench", 1280, 720, false}, true, why);
        if (!m_window) {
            error = why;
            return;
        }
        app::registerGameClasses(m_registry);
        runtime::RuntimeConfig config = bench::runtimeConfig(bench::gameContent(), m_data);
        config.levelIndex = levelIndex;
        m_rt = std::make_unique<runtime::Runtime>(m_registry, config);
        render::PlayerInput& input = app::installPlayerInput(*m_rt);
        app::installSystems(*m_rt);
        m_rt->setScript(runtime::RunScript::parse(script, "bench"));
        m_rt->engine().device.setMemoryMB(memoryMB);
        m_rt->start("GamePlayed");
        auto view = std::make_unique<render::GameView>(*m_rt, input);
        m_view = view.get();
        m_rt->addSystem(std::move(view));
        m_rt->stepUntil(engine::toMicros(seconds));
    }
    ~LevelFixture() {
        m_rt.reset();
        m_window.reset();
        fs::remove_all(m_data);
    }

    // The day look on a large device: the sun casts soft shadows.
    void sunShadows() {
        m_rt->forEachRoot([](engine::Object& root) {
            runtime::forEachObject(root, [](engine::Object& obj) {
                if (auto* light = obj.get<engine::Light>();
                    light != nullptr && light->type == "directional") {
                    light->shadows = "soft";
                }
            });
        });
    }

    // Switches on an object of the scene, e.g. the snow look's cover and snowfall.
    void show(const char* path) {
        if (engine::Object* obj = m_rt->find(path)) {
            obj->setActive(true);
        } else {
            error = std::string("no object ") + path;
        }
    }

    void frame(int quality) {
        m_rt->engine().device.setQualityLevel(quality);
        m_view->draw(kW, kH, kW, kH, 1.0f / 60);
        glFinish();
    }
    const render::SceneRenderer::Stats& stats() const {
        return m_view->sceneRenderer().lastStats();
    }

    std::string error;

  private:
    fs::path m_data;
    std::unique_ptr<render::Window> m_window;
    engine::ClassRegistry m_registry;
    std::unique_ptr<runtime::Runtime> m_rt;
    render::GameView* m_view = nullptr;
};

void runFrames(benchmark::State& state, const char* script, double seconds, bool shadows = false,
               std::initializer_list<const char*> shown = {}, int memoryMB = 4096,
               int levelIndex = 0) {
    LevelFixture level(script, seconds, memoryMB, levelIndex);
    if (shadows) {
        level.sunShadows();
    }
    for (const char* path : shown) {
        level.show(path);
    }
    if (!level.error.empty()) {
        state.SkipWithError(level.error.c_str());
        return;
    }
    int quality = static_cast<int>(state.range(0));
    level.frame(quality);  // textures and meshes are made on the first frame
    uint64_t allocations = bench::allocationCount();
    for (auto _ : state) {
        level.frame(quality);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocationCount() - allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["draw_calls"] = level.stats().drawCalls;
    state.counters["instances"] = level.stats().instances;
    state.counters["triangles"] = static_cast<double>(level.stats().triangles);
}

void BM_RenderLevelIntro(benchmark::State& state) {
    runFrames(state, "", 3);
}
BENCHMARK(BM_RenderLevelIntro)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_RenderLevelDriving(benchmark::State& state) {
    runFrames(state,
              "at 1 call GamePlayVorn.Skip_Button\n+1 click Canvas/StartBtn\n+0.5 autopilot on\n",
              20);
}
BENCHMARK(BM_RenderLevelDriving)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The second level's drive behind the chase view, on a large device (the chase view's far clip
// 200) and on a 2 GB one (110, and no traffic): what the small tier saves.
constexpr const char* kSecondLevelDrive = "at 42 click Canvas/StartBtn\nat 42 autopilot on\n";

void BM_RenderLevel2Driving(benchmark::State& state) {
    runFrames(state, kSecondLevelDrive, 50, false, {}, 4096, 1);
}
BENCHMARK(BM_RenderLevel2Driving)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_RenderLevel2DrivingSmallDevice(benchmark::State& state) {
    runFrames(state, kSecondLevelDrive, 50, false, {}, 2048, 1);
}
BENCHMARK(BM_RenderLevel2DrivingSmallDevice)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_RenderLevelDrivingSunShadows(benchmark::State& state) {
    runFrames(state,
              "at 1 call GamePlayVorn.Skip_Button\n+1 click Canvas/StartBtn\n+0.5 autopilot on\n",
              20, true);
}
BENCHMARK(BM_RenderLevelDrivingSunShadows)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// The snow look's cover and its snowfall: one instanced draw of the flakes on top.
void BM_RenderLevelDrivingInSnow(benchmark::State& state) {
    runFrames(state,
              "at 1 call GamePlayVorn.Skip_Button\n+1 click Canvas/StartBtn\n+0.5 autopilot on\n",
              20, false, {"Environment/Looks/Snow", "Environment/Effects/Snowfall"});
}
BENCHMARK(BM_RenderLevelDrivingInSnow)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
