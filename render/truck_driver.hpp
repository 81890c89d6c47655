#pragma once
// Hands the player's driving input to every vehicle controller that takes input this frame
// (its driving-controls object is active), and traces what it hands over whenever that
// changes. Input goes over every frame while the player asks for something and once more when
// it has gone back to neutral, so that neutral input does not override an autopilot driving
// meanwhile. When the driving controls hide or show, what the on-screen controls held is
// dropped; a truck handed back gets the devices' input of that frame, so that nothing let go
// while the controls were hidden is still held.

#include "engine/parts/vehicle_controller.hpp"
#include "render/drive_input.hpp"
#include "runtime/world.hpp"

namespace render {

class TruckDriver {
  public:
    void apply(runtime::World& rt, DriveInput& input, engine::ControlScheme scheme);

  private:
    static bool anyTakesInput(runtime::World& rt);
    void traceChange(const engine::DriveControls& controls);

    bool m_taking = false;           // a controller took input in the last frame
    engine::DriveControls m_handed;  // as last handed over
    engine::DriveControls m_traced;  // as last traced, rounded
};

}  // namespace render
