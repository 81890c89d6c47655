/*
 * Works out two blends from the controller's state: rev places the rpm between idle and top, and
 * idling fades from 1 at rest to 0 as rpm, speed or throttle rises. Pitch follows rev alone, while
 * volume uses both.
 */
#include "audio/engine_hum.hpp"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {

// std::clamp would let NaN through, so anything not finite counts as 0.
float clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

float lerp(float a, float b, float w) {
    return a + (b - a) * w;
}

}  // namespace

EngineHum::Level EngineHum::level(const engine::VehicleController& vehicle) {
    float rev = clamp01((vehicle.engineRpm - kIdleRpm) / (kTopRpm - kIdleRpm));
    float load = std::max(clamp01(vehicle.controls.throttle), rev);
    // Standing still at idle, the idle volume; it gives way as the truck rolls or revs.
    constexpr float kRollingKmh = 5;
    // At idle rpm, 2.5 km/h and no throttle this is 1 * 0.5 * 1 = 0.5, so the volume lies midway
    // between the minimum and the idle setting.
    float idling = (1 - rev) * (1 - clamp01(std::abs(vehicle.speedKmh) / kRollingKmh)) *
                   (1 - clamp01(vehicle.controls.throttle));
    float driving = lerp(vehicle.minEngineSoundVolume, vehicle.maxEngineSoundVolume, load);
    float volume = lerp(driving, vehicle.idleEngineSoundVolume, idling);
    float pitch = lerp(vehicle.minEngineSoundPitch, vehicle.maxEngineSoundPitch, rev);
    return {std::isfinite(volume) ? std::max(volume, 0.0f) : 0.0f,
            std::isfinite(pitch) ? std::max(pitch, 0.0f) : 0.0f};
}

}  // namespace audio
