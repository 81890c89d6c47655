#pragma once
// Moves objects that walk rather than roll, each frame after update: waypoint followers along
// their points, navigation agents over the ground toward their destinations. Movement is not
// traced; a kinematic body on the object follows it in the next physics step.

#include <memory>
#include <vector>

#include "engine/math.hpp"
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

    void sceneLoaded(runtime::World& rt, runtime::Scene& scene) override;
    void lateUpdate(runtime::World& rt, engine::Micros delta) override;
    void objectDestroyed(engine::Object& obj) override;

    // Walks `follower` `seconds` along its points.
    static void advance(engine::WaypointFollower& follower, float seconds);
    // Moves `agent` `seconds` toward its destination, on the ground when one is given.
    static void advance(engine::NavAgent& agent, float seconds, const PhysicsWorld* ground);

  private:
    struct Entry {
        std::weak_ptr<engine::Object> owner;
        engine::WaypointFollower* follower = nullptr;
        engine::NavAgent* agent = nullptr;
    };
    const PhysicsWorld* m_ground;
    std::vector<Entry> m_entries;
};

}  // namespace physics
