/*
 * Registers the authored path settings; nextPoint and finished are runtime progress and are not
 * registered.
 */
#include "engine/parts/waypoint_follower.hpp"

namespace engine {

void WaypointFollower::describe(ClassBuilder<WaypointFollower>& c) {
    c.field("points", &WaypointFollower::points)
        .field("speed", &WaypointFollower::speed)
        .field("loop", &WaypointFollower::loop);
}

}  // namespace engine
