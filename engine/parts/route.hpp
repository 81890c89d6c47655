#pragma once
// The road the autopilot drives in one level: world points from the start marker to the drop
// zone and the cruising speed. The first active, enabled Route in the scene is the one driven.

#include "engine/class_registry.hpp"

namespace engine {

class Route : public Part {
  public:
    static constexpr const char* kKind = "Route";
    static void describe(ClassBuilder<Route>& c);

    std::vector<Vec3> points;  // world positions, in driving order
    float speedKmh = 50;       // cruising speed; curves and the stop at the end slow it down
};

}  // namespace engine
