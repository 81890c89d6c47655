// Writes every clip the game synthesises as a WAV file, plus two renders of the mixer: the
// engine hum over a run up and down the rev range, and several sources at once through the
// limiter. Prints each file's length, peak and RMS level.
//
//   build/wildcargo_clips [OUTPUT_DIR]     (default build/clips)

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "audio/clip_library.hpp"
#include "audio/engine_hum.hpp"
#include "audio/mixer.hpp"
#include "audio/wav_file.hpp"

namespace {

constexpr int kRate = 48000;

void report(const std::filesystem::path& path, const audio::Clip& clip) {
    float peak = 0;
    double energy = 0;
    for (float s : clip.samples) {
        peak = std::max(peak, std::abs(s));
        energy += static_cast<double>(s) * s;
    }
    double rms = clip.samples.empty() ? 0 : std::sqrt(energy / clip.samples.size());
    bool ok = audio::writeWav(path, clip);
    std::printf("%-28s %6.2f s  %d ch  peak %.3f  rms %.3f%s\n", path.filename().c_str(),
                clip.seconds(), clip.channels, peak, rms, ok ? "" : "  (not written)");
}

audio::Clip stereoAt(int rate) {
    audio::Clip clip;
    clip.sampleRate = rate;
    clip.channels = 2;
    return clip;
}

// Ten seconds: rev up under full throttle, then lift off and roll to a stop.
audio::Clip engineSweep(audio::ClipLibrary& clips) {
    audio::Mixer mixer(clips, kRate);
    engine::VehicleController truck;
    audio::Mixer::Input input;
    input.vehicle = &truck;
    audio::Clip out = stereoAt(kRate);
    std::vector<float> block(2 * kRate / 100);
    for (int step = 0; step < 1000; ++step) {
        double t = step / 100.0;
        double up = t < 5 ? t / 5 : 1 - (t - 5) / 4;
        truck.engineRpm =
            static_cast<float>(audio::EngineHum::kIdleRpm + std::clamp(up, 0.0, 1.0) * 2200);
        truck.controls.throttle = t < 5 ? 1.0f : 0.0f;
        truck.speedKmh = static_cast<float>(std::clamp(up, 0.0, 1.0) * 60);
        mixer.mix(input, block);
        out.samples.insert(out.samples.end(), block.begin(), block.end());
    }
    return out;
}

// Every clip at full volume at once, looping: the limiter has to hold it under full scale.
audio::Clip everything(audio::ClipLibrary& clips) {
    audio::Mixer mixer(clips, kRate);
    std::vector<std::unique_ptr<engine::AudioSource>> sources;
    audio::Mixer::Input input;
    for (const std::string& name : audio::ClipLibrary::names()) {
        auto& source = *sources.emplace_back(std::make_unique<engine::AudioSource>());
        source.clip.name = name;
        source.loop = true;
        source.play();
        input.sources.push_back(&source);
    }
    audio::Clip out = stereoAt(kRate);
    out.samples.resize(2 * kRate * 6);
    mixer.mix(input, out.samples);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path dir = argc > 1 ? argv[1] : "build/clips";
    std::filesystem::create_directories(dir);
    audio::ClipLibrary clips;
    for (const std::string& name : audio::ClipLibrary::names()) {
        report(dir / (name + ".wav"), clips.get(name));
    }
    report(dir / "mix_engine_sweep.wav", engineSweep(clips));
    report(dir / "mix_everything.wav", everything(clips));
    return 0;
}
