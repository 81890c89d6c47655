// Hot paths of the engine layer: a frame step, the sequence scheduler, scene loading.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/game_classes.hpp"
#include "app/systems.hpp"
#include "engine/core/behaviour.hpp"
#include "engine/engine.hpp"
#include "runtime/runtime.hpp"

namespace {

namespace fs = std::filesystem;

// Touches its object every frame and keeps a sequence waiting, like a typical behaviour.
class Spinner : public engine::Behaviour {
  public:
    static constexpr const char* kKind = "Spinner";
    static void describe(engine::ClassBuilder<Spinner>& /*c*/) {}
    // Each Spinner keeps one sequence pending for its whole life, so the 500 of them in the frame
    // benchmark put 500 waits in the scheduler besides their per-frame updates.
    void start() override { startSequence("idle", idle()); }
    void update() override { object().localRotation = object().localRotation * step; }

  private:
    engine::Quat step = engine::Quat::axisAngle({0, 1, 0}, 0.01f);
    engine::TimedSequence idle() {
        // The loop never returns: when one wait ends the next begins, so the sequence stays
        // pending however long the benchmark runs.
        for (;;) {
            co_await engine::wait(1000);
        }
    }
};

// Holds many sequences whose waits all end far in the future.
class Waiter : public engine::Behaviour {
  public:
    static constexpr const char* kKind = "Waiter";
    static void describe(engine::ClassBuilder<Waiter>& /*c*/) {}
    void startMany(int count) {
        for (int i = 0; i < count; ++i) {
            // Every wait gets its own length, 1 ms after the one before: a count of 100000 spreads
            // them from 1000 s to 1099.999 s.
            startSequence("wait", longWait(1000 + i * 0.001));
        }
    }

  private:
    engine::TimedSequence longWait(double seconds) { co_await engine::wait(seconds); }
};

// A throwaway content folder holding the single scene "Bench". Declare it before the runtime or
// loader that reads it, so that it is destroyed after them. The name depends only on the process
// id, so two alive at once in one process would share a folder.
struct BenchContent {
    fs::path dir;
    explicit BenchContent(const nlohmann::json& scene) {
        dir = fs::temp_directory_path() / ("wildcargo-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir / "scenes");
        // The unnamed stream closes at the end of the statement, so the file is complete before a
        // loader opens it.
        std::ofstream(dir / "scenes" / "index.json") << R"({"scenes": ["Bench"]})";
        std::ofstream(dir / "scenes" / "Bench.json") << scene.dump();
    }
    ~BenchContent() { fs::remove_all(dir); }
};

// Objects stand in a row along x, one unit apart. Each has a box mesh, and the first `behaviours`
// of them also get a Spinner.
nlohmann::json sceneOf(int objects, int behaviours) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < objects; ++i) {
        nlohmann::json obj = {{"name", "O" + std::to_string(i)},
                              {"position", {i * 1.0, 0, 0}},
                              {"parts", nlohmann::json::array()}};
        obj["parts"].push_back({{"kind", "MeshRenderer"}, {"shape", "box"}});
        if (i < behaviours) {
            obj["parts"].push_back({{"kind", "Spinner"}});
        }
        list.push_back(obj);
    }
    return {{"objects", list}};
}

runtime::RuntimeConfig configFor(const fs::path& content) {
    runtime::RuntimeConfig config;
    config.contentDir = content;
    // Inside the content folder, so BenchContent's destructor removes the data too.
    config.dataDir = content / "data";
    config.memoryMB = 4096;
    config.echoLog = false;
    return config;
}

void registerBenchClasses(engine::ClassRegistry& registry) {
    app::registerGameClasses(registry);
    registry.add<Spinner>();
    registry.add<Waiter>();
}

void BM_FrameStep(benchmark::State& state) {
    BenchContent content(sceneOf(2000, 500));
    engine::ClassRegistry registry;
    registerBenchClasses(registry);
    runtime::Runtime rt(registry, configFor(content.dir));
    app::installSystems(rt);
    rt.start("Bench");
    // One untimed step first, which keeps work done only in the first frame out of the figures.
    rt.step();
    for (auto _ : state) {
        rt.step();
    }
    state.SetLabel("2000 objects, 500 behaviours");
}
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond);

// A frame in which none of the pending sequences is due.
void BM_FrameWithPendingSequences(benchmark::State& state) {
    BenchContent content(
        nlohmann::json{{"objects", {{{"name", "W"}, {"parts", {{{"kind", "Waiter"}}}}}}}});
    engine::ClassRegistry registry;
    registerBenchClasses(registry);
    runtime::Runtime rt(registry, configFor(content.dir));
    rt.start("Bench");
    rt.step();
    auto* waiter = rt.find("W")->get<Waiter>();
    waiter->startMany(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        rt.step();
    }
    state.SetLabel(std::to_string(state.range(0)) + " pending");
}
// Ten times the sequences between the two runs shows whether idle waits add to a frame's cost.
BENCHMARK(BM_FrameWithPendingSequences)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_LoadScene(benchmark::State& state) {
    BenchContent content(sceneOf(5000, 0));
    engine::ClassRegistry registry;
    registerBenchClasses(registry);
    runtime::SceneLoader loader(registry, content.dir);
    for (auto _ : state) {
        // The result dies at the end of each iteration, so releasing what it owns is timed along
        // with the load.
        auto scene = loader.load("Bench", {});
        benchmark::DoNotOptimize(scene);
    }
    state.SetLabel("5000 objects");
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines the program's main, so other bench files linked into the same binary may only register
// benchmarks.
BENCHMARK_MAIN();
