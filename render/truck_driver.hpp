#pragma once
// Hands the player's driving input to every vehicle controller that takes input this frame
// (its driving-controls object is active). Neutral input is written once when the player lets
// go and then left alone, so an autopilot driving meanwhile is not overridden.

#include "engine/parts/vehicle_controller.hpp"
#include "render/drive_input.hpp"
#include "runtime/world.hpp"

namespace render {

class TruckDriver {
  public:
    void apply(runtime::World& rt, const DriveInput& input, engine::ControlScheme scheme);

  private:
    bool m_wasDriving = false;
};

}  // namespace render
