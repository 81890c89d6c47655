#pragma once
// The sound back end of a run: in the render phase of each frame it gathers the audible
// sources of the scene and the survivors and the truck's engine, mixes them under the listener
// volume and hands the result to its output.

#include <memory>
#include <vector>

#include "audio/audio_output.hpp"
#include "audio/clip_library.hpp"
#include "audio/mixer.hpp"
#include "runtime/system.hpp"

namespace audio {

class AudioSystem : public runtime::System {
  public:
    explicit AudioSystem(std::unique_ptr<AudioOutput> output);

    void render(runtime::World& rt) override;

  private:
    void gather(runtime::World& rt);

    ClipLibrary m_clips;
    std::unique_ptr<AudioOutput> m_output;
    Mixer m_mixer;
    Mixer::Input m_input;
    std::vector<float> m_buffer;
};

}  // namespace audio
