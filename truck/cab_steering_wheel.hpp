#pragma once
// The steering wheel in the cab: it turns about its own axis (local y) as far as the truck's
// steering is turned, `degreesAtFullLock` at full lock, clockwise to the driver for a right
// turn. It reads the VehicleController of the truck it is mounted in; a wheel in a truck
// without one (the menu's) stays still.

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/math.hpp"

namespace engine {
class VehicleController;
}

class CabSteeringWheel : public engine::Behaviour {
  public:
    WC_CLASS(CabSteeringWheel);

    WC_FIELD(float, degreesAtFullLock) = 135;

    void start() override;
    void update() override;

  private:
    engine::VehicleController* m_vehicle = nullptr;
    engine::Quat m_rest;
};
