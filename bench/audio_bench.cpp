// The mixer's cost per frame and the synthesis of each clip.

#include <benchmark/benchmark.h>

#include <memory>

#include "audio/clip_library.hpp"
#include "audio/mixer.hpp"

namespace {

constexpr int kRate = 48000;

// One 60 fps frame of sound with N looping sources (every clip in turn) and the engine hum.
void BM_MixFrame(benchmark::State& state) {
    audio::ClipLibrary clips;
    audio::Mixer mixer(clips, kRate);
    std::vector<std::unique_ptr<engine::AudioSource>> sources;
    audio::Mixer::Input input;
    const auto& names = audio::ClipLibrary::names();
    for (const std::string& name : names) {
        clips.get(name);  // synthesis is measured on its own below
    }
    for (int i = 0; i < state.range(0); ++i) {
        auto& s = *sources.emplace_back(std::make_unique<engine::AudioSource>());
        s.clip.name = names[i % names.size()];
        s.loop = true;
        s.pitch = 0.9f + 0.05f * static_cast<float>(i % 5);
        s.play();
        input.sources.push_back(&s);
    }
    engine::VehicleController truck;
    truck.engineRpm = 1800;
    input.vehicle = &truck;
    std::vector<float> block(2 * kRate / 60);
    for (auto _ : state) {
        mixer.mix(input, block);
        benchmark::DoNotOptimize(block.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(block.size() / 2));
}
BENCHMARK(BM_MixFrame)->Arg(1)->Arg(8)->Arg(32);

void BM_SynthesiseClip(benchmark::State& state) {
    const std::string& name = audio::ClipLibrary::names()[state.range(0)];
    state.SetLabel(name);
    for (auto _ : state) {
        audio::Clip clip = audio::ClipLibrary::synthesise(name);
        benchmark::DoNotOptimize(clip.samples.data());
    }
}
BENCHMARK(BM_SynthesiseClip)->DenseRange(0, 8)->Unit(benchmark::kMillisecond);

}  // namespace
