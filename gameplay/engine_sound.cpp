/*
 * Switches a truck's five engine-sound settings between silence and fixed normal levels, through
 * its vehicle controller.
 */
#include "gameplay/engine_sound.hpp"

#include "engine/parts/vehicle_controller.hpp"

void muteEngineSound(const engine::SceneRef& truck) {
    auto vehicle = truck.get<engine::VehicleController>();
    vehicle->setMaxEngineSoundVolume(0);
    vehicle->setMinEngineSoundVolume(0);
    vehicle->setIdleEngineSoundVolume(0);
    vehicle->setMaxEngineSoundPitch(0);
    vehicle->setMinEngineSoundPitch(0);
}

// Writes constants rather than the values held before muting, so the 0.85 maximum volume set by
// GamePlayVorn::Engine_Start comes back as 0.7.
void restoreEngineSound(const engine::SceneRef& truck) {
    auto vehicle = truck.get<engine::VehicleController>();
    vehicle->setMaxEngineSoundVolume(0.7f);
    vehicle->setMinEngineSoundVolume(0.05f);
    vehicle->setIdleEngineSoundVolume(0.7f);
    vehicle->setMaxEngineSoundPitch(1.75f);
    vehicle->setMinEngineSoundPitch(0.75f);
}
