#pragma once
// Where the mixed sound goes: the sound card through SDL, or nowhere. The audio system asks how
// much to mix each frame and hands the stereo frames over.

#include <cstddef>
#include <span>

namespace audio {

class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    virtual int sampleRate() const = 0;
    // Stereo frames to mix now; `frameSeconds` is the real time the last frame took.
    virtual size_t framesWanted(double frameSeconds) = 0;
    // Interleaved stereo floats in [-1, 1].
    virtual void submit(std::span<const float> stereo) = 0;
    // False for an output that drops what it is given: the mixer then only moves the
    // playheads on, which ends one-shots at the same time without making a sample.
    virtual bool listens() const { return true; }
};

}  // namespace audio
