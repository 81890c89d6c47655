#pragma once
// Moves objects that walk rather than roll, each frame after update: waypoint followers along
// their points, navigation agents over the ground toward their destinations. Only movers whose
// object is active are visited. Movement is not traced; a kinematic body on the object follows
// it in the next physics step.

#include "engine/core/math.hpp"
#include "runtime/system.hpp"

namespace engine {
class NavAgent;
class WaypointFollower;
}  // namespace engine

namespace physics {

class PhysicsWorld;

class MoverSystem : public runtime::System {
  public:
    // `ground`, when given, is where navigation agents find the ground under their feet.
    explicit MoverSystem(const PhysicsWorld* ground = nullptr) : m_ground(ground) {}

    void lateUpdate(runtime::World& rt, engine::Micros delta) override;

    // Walks `follower` `seconds` along its points.
    static void advance(engine::WaypointFollower& follower, float seconds);
    // Moves `agent` `seconds` toward its destination, on the ground when one is given.
    static void advance(engine::NavAgent& agent, float seconds, const PhysicsWorld* ground);

  private:
    const PhysicsWorld* m_ground;
};

}  // namespace physics
