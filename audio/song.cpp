/*
 * Collects notes in beats and turns them into sound only in render, which synthesizes each note on
 * its own and adds it into a silent stereo clip of the loop's full length. One noise generator
 * runs through all the notes in the order they were added, so reordering them changes the noisy
 * instruments even with the same seed.
 */
#include "audio/song.hpp"

#include <cmath>

#include "audio/instruments.hpp"
#include "audio/noise.hpp"
#include "audio/synth.hpp"

namespace audio {

namespace {

// Drums take neither pitch nor held time, so a note's length does not change them.
std::vector<float> play(Instrument instrument, double hz, double held, float velocity,
                        Noise& noise) {
    namespace in = instruments;
    switch (instrument) {
        case Instrument::Pluck:
            return in::pluck(hz, held, velocity, noise);
        case Instrument::Bass:
            return in::bass(hz, held, velocity);
        case Instrument::Pad:
            return in::pad(hz, held, velocity);
        case Instrument::Reed:
            return in::reed(hz, held, velocity);
        case Instrument::Flute:
            return in::flute(hz, held, velocity, noise);
        case Instrument::Organ:
            return in::organ(hz, held, velocity);
        case Instrument::Kick:
            return in::kick(velocity);
        case Instrument::Snare:
            return in::snare(velocity, noise);
        case Instrument::Hat:
            return in::hat(velocity, noise);
    }
    return {};
}

}  // namespace

void Song::note(Instrument instrument, double beat, double lengthBeats, int midi, float velocity,
                float pan) {
    m_notes.push_back({instrument, beat, lengthBeats, midi, velocity, pan});
}

void Song::chord(Instrument instrument, double beat, double lengthBeats, int root,
                 const std::vector<int>& steps, float velocity, float pan) {
    for (int step : steps) {
        note(instrument, beat, lengthBeats, root + step, velocity, pan);
    }
}

Clip Song::render(uint32_t seed) const {
    // At 128 beats a minute a beat lasts 0.46875 s, so 64 beats make a 30 s loop.
    double secondsPerBeat = 60.0 / m_bpm;
    Clip clip = synth::silence(m_beats * secondsPerBeat, 2);
    Noise noise(seed);
    for (const Note& n : m_notes) {
        auto sound = play(n.instrument, synth::midiHz(n.midi), n.lengthBeats * secondsPerBeat,
                          n.velocity, noise);
        // Rounds to the nearest frame: beat 1 at 128 beats a minute is 20671.875 frames at 44100
        // Hz, so it starts at 20672.
        auto at = static_cast<size_t>(std::lround(n.beat * secondsPerBeat * clip.sampleRate));
        synth::addWrapped(clip, sound, at, 1, n.pan);
    }
    return clip;
}

}  // namespace audio
