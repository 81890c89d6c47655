// Frame cost of a level's real content: GamePlayed at one level, set up as `--scene GamePlayed
// --level N --autoplay` sets it up, driven by the autoplay from its Start button to the
// completion panel. One iteration is the whole drive; the counters give the per-frame split
// into logic and physics (median and 99th percentile) and the allocations per frame.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <sstream>

#include "app/autoplay.hpp"
#include "app/game_classes.hpp"
#include "app/systems.hpp"
#include "bench/bench_config.hpp"
#include "bench/frame_probe.hpp"
#include "engine/parts/box_collider.hpp"
#include "runtime/runtime.hpp"

namespace {

namespace fs = std::filesystem;

// Frames after the Start button before the measured drive, so that first-use costs are paid.
constexpr int kWarmUpFrames = 60;

class LevelDrive {
  public:
    explicit LevelDrive(int level) {
        m_data =
            fs::temp_directory_path() / ("wildcargo-level-bench-" + std::to_string(::getpid()));
        app::registerGameClasses(m_registry);
        runtime::RuntimeConfig config = bench::runtimeConfig(bench::gameContent(), m_data);
        config.levelIndex = level;
        m_rt = std::make_unique<runtime::Runtime>(m_registry, config);
        probe.install(*m_rt, app::installSystems);
        m_rt->addSurvivor("prefabs/ads_manager.json");
        m_rt->start("GamePlayed");
        auto autoplay = std::make_unique<app::Autoplay>(*m_rt, m_said);
        m_autoplay = autoplay.get();
        m_rt->addSystem(std::move(autoplay));
    }
    ~LevelDrive() {
        m_rt.reset();
        fs::remove_all(m_data);
    }

    // Plays the intro until the autoplay has pressed Start, then a few frames more.
    bool reachDrive() {
        while (m_said.str().find("start") == std::string::npos) {
            if (m_autoplay->result()) {
                return false;
            }
            m_rt->step();
        }
        for (int i = 0; i < kWarmUpFrames; ++i) {
            m_rt->step();
        }
        return !m_autoplay->result();
    }

    // Drives on, recording every frame, until the autoplay ends the run; true when completed.
    bool driveToTheEnd() {
        while (!m_autoplay->result()) {
            probe.step(*m_rt);
        }
        return *m_autoplay->result() == 0;
    }

    // What the frame has to deal with once the level is on.
    std::string describeLiveContent() const {
        size_t objects = 0;
        size_t triggers = 0;
        size_t colliders = 0;
        m_rt->forEachRoot([&](engine::Object& root) {
            runtime::forEachObject(root, [&](engine::Object& obj) {
                if (!obj.activeInHierarchy()) {
                    return;
                }
                ++objects;
                if (auto* box = obj.get<engine::BoxCollider>(); box != nullptr && box->enabled()) {
                    ++(box->isTrigger ? triggers : colliders);
                }
            });
        });
        return std::to_string(objects) + " active objects, " + std::to_string(colliders) +
               " solid boxes, " + std::to_string(triggers) + " triggers";
    }

    std::string said() const { return m_said.str(); }

    bench::FrameProbe probe;

  private:
    fs::path m_data;
    engine::ClassRegistry m_registry;
    std::unique_ptr<runtime::Runtime> m_rt;
    std::ostringstream m_said;
    app::Autoplay* m_autoplay = nullptr;
};

void BM_LevelDrive(benchmark::State& state) {
    int level = static_cast<int>(state.range(0));
    LevelDrive drive(level);
    if (!drive.reachDrive()) {
        state.SkipWithError(("the autoplay never started the drive:\n" + drive.said()).c_str());
        return;
    }
    std::string content = drive.describeLiveContent();
    bool completed = false;
    for (auto _ : state) {
        completed = drive.driveToTheEnd();
    }
    if (!completed) {
        state.SkipWithError(("the drive did not complete:\n" + drive.said()).c_str());
        return;
    }
    drive.probe.report(state);
    state.SetLabel("level " + std::to_string(level) + ": " + content);
}
// Level index 7 (Level08) is the busiest: the most live objects and triggers, the dearest frame.
BENCHMARK(BM_LevelDrive)
    ->DenseRange(0, 9)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
