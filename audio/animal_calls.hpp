#pragma once
// The farm animals and the crow, each a short loopable clip of a few calls with silence
// between, so that a source looping it for a few seconds sounds like the animal calling.

#include "audio/clip.hpp"

namespace audio {

Clip goatCall();
Clip cowCall();
Clip crowCall();
Clip sheepCall();

}  // namespace audio
