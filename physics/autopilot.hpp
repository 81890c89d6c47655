#pragma once
// An input source that drives the truck along the scene's active Route: pure-pursuit steering
// from the rear axle, a speed planned from the bends ahead and the stop at the end, then the
// brake held. Switched by the run-script command `autopilot on|off`. Like every source it
// fills the controller's controls, and only while the controller accepts input: until the
// gameplay hands the truck over, it leaves them alone.

#include <string>

#include "physics/route_path.hpp"
#include "runtime/system.hpp"
#include "runtime/systems.hpp"

namespace engine {
class Route;
class VehicleController;
}  // namespace engine

namespace runtime {
class World;
}  // namespace runtime

namespace physics {

class PhysicsWorld;
class Vehicle;

class Autopilot : public runtime::System {
  public:
    explicit Autopilot(const PhysicsWorld& world) : m_world(world) {}

    // Answers the `autopilot on|off` run-script command of the run `world` belongs to.
    void install(runtime::World& world, runtime::Systems& systems);
    void setOn(runtime::World& rt, bool on);
    bool on() const { return m_on; }

    void sceneUnloading(runtime::World& rt) override;
    void sceneLoaded(runtime::World& rt, runtime::Scene& scene) override;
    void input(runtime::World& rt) override;
    void objectDestroyed(engine::Object& obj) override;

  private:
    static engine::Route* activeRoute(runtime::World& rt);
    void follow(engine::Route* route);
    void drive(engine::VehicleController& controller, const Vehicle& vehicle);
    float steering(const Vehicle& vehicle, float speedKmh) const;
    float plannedSpeed(const Vehicle& vehicle, float speed, float remaining) const;
    void warnOnce(const std::string& text);

    const PhysicsWorld& m_world;
    bool m_on = false;
    bool m_warned = false;

    engine::Route* m_route = nullptr;
    std::string m_routeName;
    RoutePath m_path;
    float m_along = 0;
    bool m_located = false;
    bool m_arrived = false;
    bool m_reported = false;
};

}  // namespace physics
