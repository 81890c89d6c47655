#pragma once
// Walks its object along authored points at a speed while enabled, turning to face the way it
// goes; at the end it stops or loops.

#include "engine/core/class_registry.hpp"

namespace engine {

class WaypointFollower : public Part {
  public:
    WC_CLASS(WaypointFollower);
    const char* traceName() const override { return "waypoint"; }

    WC_FIELD(std::vector<Vec3>, points);  // world positions
    WC_FIELD(float, speed) = 1.5f;
    WC_FIELD(bool, loop) = false;

    // Progress along the path, kept by the mover.
    size_t nextPoint = 0;
    bool finished = false;
};

}  // namespace engine
