/*
 * Answers the engine's world queries from the physics world, registering itself with the engine
 * for as long as it lives. Ball sweeps run Bullet's convex sweep against static colliders, and
 * ground look-ups are passed on to the physics world.
 */
#include "physics/scenery_query.hpp"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "physics/bullet_math.hpp"
#include "physics/physics_world.hpp"
#include "physics/static_collider.hpp"

namespace physics {

namespace {

struct SceneryOnly : btCollisionWorld::ClosestConvexResultCallback {
    using ClosestConvexResultCallback::ClosestConvexResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // The base class still applies its collision groups to what the index lets through.
        return obj->getUserIndex() == StaticCollider::kUserIndex &&
               ClosestConvexResultCallback::needsCollision(proxy);
    }
};

}  // namespace

SceneryQuery::SceneryQuery(engine::Engine& engine, const PhysicsWorld& world)
    : m_engine(engine), m_world(world) {
    m_engine.worldQuery = this;
}

SceneryQuery::~SceneryQuery() {
    // Another query may have been registered since, and that one must stay.
    if (m_engine.worldQuery == this) {
        m_engine.worldQuery = nullptr;
    }
}

std::optional<engine::SweepHit> SceneryQuery::sweepBall(const engine::Vec3& from,
                                                        const engine::Vec3& to,
                                                        float radius) const {
    // A sweep that hardly moves gives no hit, even if the ball already touches something. The
    // negated test also rejects a NaN radius.
    if (engine::distance(from, to) < 1e-4f || !(radius > 0)) {
        return std::nullopt;
    }
    btSphereShape ball(radius);
    btTransform start(btQuaternion::getIdentity(), toBt(from));
    btTransform end(btQuaternion::getIdentity(), toBt(to));
    SceneryOnly result(start.getOrigin(), end.getOrigin());
    m_world.collisionWorld().convexSweepTest(&ball, start, end, result);
    if (!result.hasHit()) {
        return std::nullopt;
    }
    // The fraction is how far the ball's centre got, while the point is where it touches: radius 1
    // falling from y 10 to 0 onto ground at 0 gives about 0.9 and a point at y 0.
    return engine::SweepHit{static_cast<float>(result.m_closestHitFraction),
                            fromBt(result.m_hitPointWorld), fromBt(result.m_hitNormalWorld)};
}

std::optional<float> SceneryQuery::groundBelow(const engine::Vec3& from, float depth) const {
    return m_world.groundBelow(from, depth);
}

void installSceneryQuery(runtime::World& world, runtime::Systems& systems,
                         const PhysicsWorld& physics) {
    // The systems own the query, and its destructor uses the engine, so the engine must outlive
    // them.
    systems.add(kSceneryQuerySystemName, std::make_unique<SceneryQuery>(world.engine(), physics));
}

}  // namespace physics
