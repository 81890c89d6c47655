#include "audio/sdl_audio_output.hpp"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {

constexpr int kRate = 48000;
constexpr size_t kBytesPerFrame = 2 * sizeof(float);
// Queued sound kept ahead of the device. It must outlast the longest wait between two frames,
// so it follows the worst recent gap (twice over, plus a margin) and forgets it slowly; the
// floor covers a late frame at 30 fps, the ceiling bounds how late a play call is heard.
constexpr double kMinLeadSeconds = 0.07;
constexpr double kMaxLeadSeconds = 0.5;
constexpr double kLeadMarginSeconds = 0.02;
constexpr double kForgetSeconds = 5;

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = nullptr;  // queued from the game thread
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the card really takes.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(device, kRate));
}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double SdlAudioOutput::leadSeconds() {
    auto now = std::chrono::steady_clock::now();
    if (m_topUps > 0) {
        double gap =
            std::min(std::chrono::duration<double>(now - m_lastTopUp).count(), kMaxLeadSeconds);
        m_worstGap = std::max(gap, m_worstGap * std::exp(-gap / kForgetSeconds));
    }
    m_lastTopUp = now;
    ++m_topUps;
    return std::clamp(2 * m_worstGap + kLeadMarginSeconds, kMinLeadSeconds, kMaxLeadSeconds);
}

size_t SdlAudioOutput::framesWanted(double /*frameSeconds*/) {
    size_t queued = SDL_GetQueuedAudioSize(m_device) / kBytesPerFrame;
    auto lead = static_cast<size_t>(leadSeconds() * m_rate);
    return queued < lead ? lead - queued : 0;
}

void SdlAudioOutput::submit(std::span<const float> stereo) {
    // A device that went away (unplugged) just stops taking sound; the game carries on.
    if (!stereo.empty()) {
        SDL_QueueAudio(m_device, stereo.data(), static_cast<Uint32>(stereo.size_bytes()));
    }
}

}  // namespace audio
