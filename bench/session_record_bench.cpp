// What recording a session costs a window frame: the first level's drive, each iteration one
// game step and one drawn frame at quality 0, without a record (0) and with one (1) into which
// the player's pad moves every frame, so that every frame writes an input line beside its
// length. BM_SessionRecorderFrame is the recorder's own share alone (a drive line and a frame
// line, through the ring to the writer thread).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "app/game_classes.hpp"
#include "app/session_recording.hpp"
#include "app/systems.hpp"
#include "bench/alloc_counter.hpp"
#include "bench/bench_config.hpp"
#include "render/game_view.hpp"
#include "render/platform/gl.hpp"
#include "render/platform/window.hpp"
#include "runtime/runtime.hpp"

namespace {

namespace fs = std::filesystem;

fs::path scratch(const char* name) {
    fs::path dir = fs::temp_directory_path() /
                   ("wildcargo-session-bench-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

runtime::SessionHeader benchHeader() {
    runtime::SessionHeader header;
    header.content = "bench";
    header.firstScene = "GamePlayed";
    return header;
}

void BM_WindowFrameRecording(benchmark::State& state) {
    bool recording = state.range(0) != 0;
    fs::path data = scratch("frame");
    std::string why;
    auto window = render::Window::open({"Wild Cargo bench", 1280, 720, false}, true, why);
    if (!window) {
        state.SkipWithError(why.c_str());
        return;
    }
    engine::ClassRegistry registry;
    app::registerGameClasses(registry);
    runtime::RuntimeConfig config = bench::runtimeConfig(bench::gameContent(), data);
    auto rt = std::make_unique<runtime::Runtime>(registry, config);
    render::PlayerInput& input = app::installPlayerInput(*rt);
    app::installSystems(*rt);
    std::unique_ptr<runtime::SessionRecorder> recorder;
    if (recording) {
        recorder = runtime::SessionRecorder::create(data / "bench.session", benchHeader(), why);
        input.setRecorder(recorder.get());
        rt->addSystem(std::make_unique<app::FrameRecorder>(*rt, *recorder));
    }
    rt->setScript(runtime::RunScript::parse(
        "at 1 call GamePlayVorn.Skip_Button\n+1 click Canvas/StartBtn\n", "bench"));
    rt->start("GamePlayed");
    auto view = std::make_unique<render::GameView>(*rt, input);
    render::GameView* drawn = view.get();
    rt->addSystem(std::move(view));
    rt->stepUntil(engine::toMicros(4));
    rt->engine().device.setQualityLevel(0);
    auto frame = [&](int n) {
        // A pad moving a little every frame: a drive line every frame while recording.
        input.drive().setGamepad(0.01f * static_cast<float>(n % 50), 0.5f, 0, false);
        rt->step();
        drawn->draw(1280, 720, 1280, 720, 1.0f / 60);
        glFinish();
    };
    frame(0);
    int n = 1;
    uint64_t allocations = bench::allocationCount();
    for (auto _ : state) {
        frame(n++);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocationCount() - allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    input.setRecorder(nullptr);
    if (recorder) {
        recorder->finish();
    }
    rt.reset();
    window.reset();
    fs::remove_all(data);
}
BENCHMARK(BM_WindowFrameRecording)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_SessionRecorderFrame(benchmark::State& state) {
    fs::path dir = scratch("recorder");
    std::string why;
    auto recorder = runtime::SessionRecorder::create(dir / "bench.session", benchHeader(), why);
    runtime::SessionInput drive;
    drive.kind = runtime::SessionInput::Kind::Drive;
    drive.engaged = true;
    int n = 0;
    uint64_t allocations = bench::allocationCount();
    for (auto _ : state) {
        drive.steer = 0.01f * static_cast<float>(n++ % 100) - 0.5f;
        recorder->input(drive);
        recorder->endFrame(16667);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocationCount() - allocations) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    recorder->finish();
    fs::remove_all(dir);
}
// A fixed count keeps the record under its cap, where every line still costs its copy.
BENCHMARK(BM_SessionRecorderFrame)->Iterations(600000)->Unit(benchmark::kNanosecond);

}  // namespace
