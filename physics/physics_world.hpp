#pragma once
// The Bullet world of one scene: rigid bodies, static colliders and vehicles built from the
// parts of every object under the runtime's roots, kept in step with those parts and stepped
// in fixed steps. Static colliders are synced only after their parts report a change, bodies
// while they are in the world or after their object's activity changed.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "physics/physics_body.hpp"
#include "physics/static_collider.hpp"
#include "physics/vehicle.hpp"

namespace runtime {
class World;
}

namespace physics {

class TuningLibrary;

class PhysicsWorld {
  public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Replaces everything with the bodies, colliders and vehicles of the runtime's objects.
    void build(runtime::World& rt, TuningLibrary& tunings);
    // Drops everything and stops watching the parts, which must still exist.
    void clear();
    // Drops what belongs to an object that is about to be destroyed.
    void forget(const engine::Object& obj);

    // One fixed step of `dt` seconds, integrated in `substeps` equal parts.
    void step(float dt, int substeps);

    // The height of the first ground below `from`, looking down at most `depth` metres.
    std::optional<float> groundBelow(const engine::Vec3& from, float depth) const;
    const Vehicle* vehicleOf(const engine::Object& obj) const;
    // For queries of the scenery (physics/scenery_query.hpp).
    const btCollisionWorld& collisionWorld() const { return *m_world; }

    size_t bodyCount() const { return m_bodies.size(); }
    size_t staticCount() const { return m_staticCount; }

  private:
    void add(engine::Object& obj, PhysicsBody* owner, TuningLibrary& tunings);
    void addBody(engine::Object& obj, TuningLibrary& tunings);
    void addStatic(std::unique_ptr<StaticCollider> collider);
    void syncStatics();
    void dropBody(PhysicsBody& body);

    // Bullet's allocator is ours before the first Bullet object is made (see the constructor).
    bool m_allocator = false;
    std::unique_ptr<btDefaultCollisionConfiguration> m_config;
    std::unique_ptr<btCollisionDispatcher> m_dispatcher;
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_world;

    std::vector<std::unique_ptr<PhysicsBody>> m_bodies;
    // In scene order; an object's destruction leaves a null in its place until the next build.
    std::vector<std::unique_ptr<StaticCollider>> m_statics;
    size_t m_staticCount = 0;
    std::vector<StaticCollider*> m_dirtyStatics;
    std::vector<std::unique_ptr<Vehicle>> m_vehicles;
    // What each object owns, for its destruction.
    std::unordered_map<const engine::Object*, std::vector<size_t>> m_staticsOf;
    std::unordered_map<const engine::Object*, PhysicsBody*> m_bodyOf;
};

}  // namespace physics
