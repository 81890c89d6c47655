#pragma once
// Spins its object about the chosen local axes, x then y then z, at `speed` degrees per second.

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"

class wheelrotator : public engine::Behaviour {
  public:
    WC_CLASS(wheelrotator);

    WC_FIELD(float, speed) = 0;
    WC_FIELD(bool, x) = false;
    WC_FIELD(bool, y) = false;
    WC_FIELD(bool, z) = false;

    void update() override;
};
