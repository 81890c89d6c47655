#pragma once
// Adds sound to a run. Window runs pass `withDevice` and hear the default sound device; if it
// cannot be opened (no sound card, a CI box) the run goes on silently with one log line.
// Without a device the mixer still runs against a null output, which keeps playheads moving
// with frame time; headless runs install neither.

#include "runtime/systems.hpp"
#include "runtime/world.hpp"

namespace audio {

// The system's row in the game's system table.
inline constexpr const char* kAudioSystemName = "audio";

void installAudio(runtime::World& world, runtime::Systems& systems, bool withDevice);

}  // namespace audio
