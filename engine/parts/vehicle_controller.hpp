#pragma once
// The truck's vehicle-physics controller as the game sees it: driving controls, the mobile
// control scheme (one setting for the whole run, kept in the session) and the five engine-sound
// settings. Physics reads the controls and writes speed and rpm.

#include "engine/control_scheme.hpp"
#include "engine/core/class_registry.hpp"

namespace engine {

// What every input source fills and the vehicle reads.
struct DriveControls {
    float throttle = 0;  // 0..1
    float brake = 0;     // 0..1
    float steering = 0;  // -1 (left) .. 1 (right)
    bool handbrake = false;
    // A player's pedal: the brake pressed anew at a standstill backs the truck up. The
    // autopilot's brake only ever holds it.
    bool mayReverse = false;

    // What is asked for: who asks (mayReverse) is left out, so that input sources comparing
    // controls with the last ones they handed over or recorded see no change in it.
    bool operator==(const DriveControls& other) const {
        return throttle == other.throttle && brake == other.brake && steering == other.steering &&
               handbrake == other.handbrake;
    }
};

// One wheel as physics last left it, for drawing: its centre in the truck's frame, how far it
// is steered (radians, positive to the right) and has rolled (radians), and whether it touches
// the ground.
struct WheelState {
    Vec3 position;
    float steering = 0;
    float rolled = 0;
    bool onGround = false;
};

class VehicleController : public Part {
  public:
    WC_CLASS(VehicleController);

    // Driving input is taken only while this object is active in the hierarchy.
    WC_OPTIONAL_FIELD(SceneRef, drivingControls);
    // The truck's tuning file (content/vehicles/...).
    WC_FIELD(std::string, tuning) = "truck";
    WC_FIELD(float, maxEngineSoundVolume) = 0.7f;
    WC_FIELD(float, minEngineSoundVolume) = 0.05f;
    WC_FIELD(float, idleEngineSoundVolume) = 0.7f;
    WC_FIELD(float, maxEngineSoundPitch) = 1.75f;
    WC_FIELD(float, minEngineSoundPitch) = 0.75f;

    // The run's scheme, kept in the session (engine::Session::controlScheme).
    static ControlScheme controlScheme();
    static void setControlScheme(ControlScheme scheme);  // one `vehicle` trace line

    // Each is one `vehicle` trace line.
    void setMaxEngineSoundVolume(float value);
    void setMinEngineSoundVolume(float value);
    void setIdleEngineSoundVolume(float value);
    void setMaxEngineSoundPitch(float value);
    void setMinEngineSoundPitch(float value);

    DriveControls controls;  // filled by input sources each frame
    float speedKmh = 0;      // written by physics
    // Written by physics: how far the steering wheel is turned, -1 (full lock left) .. 1, as
    // the truck's ramp lets it follow the controls, for drawing the wheel.
    float steering = 0;
    float engineRpm = 800;  // written by physics
    // Written by physics: left then right wheel of each axle, front to back.
    std::vector<WheelState> wheels;

    bool acceptsInput() const;
    // The controls to drive on now: none while input is not taken. What a source left in
    // `controls` when the driving controls were hidden is dropped then, so that it cannot
    // drive the truck once they show again. The vehicle calls this before each step.
    DriveControls takeControls();

  private:
    bool m_takingInput = false;
};

}  // namespace engine
