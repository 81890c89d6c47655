#pragma once
// A sound held in memory: float samples in [-1, 1], interleaved when stereo. Every clip the game
// plays is one of these, synthesised by our own code.

#include <cstddef>
#include <vector>

namespace audio {

struct Clip {
    int sampleRate = 44100;
    int channels = 1;  // 1 or 2
    std::vector<float> samples;

    size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
    double seconds() const { return static_cast<double>(frames()) / sampleRate; }
    // Sample of `channel` at `frame`; mono clips answer the same sample on both channels.
    float at(size_t frame, int channel) const {
        return samples[frame * channels + (channels == 2 ? channel : 0)];
    }
};

}  // namespace audio
