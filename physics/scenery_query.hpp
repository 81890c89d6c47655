#pragma once
// The solid scenery's answers to behaviours (engine::WorldQuery), from one scene's Bullet world:
// only static colliders count, so triggers, the truck and other moving bodies never get in the
// way. Installed as a system for as long as the runtime runs.

#include "engine/engine.hpp"
#include "engine/services/world_query.hpp"
#include "runtime/system.hpp"
#include "runtime/systems.hpp"
#include "runtime/world.hpp"

namespace physics {

class PhysicsWorld;

class SceneryQuery : public engine::WorldQuery, public runtime::System {
  public:
    SceneryQuery(engine::Engine& engine, const PhysicsWorld& world);
    ~SceneryQuery() override;
    SceneryQuery(const SceneryQuery&) = delete;
    SceneryQuery& operator=(const SceneryQuery&) = delete;

    std::optional<engine::SweepHit> sweepBall(const engine::Vec3& from, const engine::Vec3& to,
                                              float radius) const override;
    std::optional<float> groundBelow(const engine::Vec3& from, float depth) const override;

  private:
    engine::Engine& m_engine;
    const PhysicsWorld& m_world;
};

// The system's row in the game's system table.
inline constexpr const char* kSceneryQuerySystemName = "scenery query";

// Answers the run's engine from `physics` (which must outlive the run's systems).
void installSceneryQuery(runtime::World& world, runtime::Systems& systems,
                         const PhysicsWorld& physics);

}  // namespace physics
