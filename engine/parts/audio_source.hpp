#pragma once
// A sound emitter: a clip that plays, pauses and stops at a volume, under the listener volume.

#include "engine/core/class_registry.hpp"

namespace engine {

class AudioSource : public Part {
  public:
    WC_CLASS(AudioSource);

    WC_FIELD(AudioClip, clip);
    WC_FIELD(float, volume) = 1;
    WC_FIELD(float, pitch) = 1;
    WC_FIELD(bool, loop) = false;
    WC_FIELD(bool, playOnAwake) = false;

    // Each is one `audio` trace line.
    void play();
    void pause();
    void stop();
    void setVolume(float value);
    void setClip(const AudioClip& value);

    bool isPlaying() const { return m_playing && !m_paused; }
    bool isPaused() const { return m_paused; }
    // Position in the clip, in seconds of the clip, since the last play from the start; the mixer
    // advances it and wraps it when the source loops.
    double playhead = 0;

    // Back-end calls, not the game's, so neither writes a trace line.
    // The mixer reached the end of a clip that does not loop: the source stops.
    void clipEnded();
    // The source's object is active for the first time: starts it if it plays on awake.
    void awaken();

  private:
    void traceOp(const char* op, TraceValue value) const;
    bool m_playing = false;
    bool m_paused = false;
    bool m_awoken = false;
};

}  // namespace engine
