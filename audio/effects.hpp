#pragma once
// The truck's own sounds and the stand-in for a missing clip.

#include "audio/clip.hpp"

namespace audio {

// A soft two-partial chime, one strike per second when looped.
Clip seatbeltChime();
// A diesel idle: firing pulses, their rumble and low harmonics. One second that loops without a
// seam; pitch 1 fires fifty times a second (kEngineFiringHz), and the mixer's pitch follows rpm.
Clip engineHum();
constexpr double kEngineFiringHz = 50;
// A short, quiet beep played in place of a clip name that does not exist.
Clip neutralTone();

}  // namespace audio
