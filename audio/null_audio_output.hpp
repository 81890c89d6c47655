#pragma once
// An output with no device, for headless runs and machines without sound: it asks for as much
// sound as real frame time covers and hears none of it, so playheads and the ends of one-shot
// clips keep the same pace as on a sound card.

#include "audio/audio_output.hpp"

namespace audio {

class NullAudioOutput : public AudioOutput {
  public:
    explicit NullAudioOutput(int sampleRate = 48000) : m_rate(sampleRate) {}
    int sampleRate() const override { return m_rate; }
    size_t framesWanted(double frameSeconds) override;
    void submit(std::span<const float> /*stereo*/) override {}
    bool listens() const override { return false; }

  private:
    int m_rate;
    double m_owed = 0;  // the fraction of a frame that the last frame's time left over
};

}  // namespace audio
