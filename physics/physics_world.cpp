/*
 * Owns the Bullet world and the mirrors of the scene's rigid bodies, static colliders and
 * vehicles. build walks the object tree and sorts colliders into moving bodies and scenery; step
 * then brings changes in, runs the substeps and lets vehicles and bodies finish. Statics are
 * synced only when queued as dirty, in scene order, while forget takes out what belongs to one
 * object. Bullet holds raw pointers, so things leave its world before they are freed.
 */
#include "physics/physics_world.hpp"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>

#include "engine/access/log.hpp"
#include "engine/parts/box_collider.hpp"
#include "engine/parts/plane_collider.hpp"
#include "engine/parts/rigid_body.hpp"
#include "engine/parts/terrain_collider.hpp"
#include "engine/services/out_of_memory.hpp"
#include "physics/bullet_math.hpp"
#include "physics/ray_cast.hpp"
#include "physics/scenery_world.hpp"
#include "physics/tuning_library.hpp"
#include "runtime/world.hpp"

namespace physics {

namespace {

// Bullet takes a null from its allocator for memory and writes through it. This one throws
// std::bad_alloc instead, which unwinds out of the Bullet call that asked; its blocks are
// malloc's, so what Bullet took before it was installed is freed alike.
void* allocateOrThrow(size_t size) {
    if (void* block = std::malloc(size)) {
        return block;
    }
    throw std::bad_alloc();
}

void release(void* block) {
    std::free(block);
}

void useThrowingAllocator() {
    static std::once_flag installed;
    std::call_once(installed, [] { btAlignedAllocSetCustom(allocateOrThrow, release); });
}

}  // namespace

// A Bullet object whose constructor ran out of memory is never used: its members made so far
// go with it (what Bullet took inside it is lost, which only a machine out of memory sees).
PhysicsWorld::PhysicsWorld() try
    : m_allocator((useThrowingAllocator(), true)),
      m_config(std::make_unique<btDefaultCollisionConfiguration>()),
      m_dispatcher(std::make_unique<btCollisionDispatcher>(m_config.get())),
      m_broadphase(std::make_unique<btDbvtBroadphase>()),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_world(std::make_unique<SceneryWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                             m_config.get())) {
    m_world->setGravity(btVector3(0, -9.81f, 0));
    // Scenery seldom moves, and when it does its collider refreshes its own bounds.
    m_world->setForceUpdateAllAabbs(false);
} catch (const std::bad_alloc&) {
    throw engine::OutOfMemory("out of memory while creating the physics world");
}

PhysicsWorld::~PhysicsWorld() {
    clear();
}

void PhysicsWorld::clear() {
    // Vehicles go first because they refer to bodies. An entry in m_statics may be null where
    // forget emptied it.
    for (auto& v : m_vehicles) {
        v->removeFrom(*m_world);
    }
    for (auto& b : m_bodies) {
        b->removeFrom(*m_world);
        b->unwatch();
    }
    for (auto& s : m_statics) {
        if (s) {
            s->removeFrom(*m_world);
            s->unwatch();
        }
    }
    m_vehicles.clear();
    m_bodies.clear();
    m_statics.clear();
    m_staticCount = 0;
    m_dirtyStatics.clear();
    m_staticsOf.clear();
    m_bodyOf.clear();
}

void PhysicsWorld::build(runtime::World& rt, TuningLibrary& tunings) {
    clear();
    rt.forEachRoot([&](engine::Object& root) { add(root, nullptr, tunings); });
}

namespace {

// The box colliders that move with a body on `obj`: its own, and those of descendants that
// have no body of their own.
void bodyColliders(engine::Object& obj, bool top, std::vector<engine::BoxCollider*>& out) {
    // A nested body owns its own branch, so the walk stops there. Triggers and disabled boxes are
    // collected too, since the body sorts them out at sync and they may be switched later.
    if (!top && obj.get<engine::RigidBody>() != nullptr) {
        return;
    }
    for (auto* box : obj.getAll<engine::BoxCollider>()) {
        out.push_back(box);
    }
    for (const auto& child : obj.children()) {
        bodyColliders(*child, false, out);
    }
}

}  // namespace

void PhysicsWorld::addBody(engine::Object& obj, TuningLibrary& tunings) {
    auto* part = obj.get<engine::RigidBody>();
    if (!(part->mass > 0)) {
        engine::log().error(obj.path() + ": RigidBody.mass: expected a number above 0, got " +
                            std::to_string(part->mass) + "; it moves as if it weighed 1 g");
    }
    std::vector<engine::BoxCollider*> colliders;
    bodyColliders(obj, true, colliders);
    auto* controller = obj.get<engine::VehicleController>();
    const VehicleTuning* tuning =
        controller != nullptr ? &tunings.get(controller->tuning, obj.path() + ":VehicleController")
                              : nullptr;
    engine::Vec3 com = tuning != nullptr ? tuning->chassis.centreOfMass : engine::Vec3{};
    m_bodies.push_back(std::make_unique<PhysicsBody>(*part, std::move(colliders), com));
    m_bodies.back()->watchPart();
    // The map and the vehicle refer to the body by address, which holds as m_bodies grows because
    // the vector stores pointers.
    m_bodyOf[&obj] = m_bodies.back().get();
    if (controller != nullptr) {
        m_vehicles.push_back(
            std::make_unique<Vehicle>(*controller, *m_bodies.back(), *tuning, *m_world));
    }
}

// owner is the nearest body above obj, or null. It decides whether a box is scenery: below a body,
// bodyColliders has already taken it. Planes and valid terrain become static colliders wherever
// they hang, and a nested body replaces owner for its own children.
void PhysicsWorld::add(engine::Object& obj, PhysicsBody* owner, TuningLibrary& tunings) {
    if (obj.get<engine::RigidBody>() != nullptr) {
        addBody(obj, tunings);
        owner = m_bodies.back().get();
    } else if (owner == nullptr) {
        for (auto* box : obj.getAll<engine::BoxCollider>()) {
            addStatic(std::make_unique<StaticCollider>(*box));
        }
    }
    for (auto* plane : obj.getAll<engine::PlaneCollider>()) {
        addStatic(std::make_unique<StaticCollider>(*plane));
    }
    for (auto* terrain : obj.getAll<engine::TerrainCollider>()) {
        std::string problem = terrain->problem();
        if (!problem.empty()) {
            engine::log().error(obj.path() + ": TerrainCollider: " + problem +
                                "; the terrain is left out");
            continue;
        }
        addStatic(std::make_unique<StaticCollider>(*terrain));
    }
    for (const auto& child : obj.children()) {
        add(*child, owner, tunings);
    }
}

void PhysicsWorld::addStatic(std::unique_ptr<StaticCollider> collider) {
    // The slot index doubles as scene order; entries are never moved, so it stays valid until
    // clear.
    size_t order = m_statics.size();
    collider->watchInto(m_dirtyStatics, order);
    m_staticsOf[&collider->object()].push_back(order);
    m_statics.push_back(std::move(collider));
    ++m_staticCount;
}

// Takes out the object's own body and statics. A child's box that was part of a parent's body
// needs nothing here: once the child is gone, the body's weak pointer to it no longer locks, and
// the next sync rebuilds the shape without it.
void PhysicsWorld::forget(const engine::Object& obj) {
    if (auto it = m_bodyOf.find(&obj); it != m_bodyOf.end()) {
        dropBody(*it->second);
        m_bodyOf.erase(it);
    }
    auto it = m_staticsOf.find(&obj);
    if (it == m_staticsOf.end()) {
        return;
    }
    for (size_t order : it->second) {
        StaticCollider& s = *m_statics[order];
        s.removeFrom(*m_world);
        s.unwatch();
        if (s.queued()) {
            // A queued pointer left behind would dangle when syncStatics next walks the queue.
            std::erase(m_dirtyStatics, &s);
        }
        // Emptied, not erased: erasing would shift the later slots and break the indices in
        // m_staticsOf.
        m_statics[order].reset();
        --m_staticCount;
    }
    m_staticsOf.erase(it);
}

void PhysicsWorld::dropBody(PhysicsBody& body) {
    // Vehicles refer to the body, so they leave first; the body reference itself dangles after the
    // last erase.
    std::erase_if(m_vehicles, [&](const auto& v) {
        bool gone = &v->body() == &body;
        if (gone) {
            v->removeFrom(*m_world);
        }
        return gone;
    });
    body.removeFrom(*m_world);
    body.unwatch();
    std::erase_if(m_bodies, [&](const auto& b) { return b.get() == &body; });
}

// In scene order, as Bullet's results depend on the order bodies join and leave the world.
void PhysicsWorld::syncStatics() {
    if (m_dirtyStatics.empty()) {
        return;
    }
    std::vector<StaticCollider*> dirty;
    // Taken over whole, so that a collider queued during these syncs waits for the next step.
    // Queued as 7, 2, 5, they sync as 2, 5, 7.
    dirty.swap(m_dirtyStatics);
    std::sort(dirty.begin(), dirty.end(), [](const StaticCollider* a, const StaticCollider* b) {
        return a->order() < b->order();
    });
    for (StaticCollider* s : dirty) {
        s->sync(*m_world);
    }
}

// Scenery and bodies are brought up to date before the vehicles that ride on them. substeps must
// be at least 1; dt 1/60 with 2 substeps gives Bullet steps of 1/120.
void PhysicsWorld::step(float dt, int substeps) {
    syncStatics();
    for (auto& b : m_bodies) {
        if (b->needsSync()) {
            b->sync(*m_world);
        }
    }
    for (auto& v : m_vehicles) {
        v->sync(*m_world);
        v->prepare(dt, substeps);
    }
    float subDt = dt / static_cast<float>(substeps);
    for (int i = 1; i <= substeps; ++i) {
        for (auto& b : m_bodies) {
            b->moveKinematic(static_cast<float>(i) / static_cast<float>(substeps));
        }
        for (auto& v : m_vehicles) {
            // Bullet clears accumulated forces at the end of stepSimulation, so they are applied
            // again for each substep.
            v->applyForces();
        }
        // maxSubSteps 0: exactly one internal step of subDt, no interpolation.
        m_world->stepSimulation(subDt, 0);
    }
    for (auto& v : m_vehicles) {
        v->finishStep(dt);
    }
    for (auto& b : m_bodies) {
        b->finishStep(dt);
    }
}

// Returns the world height of the hit, not the distance to it. From y 5 with depth 10 the ray ends
// at y -5, and ground at 1.5 returns 1.5. Only objects tagged as static colliders count.
std::optional<float> PhysicsWorld::groundBelow(const engine::Vec3& from, float depth) const {
    auto ground = [](const btCollisionObject& obj) {
        return obj.getUserIndex() == StaticCollider::kUserIndex;
    };
    std::optional<RayHit> hit =
        castRay(*m_world, toBt(from), toBt(from - engine::Vec3{0, depth, 0}), ground);
    if (!hit) {
        return std::nullopt;
    }
    return static_cast<float>(hit->point.y());
}

const Vehicle* PhysicsWorld::vehicleOf(const engine::Object& obj) const {
    for (const auto& v : m_vehicles) {
        // A body whose object is gone reports null and so matches nothing.
        if (v->body().object() == &obj) {
            return v.get();
        }
    }
    return nullptr;
}

}  // namespace physics
