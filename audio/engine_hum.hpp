#pragma once
// How loud and how high the truck's engine hum plays, from its rpm, throttle and speed, within
// the controller's five engine-sound settings. Pitch runs from the minimum at idle rpm to the
// maximum at the governed top; loudness sits at the idle volume while the truck stands at idle
// and otherwise rises from the minimum to the maximum with load (throttle or rpm, whichever is
// higher). All five settings at 0 is silence.

#include "engine/parts/vehicle_controller.hpp"

namespace audio {

class EngineHum {
  public:
    static constexpr const char* kClip = "engine";
    static constexpr float kIdleRpm = 800;
    static constexpr float kTopRpm = 3000;  // a truck diesel's governed speed

    struct Level {
        float volume;
        float pitch;
    };
    static Level level(const engine::VehicleController& vehicle);
};

}  // namespace audio
