/*
 * Writes the truck's five engine-sound settings to its vehicle controller. Both public functions
 * go through one helper and differ only in the fixed values they pass.
 */
#include "gameplay/engine_sound.hpp"

#include "engine/parts/vehicle_controller.hpp"

namespace {

// The five settings, in the order they are always set.
struct EngineSound {
    float maxVolume, minVolume, idleVolume, maxPitch, minPitch;
};

void setEngineSound(const engine::SceneRef& truck, const EngineSound& sound) {
    auto vehicle = truck.get<engine::VehicleController>();
    vehicle->setMaxEngineSoundVolume(sound.maxVolume);
    vehicle->setMinEngineSoundVolume(sound.minVolume);
    vehicle->setIdleEngineSoundVolume(sound.idleVolume);
    vehicle->setMaxEngineSoundPitch(sound.maxPitch);
    vehicle->setMinEngineSoundPitch(sound.minPitch);
}

}  // namespace

void muteEngineSound(const engine::SceneRef& truck) {
    setEngineSound(truck, {0, 0, 0, 0, 0});
}

void restoreEngineSound(const engine::SceneRef& truck) {
    // Fixed values, not those in force before the mute: the 0.85 maximum volume that Engine_Start
    // sets comes back as 0.7.
    setEngineSound(truck, {0.7f, 0.05f, 0.7f, 1.75f, 0.75f});
}
