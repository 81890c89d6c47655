/*
 * Stores the listener volume unclamped and traces each call, even an unchanged value.
 */
#include "engine/services/audio_listener.hpp"

#include "engine/core/trace.hpp"

namespace engine {

void AudioListener::setVolume(float volume) {
    m_volume = volume;
    if (tracing()) {
        trace("listener", {{"volume", volume}});
    }
}

}  // namespace engine
