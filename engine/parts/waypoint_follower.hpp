#pragma once
// Walks its object along authored points at a speed while enabled, turning to face the way it
// goes; at the end it stops or loops.

#include "engine/class_registry.hpp"

namespace engine {

class WaypointFollower : public Part {
  public:
    static constexpr const char* kKind = "WaypointFollower";
    static void describe(ClassBuilder<WaypointFollower>& c);
    const char* traceName() const override { return "waypoint"; }

    std::vector<Vec3> points;  // world positions
    float speed = 1.5f;
    bool loop = false;

    // Progress along the path, kept by the mover.
    size_t nextPoint = 0;
    bool finished = false;
};

}  // namespace engine
