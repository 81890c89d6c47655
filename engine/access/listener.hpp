#pragma once
// The running engine's audio listener.

#include "engine/services/audio_listener.hpp"

namespace engine {

AudioListener& listener();

}  // namespace engine
