#pragma once
// The road the autopilot drives in one level: world points from the start marker to the drop
// zone and the cruising speed. The first active, enabled Route in the scene is the one driven.

#include "engine/core/class_registry.hpp"

namespace engine {

class Route : public Part {
  public:
    WC_CLASS(Route);

    // World positions, in driving order: a start and an end at least.
    WC_MIN_SIZE_FIELD(std::vector<Vec3>, points, 2);
    // Cruising speed; curves and the stop at the end slow it down.
    WC_FIELD(float, speedKmh) = 50;
};

}  // namespace engine
