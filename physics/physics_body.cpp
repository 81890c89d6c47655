/*
 * Mirrors an object's rigid body part into a Bullet body and copies the result back. Before a
 * step, sync compares the parts with what was last applied and rebuilds, re-adds or teleports the
 * body only where they differ; moveKinematic then feeds the substeps, and finishStep writes pose
 * and velocities back. Bullet's origin is the centre of mass, so poses are shifted by it on the
 * way in and out. The last written pose is kept to tell outside moves from the body's own.
 */
#include "physics/physics_body.hpp"

#include <algorithm>

#include "engine/core/object.hpp"
#include "engine/parts/box_collider.hpp"
#include "engine/parts/rigid_body.hpp"
#include "physics/bullet_math.hpp"

namespace physics {

using engine::Quat;
using engine::Vec3;

// The raw part pointer may be used only after owner locks: once the object is gone, part may
// dangle.
struct PhysicsBody::Collider {
    std::weak_ptr<engine::Object> owner;
    engine::BoxCollider* part;
};

namespace {

// Where a collider's object sits in the body object's frame.
struct RelativePose {
    Vec3 position;
    Quat rotation;
};

RelativePose relativePose(const engine::Object& body, const engine::Object& child) {
    if (&body == &child) {
        return {};
    }
    Quat inverse = body.rotation().inverse();
    return {inverse.rotate(child.position() - body.position()), inverse * child.rotation()};
}

constexpr int kBodyUserIndex = 2;

}  // namespace

PhysicsBody::PhysicsBody(engine::RigidBody& part, std::vector<engine::BoxCollider*> colliders,
                         const Vec3& centreOfMass)
    : m_owner(part.object().weak_from_this()), m_part(&part), m_centreOfMass(centreOfMass) {
    for (auto* c : colliders) {
        m_colliders.push_back({c->object().weak_from_this(), c});
    }
    m_shape = std::make_unique<btCompoundShape>();
    m_motion = std::make_unique<btDefaultMotionState>();
    btRigidBody::btRigidBodyConstructionInfo info(1, m_motion.get(), m_shape.get());
    m_body = std::make_unique<btRigidBody>(info);
    m_body->setUserIndex(kBodyUserIndex);
    m_body->setUserPointer(this);
}

// Defined here because Collider is incomplete in the header, and destroying the vector of them
// needs the full type.
PhysicsBody::~PhysicsBody() = default;

engine::Object* PhysicsBody::object() const {
    auto owner = m_owner.lock();
    return owner.get();
}

void PhysicsBody::watchPart() {
    watch(*m_part);
}

void PhysicsBody::keepAwake() {
    // Remembered as well as applied, because applyMass forces the activation state anew at each
    // rebuild or change of settings.
    m_keepAwake = true;
    m_body->forceActivationState(DISABLE_DEACTIVATION);
}

btTransform PhysicsBody::objectPose() const {
    // Multiplying on the right shifts along the object's own axes: an unrotated object at y 2 with
    // its centre of mass at y 0.5 gives a body at y 2.5.
    return poseOf(*object()) * btTransform(btQuaternion::getIdentity(), toBt(m_centreOfMass));
}

// Lists what the compound shape depends on, so that comparing two keys tells whether to rebuild. A
// collider that is gone or a trigger adds just 0; a solid one adds 1 when off or 2 when on, then
// 16 floats of pose, size and scale. The body's object must still exist.
void PhysicsBody::shapeKey(std::vector<float>& key) const {
    key.clear();
    const engine::Object& body = *object();
    for (const Collider& c : m_colliders) {
        auto owner = c.owner.lock();
        bool solid = owner && !c.part->isTrigger;
        bool on = solid && c.part->enabled() && owner->activeInHierarchy();
        key.push_back(solid ? (on ? 2.0f : 1.0f) : 0.0f);
        if (solid) {
            RelativePose rel = relativePose(body, *owner);
            Vec3 scale = worldScale(*owner);
            for (float v : {rel.position.x, rel.position.y, rel.position.z, rel.rotation.x,
                            rel.rotation.y, rel.rotation.z, rel.rotation.w, c.part->center.x,
                            c.part->center.y, c.part->center.z, c.part->size.x, c.part->size.y,
                            c.part->size.z, scale.x, scale.y, scale.z}) {
                key.push_back(v);
            }
        }
    }
}

std::vector<PhysicsBody::SolidBox> PhysicsBody::solidBoxes() const {
    std::vector<SolidBox> out;
    const engine::Object& body = *object();
    for (const Collider& c : m_colliders) {
        auto owner = c.owner.lock();
        if (!owner || c.part->isTrigger) {
            continue;
        }
        RelativePose rel = relativePose(body, *owner);
        Vec3 scale = worldScale(*owner);
        Vec3 offset =
            rel.position + rel.rotation.rotate(c.part->center.scaled(scale)) - m_centreOfMass;
        out.push_back({absolute(c.part->size.scaled(scale)) * 0.5f, offset, rel.rotation,
                       c.part->enabled() && owner->activeInHierarchy()});
    }
    return out;
}

namespace {

// Inertia per kilogram of the box around every solid box, switched on or not: disabling a
// collider changes what the body hits, not how it turns.
template <class Boxes>
Vec3 inertiaOf(const Boxes& boxes) {
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (const auto& b : boxes) {
        lo = {std::min(lo.x, b.offset.x - b.half.x), std::min(lo.y, b.offset.y - b.half.y),
              std::min(lo.z, b.offset.z - b.half.z)};
        hi = {std::max(hi.x, b.offset.x + b.half.x), std::max(hi.y, b.offset.y + b.half.y),
              std::max(hi.z, b.offset.z + b.half.z)};
    }
    // Without solid boxes a unit cube stands in, as Bullet takes zero inertia to mean a body that
    // cannot turn.
    Vec3 e = boxes.empty() ? Vec3{1, 1, 1} : hi - lo;
    // Solid box formula at mass 1: extents 2, 1, 4 give (1 + 16) / 12 = 1.42 about x, 1.67 about y
    // and 0.42 about z.
    return Vec3{e.y * e.y + e.z * e.z, e.x * e.x + e.z * e.z, e.x * e.x + e.y * e.y} *
           (1.0f / 12.0f);
}

}  // namespace

void PhysicsBody::rebuildShape(btDiscreteDynamicsWorld& world) {
    std::vector<SolidBox> solid = solidBoxes();
    m_inertia = inertiaOf(solid);
    auto shape = std::make_unique<btCompoundShape>();
    std::vector<std::unique_ptr<btBoxShape>> boxes;
    for (const SolidBox& b : solid) {
        if (b.on) {
            boxes.push_back(std::make_unique<btBoxShape>(toBt(b.half)));
            shape->addChildShape(btTransform(toBt(b.rotation), toBt(b.offset)), boxes.back().get());
        }
    }
    // Re-adding refreshes the broadphase entry for the new bounds.
    bool wasIn = m_inWorld;
    if (wasIn) {
        world.removeRigidBody(m_body.get());
    }
    // The body must point to the new compound before the next line frees the old one. A compound
    // does not own its child shapes, so m_boxes has to keep them alive.
    m_body->setCollisionShape(shape.get());
    m_shape = std::move(shape);
    m_boxes = std::move(boxes);
    applyMass();
    if (wasIn) {
        world.addRigidBody(m_body.get());
    }
}

void PhysicsBody::applyMass() {
    if (m_kinematic) {
        m_body->setCollisionFlags(m_body->getCollisionFlags() |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
        m_body->setMassProps(0, btVector3(0, 0, 0));
        m_body->setLinearVelocity(btVector3(0, 0, 0));
        m_body->setAngularVelocity(btVector3(0, 0, 0));
        m_body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        m_body->setCollisionFlags(m_body->getCollisionFlags() &
                                  ~btCollisionObject::CF_KINEMATIC_OBJECT);
        m_body->setMassProps(m_mass, toBt(m_inertia * m_mass));
        m_body->forceActivationState(m_keepAwake ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        m_body->activate(true);
    }
    m_body->updateInertiaTensor();
    // Bullet hands world gravity to a body in addRigidBody, unless this flag is set; callers
    // therefore apply the settings before adding the body again.
    if (m_gravity) {
        m_body->setFlags(m_body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    } else {
        m_body->setFlags(m_body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        m_body->setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsBody::moveBodyToObject() {
    btTransform pose = objectPose();
    m_body->setWorldTransform(pose);
    m_body->setInterpolationWorldTransform(pose);
    m_motion->setWorldTransform(pose);
    m_kinematicFrom = m_kinematicTo = pose;
    m_writtenPosition = object()->position();
    m_writtenRotation = object()->rotation();
    m_body->activate(true);
}

void PhysicsBody::sync(btDiscreteDynamicsWorld& world) {
    m_teleported = false;
    m_stirred = false;
    engine::Object* obj = object();
    if (obj == nullptr || !obj->activeInHierarchy()) {
        // With m_inWorld and m_stirred both false, needsSync skips this body until its activity
        // changes.
        removeFrom(world);
        return;
    }
    // Built into a buffer kept from step to step: a moving body is synced every step.
    shapeKey(m_keyScratch);
    if (m_keyScratch != m_shapeKey) {
        m_shapeKey.swap(m_keyScratch);
        rebuildShape(world);
    }
    if (!m_inWorld) {
        // Compared with the clamped mass: a part mass of 0 is held as 0.001, and a raw comparison
        // would re-add the body each step.
        enter(world);
    } else if (m_part->isKinematic != m_kinematic || std::max(m_part->mass, 1e-3f) != m_mass ||
               m_part->useGravity != m_gravity) {
        // Bullet files kinematic and dynamic bodies under different collision groups.
        world.removeRigidBody(m_body.get());
        takeSettings();
        world.addRigidBody(m_body.get());
    }
    if (m_kinematic) {
        // Taken and dropped, so that a request made while kinematic is not applied once the body
        // turns dynamic.
        m_part->takeVelocityRequest();
        m_kinematicFrom = m_body->getWorldTransform();
        m_kinematicTo = objectPose();
        return;
    }
    // Any difference from the pose last stored means that something else moved the object; the
    // body follows and keeps its velocity.
    if (obj->position() != m_writtenPosition || obj->rotation() != m_writtenRotation) {
        moveBodyToObject();
        m_teleported = true;
    }
    if (auto v = m_part->takeVelocityRequest()) {
        m_body->setLinearVelocity(toBt(*v));
        m_body->activate(true);
    }
}

void PhysicsBody::takeSettings() {
    m_kinematic = m_part->isKinematic;
    m_mass = std::max(m_part->mass, 1e-3f);
    m_gravity = m_part->useGravity;
    applyMass();
}

// Joins the world at rest where the object is, as when it first becomes active.
void PhysicsBody::enter(btDiscreteDynamicsWorld& world) {
    takeSettings();
    moveBodyToObject();
    m_body->setLinearVelocity(btVector3(0, 0, 0));
    m_body->setAngularVelocity(btVector3(0, 0, 0));
    world.addRigidBody(m_body.get());
    m_inWorld = true;
    m_teleported = true;
}

void PhysicsBody::moveKinematic(float fraction) {
    if (!m_inWorld || !m_kinematic) {
        return;
    }
    btTransform t;
    t.setOrigin(m_kinematicFrom.getOrigin().lerp(m_kinematicTo.getOrigin(), fraction));
    t.setRotation(m_kinematicFrom.getRotation().slerp(m_kinematicTo.getRotation(), fraction));
    // Bullet reads a kinematic body's pose from its motion state when stepping and derives its
    // velocity from the change, so it pushes what it touches. With two substeps, the fractions are
    // 0.5 and 1.
    m_motion->setWorldTransform(t);
}

void PhysicsBody::finishStep(float dt) {
    engine::Object* obj = object();
    if (!m_inWorld || obj == nullptr) {
        return;
    }
    if (!m_kinematic) {
        float drag = std::max(m_part->drag, 0.0f);
        float angularDrag = std::max(m_part->angularDrag, 0.0f);
        // Dividing cannot reverse the motion however large the drag: a drag of 6 at dt 1/60
        // divides by 1.1, so 11 becomes 10.
        m_body->setLinearVelocity(m_body->getLinearVelocity() / (1 + drag * dt));
        m_body->setAngularVelocity(m_body->getAngularVelocity() / (1 + angularDrag * dt));
        btTransform pose = m_body->getWorldTransform() *
                           btTransform(btQuaternion::getIdentity(), toBt(-m_centreOfMass));
        btQuaternion rotation = pose.getRotation().normalized();
        obj->setPoseSilently(fromBt(pose.getOrigin()), fromBt(rotation));
        // Read back from the object, not taken from the pose, so that rounding on the way does not
        // look like a teleport to the exact comparison in sync.
        m_writtenPosition = obj->position();
        m_writtenRotation = obj->rotation();
    }
    m_part->velocity = fromBt(m_body->getLinearVelocity());
    m_part->angularVelocity = fromBt(m_body->getAngularVelocity());
}

void PhysicsBody::removeFrom(btDiscreteDynamicsWorld& world) {
    if (m_inWorld) {
        world.removeRigidBody(m_body.get());
        m_inWorld = false;
    }
}

}  // namespace physics
