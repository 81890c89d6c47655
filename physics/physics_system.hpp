#pragma once
// The physics back end of the frame loop: builds the world when a scene loads (from the scene
// and the objects kept across loads), runs fixed 60 Hz steps covering the scaled time of each
// frame (several in a long frame, none while the time scale is 0), and reports trigger
// contacts after each step. Objects made after the load take no part.

#include <filesystem>
#include <memory>
#include <vector>

#include "runtime/system.hpp"

namespace physics {

class PhysicsWorld;
class TriggerTracker;
class TuningLibrary;

class PhysicsSystem : public runtime::System {
  public:
    static constexpr int kStepsPerSecond = 60;
    static constexpr int kSubsteps = 2;  // raycast wheels jitter at coarser steps
    // A frame never runs more steps than this; time beyond is dropped, not owed.
    static constexpr int kMaxStepsPerFrame = 10;

    // Tuning files are looked for in each of `contentDirs`, in order.
    explicit PhysicsSystem(std::vector<std::filesystem::path> contentDirs);
    ~PhysicsSystem() override;

    void sceneUnloading(runtime::World& rt) override;
    void sceneLoaded(runtime::World& rt, runtime::Scene& scene) override;
    void physics(runtime::World& rt, engine::Micros delta) override;
    void objectDestroyed(engine::Object& obj) override;

    PhysicsWorld& world() { return *m_world; }
    const PhysicsWorld& world() const { return *m_world; }
    uint64_t stepsRun() const { return m_steps; }

  private:
    std::unique_ptr<TuningLibrary> m_tunings;
    std::unique_ptr<PhysicsWorld> m_world;
    std::unique_ptr<TriggerTracker> m_triggers;
    engine::Micros m_time = 0;  // scaled game time the steps must cover
    uint64_t m_steps = 0;
};

}  // namespace physics
