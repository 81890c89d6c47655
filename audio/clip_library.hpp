#pragma once
// The clips that audio sources name, synthesised on first use and kept. A name the game does
// not know plays a short neutral tone and is reported once in the error log; an empty name is
// an empty clip, which plays nothing.

#include <future>
#include <map>
#include <string>
#include <vector>

#include "audio/clip.hpp"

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
    // of a second each) are ready before the first play asks for them; a `get` that comes
    // sooner waits for its own clip only. Clips no thread could start for are made when asked.
    void preload();

  private:
    std::map<std::string, Clip, std::less<>> m_clips;
    std::map<std::string, std::future<Clip>, std::less<>> m_pending;
};

}  // namespace audio
