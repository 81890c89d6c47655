#pragma once
// The default sound device through SDL2. Each frame the mixer tops up the device's queue to a
// little more than a frame's worth of sound, so the game thread does all the mixing and the
// sources' state changes only there.

#include <SDL.h>

#include <memory>
#include <string>

#include "audio/audio_output.hpp"

namespace audio {

class SdlAudioOutput : public AudioOutput {
  public:
    // Opens the default device, or answers null and says why in `error`.
    static std::unique_ptr<SdlAudioOutput> open(std::string& error);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    int sampleRate() const override { return m_rate; }
    size_t framesWanted(double frameSeconds) override;
    void submit(std::span<const float> stereo) override;

  private:
    SdlAudioOutput(SDL_AudioDeviceID device, int rate) : m_device(device), m_rate(rate) {}
    SDL_AudioDeviceID m_device;
    int m_rate;
};

}  // namespace audio
