#include "audio/audio_system.hpp"

#include <algorithm>

#include "audio/engine_hum.hpp"
#include "engine/core/scene_tree.hpp"
#include "runtime/world.hpp"

namespace audio {

namespace {

// Long stretches (a null output after a slow frame) are mixed in blocks of this many frames,
// so the buffer stays small and volume ramps stay short.
constexpr size_t kBlockFrames = 2048;

// The controller's hum is the truck's engine sound. A source on the truck naming the engine clip
// would play it a second time, deaf to rpm and to the engine-sound mute, so it is left out.
bool isTruckEngine(const engine::AudioSource& source, const engine::Object* truck) {
    if (truck == nullptr || source.clip.name != EngineHum::kClip) {
        return false;
    }
    for (const engine::Object* o = &source.object(); o != nullptr; o = o->parent()) {
        if (o == truck) {
            return true;
        }
    }
    return false;
}

}  // namespace

AudioSystem::AudioSystem(std::unique_ptr<AudioOutput> output)
    : m_output(std::move(output)), m_mixer(m_clips, m_output->sampleRate()) {
    // An output that hears nothing needs only the one-shots' lengths, made when they play.
    if (m_output->listens()) {
        m_clips.preload();
    }
}

void AudioSystem::gather(runtime::World& world) {
    m_input.sources.clear();
    engine::Object* truck = world.player();
    for (engine::AudioSource* source : world.tree().active<engine::AudioSource>()) {
        if (!source->enabled()) {
            continue;
        }
        source->awaken();
        if (!isTruckEngine(*source, truck)) {
            m_input.sources.push_back(source);
        }
    }
    auto* vehicle = truck != nullptr ? truck->get<engine::VehicleController>() : nullptr;
    m_input.vehicle = vehicle != nullptr && vehicle->enabled() ? vehicle : nullptr;
    m_input.listenerVolume = world.engine().listener.volume();
}

void AudioSystem::render(runtime::World& world) {
    m_clips.poll();
    gather(world);
    size_t wanted = m_output->framesWanted(engine::toSeconds(world.engine().clock.unscaledDelta()));
    if (!m_output->listens()) {
        m_mixer.advance(m_input, wanted);
        return;
    }
    while (wanted > 0) {
        size_t frames = std::min(wanted, kBlockFrames);
        m_buffer.resize(2 * frames);
        m_mixer.mix(m_input, m_buffer);
        m_output->submit(m_buffer);
        wanted -= frames;
    }
}

}  // namespace audio
