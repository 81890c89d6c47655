#include "audio/effects.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/biquad.hpp"
#include "audio/noise.hpp"
#include "audio/synth.hpp"

namespace audio {

namespace {

constexpr double kTau = 2 * std::numbers::pi;

// One combustion stroke: a knock that rings the exhaust and a short valve clatter.
double firingPulse(double t) {
    return std::exp(-t / 0.005) * std::sin(kTau * 140 * t) +
           0.5 * std::exp(-t / 0.002) * std::sin(kTau * 420 * t);
}

}  // namespace

Clip seatbeltChime() {
    Clip clip = synth::silence(1.0, 1);
    constexpr double kHz = 784;  // G5
    for (size_t i = 0; i < clip.frames(); ++i) {
        double t = static_cast<double>(i) / clip.sampleRate;
        // A quick attack, a ring, and silence by the loop point so the next strike is clean.
        double strike = std::min({1.0, t / 0.004, (1.0 - t) / 0.05}) * std::exp(-t / 0.18);
        double tone =
            std::sin(kTau * kHz * t) + 0.35 * std::sin(kTau * 2 * kHz * t) * std::exp(-t / 0.1);
        clip.samples[i] = static_cast<float>(strike * tone);
    }
    synth::scaleToPeak(clip, 0.7f);
    return clip;
}

Clip engineHum() {
    constexpr double kLoop = 1.0;
    constexpr double kOverrun = 0.1;  // rendered past the loop and blended into its start
    Clip clip = synth::silence(kLoop + kOverrun, 1);
    const int rate = clip.sampleRate;
    const double period = 1 / kEngineFiringHz;
    Noise noise(77);
    Biquad rumble(Biquad::Shape::LowPass, 300, 0.7, rate);
    Biquad tone(Biquad::Shape::LowPass, 2000, 0.7, rate);
    // Each stroke a little stronger or weaker than the last, the way a real engine runs uneven.
    std::vector<double> strength(static_cast<size_t>((kLoop + kOverrun) * kEngineFiringHz) + 2);
    for (double& s : strength) {
        s = 0.8 + 0.2 * noise.next();
    }
    for (size_t i = 0; i < clip.frames(); ++i) {
        double t = static_cast<double>(i) / rate;
        auto stroke = static_cast<size_t>(t / period);
        double since = t - stroke * period;
        double pulse = strength[stroke] * firingPulse(since);
        double body = 0.35 * std::sin(kTau * kEngineFiringHz * t) +
                      0.2 * std::sin(kTau * 2 * kEngineFiringHz * t) +
                      0.25 * std::sin(kTau * kEngineFiringHz / 2 * t);
        double growl = rumble.process(noise.next()) * (0.5 + 0.5 * std::exp(-since / 0.006));
        clip.samples[i] = tone.process(static_cast<float>(pulse + body + 0.6 * growl));
    }
    synth::crossfadeLoop(clip, static_cast<size_t>(kLoop * rate),
                         static_cast<size_t>(kOverrun * rate));
    // The knocks push one way more than the other; an offset would thump when the hum starts.
    double mean = 0;
    for (float v : clip.samples) {
        mean += v;
    }
    mean /= static_cast<double>(clip.samples.size());
    for (float& v : clip.samples) {
        v -= static_cast<float>(mean);
    }
    synth::scaleToPeak(clip, 0.8f);
    return clip;
}

Clip neutralTone() {
    Clip clip = synth::silence(0.3, 1);
    for (size_t i = 0; i < clip.frames(); ++i) {
        double t = static_cast<double>(i) / clip.sampleRate;
        clip.samples[i] = static_cast<float>(0.25 * std::sin(kTau * 523.25 * t));
    }
    synth::fadeEnds(clip, 0.02);
    return clip;
}

}  // namespace audio
