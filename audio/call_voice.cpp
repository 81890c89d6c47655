/*
 * Builds a call sample by sample: a saw wave plus noise feeds three band-pass filters in parallel,
 * whose weighted sum is scaled by the loudness curve and the tremolo. The filters glide between
 * the closed and open vowels as openness moves. One noise generator gives both breath and pitch
 * error, so an added draw shifts the values both receive afterwards.
 */
#include "audio/call_voice.hpp"

#include <cmath>
#include <numbers>

#include "audio/biquad.hpp"
#include "audio/noise.hpp"

namespace audio {

namespace {

// Formant filters are retuned every few samples: the vowel moves slowly, the trigonometry is not
// free.
constexpr size_t kRetuneEvery = 32;

Formant blend(const Formant& a, const Formant& b, double w) {
    return {a.hz + (b.hz - a.hz) * w, a.q + (b.q - a.q) * w,
            static_cast<float>(a.gain + (b.gain - a.gain) * w)};
}

}  // namespace

std::vector<float> renderCall(const CallShape& shape, uint32_t seed) {
    const int rate = synth::kClipRate;
    const size_t count = static_cast<size_t>(shape.seconds * rate);
    std::vector<float> out(count, 0.0f);
    std::array<Biquad, 3> filters;
    std::array<float, 3> gains{};
    Noise noise(seed);
    double phase = 0;
    double wobble = 0;
    for (size_t i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / rate;
        // This also fires at i = 0, so the filters are tuned before the first sample reaches them.
        if (i % kRetuneEvery == 0) {
            double w = synth::contour(shape.openness, t);
            for (size_t k = 0; k < filters.size(); ++k) {
                Formant f = blend(shape.closed[k], shape.open[k], w);
                filters[k].set(Biquad::Shape::BandPass, f.hz, f.q, rate);
                gains[k] = f.gain;
            }
        }
        double lfo = std::sin(2 * std::numbers::pi * shape.vibratoHz * t);
        double hz = synth::contour(shape.pitchHz, t) * (1 + shape.vibratoDepth * lfo + wobble);
        double increment = hz / rate;
        phase += increment;
        // One subtraction is enough while hz stays below the clip rate, since the step is then
        // under one cycle.
        if (phase >= 1) {
            phase -= 1;
            // A new glottal cycle: roughness picks a fresh pitch error for it.
            wobble = shape.roughness * noise.next();
        }
        float source = synth::saw(phase, increment) + shape.breath * noise.next();
        float voiced = 0;
        for (size_t k = 0; k < filters.size(); ++k) {
            voiced += gains[k] * filters[k].process(source);
        }
        // The dip is deepest when lfo is -1: a tremoloDepth of 0.4 swings the gain between 1 and
        // 0.6.
        double tremolo = 1 - shape.tremoloDepth * 0.5 * (1 - lfo);
        out[i] = static_cast<float>(voiced * synth::contour(shape.loudness, t) * tremolo);
    }
    return out;
}

}  // namespace audio
