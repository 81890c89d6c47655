#pragma once
// Hands the player's driving input to every vehicle controller that takes input this frame
// (its driving-controls object is active), and traces what it hands over whenever that
// changes. Input goes over every frame while the player asks for something and once more when
// it has gone back to neutral, so that neutral input does not override an autopilot driving
// meanwhile. When the driving controls hide or show, what the on-screen controls held is
// dropped; a truck handed back gets the devices' input of that frame, so that nothing let go
// while the controls were hidden is still held.

#include "engine/parts/vehicle_controller.hpp"
#include "render/input/drive_input.hpp"
#include "runtime/world.hpp"

namespace render {

// What the devices ask of the truck in a frame in which a truck takes input.
struct DriveSample {
    engine::DriveControls controls;
    bool engaged = false;  // some device asks for something
};

// Sees each frame's sample before it is handed over; a replay puts the recorded one in its place.
class DriveTap {
  public:
    virtual ~DriveTap() = default;
    virtual void tap(DriveSample& sample) = 0;
};

class TruckDriver {
  public:
    void apply(runtime::World& rt, DriveInput& input, engine::ControlScheme scheme,
               DriveTap* tap = nullptr);

  private:
    static bool anyTakesInput(runtime::World& rt);
    void traceChange(const engine::DriveControls& controls);

    bool m_taking = false;           // a controller took input in the last frame
    engine::DriveControls m_handed;  // as last handed over
    engine::DriveControls m_traced;  // as last traced, rounded
};

}  // namespace render
