/*
 * Picks an output and hands it to a new audio system: the sound device if asked for and opened,
 * otherwise the null output. The fallback matters because AudioSystem reads the output's sample
 * rate while it is constructed.
 */
#include "audio/install_audio.hpp"

#include "audio/audio_system.hpp"
#include "audio/null_audio_output.hpp"
#include "audio/sdl_audio_output.hpp"

namespace audio {

void installAudio(runtime::World& world, runtime::Systems& systems, bool withDevice) {
    std::unique_ptr<AudioOutput> output;
    if (withDevice) {
        std::string error;
        output = SdlAudioOutput::open(error);
        if (output == nullptr) {
            world.engine().log.info("audio: no sound device (" + error + "); playing silently");
        }
    }
    if (output == nullptr) {
        output = std::make_unique<NullAudioOutput>();
    }
    systems.add(kAudioSystemName, std::make_unique<AudioSystem>(std::move(output)));
}

}  // namespace audio
