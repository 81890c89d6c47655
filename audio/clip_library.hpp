#pragma once
// The clips that audio sources name, synthesised on first use and kept. A name the game does
// not know plays a short neutral tone and is reported once in the error log; an empty name is
// an empty clip, which plays nothing.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "audio/clip.hpp"
#include "engine/services/thread_start.hpp"

namespace audio {

class ClipLibrary {
  public:
    // Every clip name the game ships.
    static const std::vector<std::string>& names();
    // Synthesises a clip without keeping it (for tools and tests).
    static Clip synthesise(const std::string& name);

    // Main thread only.
    const Clip& get(const std::string& name);
    // The clip if it is already made, without making it or waiting for it; null otherwise.
    const Clip* ifReady(const std::string& name) const;
    // Starts synthesising every shipped clip on worker threads, so that the tunes (a few tenths
    // of a second each) are ready before the first play asks for them. At most kMakers threads
    // work at once; `poll` (each frame) collects what they made and starts the next. A `get`
    // that comes sooner waits for its own clip only, or, where the main thread must not wait
    // (a browser's page), makes it on the spot. Clips no thread could start for are made when
    // asked.
    void preload();
    void poll();

#ifdef __EMSCRIPTEN__
    static constexpr size_t kMakers = 1;  // a browser's worker pool is small
#else
    static constexpr size_t kMakers = 2;
#endif

  private:
    void startMakers();

    std::map<std::string, Clip, std::less<>> m_clips;
    std::map<std::string, engine::AsyncTask<Clip>, std::less<>> m_pending;
    std::deque<std::string> m_queued;  // to be made ahead once a maker is free
};

}  // namespace audio
