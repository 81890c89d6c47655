#pragma once
// Guidance along a level's route for the HUD arrow: how far the drop zone is along the road,
// and which way the road leads from where the truck stands.

#include <vector>

#include "engine/core/math.hpp"

namespace render {

struct RouteGuidance {
    bool valid = false;
    float metresLeft = 0;  // along the route, from the truck's nearest point to the end
    float bearing = 0;     // radians from the truck's heading to the way ahead; + is right
};

class RouteGuide {
  public:
    // `lookAhead` is how far along the route the arrow aims, so it turns before a bend.
    static RouteGuidance guide(const std::vector<engine::Vec3>& points,
                               const engine::Vec3& position, const engine::Vec3& forward,
                               float lookAhead = 25);
};

}  // namespace render
