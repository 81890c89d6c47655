#pragma once
// A loop of music written as notes on a beat grid and rendered to a stereo clip. Notes that
// ring past the end of the loop wrap to its start, so the clip loops without a seam.

#include <cstdint>
#include <vector>

#include "audio/clip.hpp"

namespace audio {

enum class Instrument { Pluck, Bass, Pad, Reed, Flute, Organ, Kick, Snare, Hat };

class Song {
  public:
    Song(double bpm, int beats) : m_bpm(bpm), m_beats(beats) {}

    // `midi` is ignored by the drums; `pan` runs from -1 (left) to 1 (right).
    void note(Instrument instrument, double beat, double lengthBeats, int midi, float velocity,
              float pan = 0);
    // The notes of a chord from `root`, given as semitone steps.
    void chord(Instrument instrument, double beat, double lengthBeats, int root,
               const std::vector<int>& steps, float velocity, float pan = 0);

    int beats() const { return m_beats; }
    Clip render(uint32_t seed) const;

  private:
    struct Note {
        Instrument instrument;
        double beat;
        double lengthBeats;
        int midi;
        float velocity;
        float pan;
    };
    double m_bpm;
    int m_beats;
    std::vector<Note> m_notes;
};

}  // namespace audio
