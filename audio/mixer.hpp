#pragma once
// Mixes every playing audio source and the truck's engine hum into interleaved float stereo,
// under the listener volume. Pure: no device, so tests and tools render it into a buffer. It
// advances each source's playhead by what it mixed; a non-looping source that reaches the end
// of its clip stops.

#include <span>
#include <unordered_map>
#include <vector>

#include "audio/clip_library.hpp"
#include "audio/limiter.hpp"
#include "engine/parts/audio_source.hpp"
#include "engine/parts/vehicle_controller.hpp"

namespace audio {

class Mixer {
  public:
    struct Input {
        std::vector<engine::AudioSource*> sources;           // the audible ones this frame
        const engine::VehicleController* vehicle = nullptr;  // the truck's engine, if running
        float listenerVolume = 1;
    };

    Mixer(ClipLibrary& clips, int outputRate);
    int outputRate() const { return m_rate; }

    // Fills `stereo` (two floats a frame) with the next stretch of sound.
    void mix(const Input& input, std::span<float> stereo);
    // Moves every playing source on by `frames` output frames as mix would, making no sound.
    void advance(const Input& input, size_t frames);

  private:
    // What the mixer remembers of a voice between blocks: the gain it reached, so a change of
    // volume ramps over the next block instead of stepping.
    struct Voice {
        float gain = 0;
        bool heard = false;
    };
    struct Ramp {
        float from;
        float to;
        double step;  // clip frames per output frame
    };

    void mixSource(engine::AudioSource& source, float listener, std::span<float> stereo);
    // The clip frames a source moves per output frame, 0 when it is held still; null when it
    // has nothing to play (a one-shot then ends).
    const Clip* playable(engine::AudioSource& source, double& step);
    void advanceLoop(engine::AudioSource& source, double seconds);
    void mixEngine(const engine::VehicleController* vehicle, float listener,
                   std::span<float> stereo);
    // Adds the clip from `position` (clip frames) at a ramped gain; false when a one-shot ran out.
    static bool addClip(const Clip& clip, double& position, bool loop, const Ramp& ramp,
                        std::span<float> stereo);

    ClipLibrary& m_clips;
    int m_rate;
    Limiter m_limiter;
    std::unordered_map<const engine::AudioSource*, Voice> m_voices;
    Voice m_engine;
    double m_enginePosition = 0;
};

}  // namespace audio
