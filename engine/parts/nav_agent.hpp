#pragma once
// Moves its object over the ground toward a destination at a speed, stopping within the
// stopping distance. Physics moves it; behaviours set the destination and read what is left.

#include "engine/core/class_registry.hpp"

namespace engine {

class NavAgent : public Part {
  public:
    WC_CLASS(NavAgent);

    WC_FIELD(float, speed) = 3.5f;
    WC_FIELD(float, stoppingDistance) = 0;
    WC_FIELD(float, angularSpeed) = 240;  // degrees per second

    void setDestination(const Vec3& point);
    const Vec3& destination() const { return m_destination; }
    bool hasDestination() const { return m_hasDestination; }
    // Straight-line distance left to the destination, 0 without one.
    float remainingDistance() const;

  private:
    Vec3 m_destination;
    bool m_hasDestination = false;
};

}  // namespace engine
