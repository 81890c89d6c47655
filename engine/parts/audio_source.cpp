/*
 * Tracks the play state of a clip in two flags and a playhead. A paused source keeps m_playing
 * set, so isPlaying needs both flags; stop and clipEnded clear both and rewind, the latter without
 * a trace line.
 */
#include "engine/parts/audio_source.hpp"

#include "engine/core/object.hpp"

namespace engine {

void AudioSource::traceOp(const char* op, TraceValue value) const {
    if (tracing()) {
        TraceFields fields = object().traceHeader();
        fields["op"] = op;
        fields["value"] = std::move(value);
        trace("audio", std::move(fields));
    }
}

void AudioSource::play() {
    // Only a paused source resumes where it was; play on one already playing starts the clip over.
    if (!m_paused) {
        playhead = 0;
    }
    m_playing = true;
    m_paused = false;
    traceOp("play", clip.name);
}

void AudioSource::pause() {
    // Pausing a stopped source changes no state but is still traced.
    if (m_playing) {
        m_paused = true;
    }
    traceOp("pause", clip.name);
}

void AudioSource::stop() {
    m_playing = false;
    m_paused = false;
    playhead = 0;
    traceOp("stop", clip.name);
}

void AudioSource::clipEnded() {
    m_playing = false;
    m_paused = false;
    playhead = 0;
}

void AudioSource::awaken() {
    // The m_awoken flag makes this a one-time start, and a source already playing keeps its
    // playhead.
    if (!m_awoken && playOnAwake && !m_playing) {
        m_playing = true;
        playhead = 0;
    }
    m_awoken = true;
}

void AudioSource::setVolume(float value) {
    volume = value;
    traceOp("volume", value);
}

void AudioSource::setClip(const AudioClip& value) {
    clip = value;
    traceOp("clip", value.name);
}

}  // namespace engine
