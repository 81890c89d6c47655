#pragma once
// The game's three tunes, each a seamless stereo or mono loop: the driving music, the calmer
// menu music and the song on the truck's radio, which sounds like it comes out of a small
// speaker.

#include "audio/clip.hpp"

namespace audio {

Clip gameMusic();
Clip menuMusic();
Clip radioMusic();

}  // namespace audio
