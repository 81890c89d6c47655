/*
 * Turns elapsed game time into whole physics steps: each frame adds its time to a running total,
 * and the world and then the triggers are stepped until the step count has caught up. Loading
 * builds both in that order, while unloading and the destruction of an object clear the triggers
 * before the world.
 */
#include "physics/physics_system.hpp"

#include "physics/physics_world.hpp"
#include "physics/trigger_tracker.hpp"
#include "physics/tuning_library.hpp"
#include "runtime/world.hpp"

namespace physics {

PhysicsSystem::PhysicsSystem(std::vector<std::filesystem::path> contentDirs)
    : m_tunings(std::make_unique<TuningLibrary>(std::move(contentDirs))),
      m_world(std::make_unique<PhysicsWorld>()),
      m_triggers(std::make_unique<TriggerTracker>()) {}

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::sceneUnloading(runtime::World& /*rt*/) {
    m_triggers->clear();
    m_world->clear();
}

void PhysicsSystem::sceneLoaded(runtime::World& rt, runtime::Scene& /*scene*/) {
    m_world->build(rt, *m_tunings);
    m_triggers->build(rt);
}

void PhysicsSystem::physics(runtime::World& rt, engine::Micros delta) {
    m_time += delta;
    // Steps due by now, to the nearest: frame lengths are whole microseconds, a step is not.
    auto due = static_cast<uint64_t>((m_time * kStepsPerSecond + 500000) / 1000000);
    // With 100 steps run and 130 due, the count jumps to 120: ten steps run now and twenty are
    // skipped for good.
    if (due > m_steps + kMaxStepsPerFrame) {
        m_steps = due - kMaxStepsPerFrame;
    }
    constexpr float dt = 1.0f / kStepsPerSecond;
    for (; m_steps < due; ++m_steps) {
        m_world->step(dt, kSubsteps);
        m_triggers->step(rt);
    }
}

void PhysicsSystem::objectDestroyed(engine::Object& obj) {
    m_triggers->forget(obj);
    m_world->forget(obj);
}

}  // namespace physics
