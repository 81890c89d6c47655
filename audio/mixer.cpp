/*
 * Builds a block in a fixed order: silence, the listed sources, the engine hum, then the limiter
 * over the sum. Sources and hum both go through addClip, which resamples by linear interpolation
 * and ramps the gain from where the last block left it. That gain is kept in m_voices, keyed by
 * source pointer, and in m_engine. advance moves the same playheads without sound and drops the
 * sources' gains, so the next mix fades them in from zero.
 */
#include "audio/mixer.hpp"

#include <algorithm>
#include <cmath>

#include "audio/engine_hum.hpp"

namespace audio {

namespace {

// Gain changes glide over about five milliseconds: long enough not to click, short enough not
// to blunt a sound's attack.
constexpr size_t kRampFrames = 256;
constexpr float kMaxPitch = 3;

// Non-finite input must be caught before the clamp, since std::clamp lets a NaN through and it
// would spread into the summed samples.
float clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

// Keeps a reference to the library, which must outlive the mixer.
Mixer::Mixer(ClipLibrary& clips, int outputRate)
    : m_clips(clips), m_rate(outputRate), m_limiter(outputRate) {}

void Mixer::mix(const Input& input, std::span<float> stereo) {
    std::fill(stereo.begin(), stereo.end(), 0.0f);
    // The marks are cleared first; mixSource sets them again, and voices left unmarked are erased
    // below.
    for (auto& entry : m_voices) {
        entry.second.heard = false;
    }
    float listener = clamp01(input.listenerVolume);
    for (engine::AudioSource* source : input.sources) {
        mixSource(*source, listener, stereo);
    }
    // A source that fell silent starts its next sound from zero gain.
    std::erase_if(m_voices, [](const auto& entry) { return !entry.second.heard; });
    mixEngine(input.vehicle, listener, stereo);
    m_limiter.process(stereo);
}

const Clip* Mixer::playable(engine::AudioSource& source, double& step) {
    if (!source.isPlaying()) {
        return nullptr;
    }
    const Clip& clip = m_clips.get(source.clip.name);
    if (clip.frames() == 0) {
        if (!source.loop) {
            source.clipEnded();
        }
        return nullptr;
    }
    float pitch = std::isfinite(source.pitch) ? std::clamp(source.pitch, 0.0f, kMaxPitch) : 0.0f;
    // At pitch 1 a 44100 Hz clip on a 48000 Hz output moves 44100 / 48000 = 0.91875 clip frames
    // per output frame.
    step = static_cast<double>(pitch) * clip.sampleRate / m_rate;
    return &clip;
}

void Mixer::advance(const Input& input, size_t frames) {
    m_voices.clear();
    double seconds = static_cast<double>(frames) / m_rate;
    for (engine::AudioSource* source : input.sources) {
        if (source->isPlaying() && source->loop) {
            advanceLoop(*source, seconds);
            continue;
        }
        double step = 0;
        const Clip* clip = playable(*source, step);
        if (clip == nullptr || step <= 0) {
            continue;
        }
        const auto length = static_cast<double>(clip->frames());
        // The playhead is in seconds, the sum in clip frames. From 1 s in a 44100 Hz clip, 4800
        // frames at 48000 Hz and pitch 1 give 44100 + 4410 = 48510, or 1.1 s.
        double position =
            std::max(source->playhead * clip->sampleRate, 0.0) + step * static_cast<double>(frames);
        if (position < length) {
            source->playhead = position / clip->sampleRate;
        } else {
            source->clipEnded();
        }
    }
}

// A loop never ends, so it needs no clip made for it (a tune takes tenths of a second): the
// playhead moves on in clip seconds, wrapping only when the clip is already at hand.
void Mixer::advanceLoop(engine::AudioSource& source, double seconds) {
    float pitch = std::isfinite(source.pitch) ? std::clamp(source.pitch, 0.0f, kMaxPitch) : 0.0f;
    double position = std::max(source.playhead, 0.0) + pitch * seconds;
    // Without a ready clip the playhead may run past the loop's end; addClip wraps it once the
    // source is mixed.
    const Clip* clip = m_clips.ifReady(source.clip.name);
    if (clip != nullptr && clip->frames() > 0) {
        position = std::fmod(position, static_cast<double>(clip->frames()) / clip->sampleRate);
    }
    source.playhead = position;
}

void Mixer::mixSource(engine::AudioSource& source, float listener, std::span<float> stereo) {
    double step = 0;
    const Clip* found = playable(source, step);
    if (found == nullptr) {
        return;
    }
    const Clip& clip = *found;
    // A source without a voice gets one at gain 0 here, so its sound fades in.
    Voice& voice = m_voices[&source];
    voice.heard = true;
    float target = clamp01(source.volume) * listener;
    if (step <= 0) {
        // A pitch of zero holds the sound still: nothing to hear, nothing to advance.
        voice.gain = 0;
        return;
    }
    double position = source.playhead * clip.sampleRate;
    bool going = addClip(clip, position, source.loop, {voice.gain, target, step}, stereo);
    voice.gain = target;
    if (going) {
        source.playhead = position / clip.sampleRate;
    } else {
        source.clipEnded();
    }
}

void Mixer::mixEngine(const engine::VehicleController* vehicle, float listener,
                      std::span<float> stereo) {
    if (vehicle == nullptr) {
        m_engine.gain = 0;
        return;
    }
    EngineHum::Level level = EngineHum::level(*vehicle);
    const Clip& clip = m_clips.get(EngineHum::kClip);
    float target = clamp01(level.volume) * listener;
    double step = std::min(level.pitch, kMaxPitch) * clip.sampleRate / m_rate;
    // While the hum is silent its position stands still. A target of 0 after an audible block
    // still reaches addClip once, to fade out.
    if (step <= 0 || (target == 0 && m_engine.gain == 0)) {
        m_engine.gain = 0;
        return;
    }
    addClip(clip, m_enginePosition, true, {m_engine.gain, target, step}, stereo);
    m_engine.gain = target;
}

// Needs a clip of at least one frame, because `last` is an unsigned frames() - 1.
bool Mixer::addClip(const Clip& clip, double& position, bool loop, const Ramp& ramp,
                    std::span<float> stereo) {
    const auto frames = static_cast<double>(clip.frames());
    const size_t last = clip.frames() - 1;
    const size_t count = stereo.size() / 2;
    const size_t rampFrames = std::min(count, kRampFrames);
    double pos = loop ? std::fmod(std::max(position, 0.0), frames) : std::max(position, 0.0);
    for (size_t i = 0; i < count; ++i) {
        if (pos >= frames) {
            if (!loop) {
                break;
            }
            pos = std::fmod(pos, frames);
        }
        auto i0 = static_cast<size_t>(pos);
        // The last frame blends towards the first in a loop, and towards itself in a one-shot.
        size_t i1 = i0 < last ? i0 + 1 : (loop ? 0 : last);
        auto frac = static_cast<float>(pos - static_cast<double>(i0));
        // Counting from i + 1 makes the ramp land exactly on its target: from 0 to 1 over 256
        // frames it runs from 1/256 to 1.
        float gain =
            i < rampFrames ? ramp.from + (ramp.to - ramp.from) * (i + 1) / rampFrames : ramp.to;
        for (int c = 0; c < 2; ++c) {
            float a = clip.at(i0, c);
            stereo[2 * i + c] += gain * (a + (clip.at(i1, c) - a) * frac);
        }
        pos += ramp.step;
    }
    // A loop may leave this at or past the end; the fmod at the start of the next call wraps it.
    position = pos;
    return loop || pos < frames;
}

}  // namespace audio
