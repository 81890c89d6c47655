#pragma once
// The default sound device through SDL2. Each frame the mixer tops up the device's queue to
// more than the longest recent wait between frames, so the game thread does all the mixing
// (the sources' state changes only there) and a loaded machine's slow frames leave no gaps.

#include <SDL.h>

#include <chrono>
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
    // How much sound to keep queued, from the wall time since the previous top-up.
    double leadSeconds();

    SDL_AudioDeviceID m_device;
    int m_rate;
    std::chrono::steady_clock::time_point m_lastTopUp;
    uint64_t m_topUps = 0;
    double m_worstGap = 0;
};

}  // namespace audio
