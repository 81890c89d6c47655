#pragma once
// One voiced animal call: a buzzy source (pitch pulses plus breath) through three formant
// filters, with pitch, loudness and vowel moving over the call. The animal calls are shapes of
// this voice.

#include <array>
#include <cstdint>
#include <vector>

#include "audio/synth.hpp"

namespace audio {

struct Formant {
    double hz;
    double q;
    float gain;
};
using Vowel = std::array<Formant, 3>;

struct CallShape {
    double seconds = 1;
    std::vector<synth::Point> pitchHz;   // the fundamental over the call
    std::vector<synth::Point> loudness;  // 0..1 over the call
    std::vector<synth::Point> openness;  // 0 = `closed` vowel, 1 = `open` vowel
    Vowel closed{};
    Vowel open{};
    double vibratoHz = 0;
    double vibratoDepth = 0;  // fraction of the pitch
    double tremoloDepth = 0;  // loudness dip at the vibrato rate, 0..1
    float breath = 0.1f;      // noise mixed into the source
    double roughness = 0;     // random pitch wobble per cycle, fraction of the pitch
};

// Renders the call at the clip rate, mono, unscaled.
std::vector<float> renderCall(const CallShape& shape, uint32_t seed);

}  // namespace audio
