#pragma once
// One object's rigid body in the Bullet world: its box colliders (its own and those of children
// without a body of their own) as one shape, mass, drag, gravity and the kinematic flag, kept in
// step with the parts every fixed step while it is in the world, and its pose written back to
// the object. Out of the world (its object inactive) it waits for its part to say it changed.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/part_watch.hpp"

namespace engine {
class BoxCollider;
class Object;
class RigidBody;
}  // namespace engine

namespace physics {

class PhysicsBody : public engine::PartWatch {
  public:
    // `centreOfMass` is in the object's frame; the body turns about it.
    PhysicsBody(engine::RigidBody& part, std::vector<engine::BoxCollider*> colliders,
                const engine::Vec3& centreOfMass);
    ~PhysicsBody() override;
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    // Null once the object is gone.
    engine::Object* object() const;
    engine::RigidBody& part() const { return *m_part; }
    btRigidBody& body() const { return *m_body; }
    bool inWorld() const { return m_inWorld; }
    bool kinematic() const { return m_kinematic; }
    // True after a sync that moved the body to where its object was put.
    bool teleported() const { return m_teleported; }
    // A body that must never sleep, such as a vehicle's chassis, which would ignore its input.
    void keepAwake();

    // Watches the rigid body part, so that a body out of the world is synced only when its
    // object may have come back.
    void watchPart();
    // In the world, or its object's activity changed since the last sync.
    bool needsSync() const { return m_inWorld || m_stirred; }

    // Before a fixed step: in the world while the object is active, following the kinematic
    // flag, mass, gravity, colliders, a transform set by the logic and a velocity set by it.
    void sync(btDiscreteDynamicsWorld& world);
    // Before each substep: a kinematic body goes `fraction` of the way to its object's pose.
    void moveKinematic(float fraction);
    // After a fixed step of `dt` seconds: drag, then pose and velocities back to the parts.
    void finishStep(float dt);
    void removeFrom(btDiscreteDynamicsWorld& world);

  private:
    void activityChanged() override { m_stirred = true; }
    struct Collider;
    // A solid box collider in the body's frame (about the centre of mass).
    struct SolidBox {
        engine::Vec3 half;
        engine::Vec3 offset;
        engine::Quat rotation;
        bool on;  // enabled and active: it collides
    };
    std::vector<SolidBox> solidBoxes() const;
    void rebuildShape(btDiscreteDynamicsWorld& world);
    void shapeKey(std::vector<float>& key) const;
    void applyMass();
    void takeSettings();
    void enter(btDiscreteDynamicsWorld& world);
    void moveBodyToObject();
    btTransform objectPose() const;
    void readBack();

    std::weak_ptr<engine::Object> m_owner;
    engine::RigidBody* m_part;
    std::vector<Collider> m_colliders;
    engine::Vec3 m_centreOfMass;

    std::unique_ptr<btCompoundShape> m_shape;
    std::vector<std::unique_ptr<btBoxShape>> m_boxes;
    std::unique_ptr<btDefaultMotionState> m_motion;
    std::unique_ptr<btRigidBody> m_body;
    std::vector<float> m_shapeKey;
    std::vector<float> m_keyScratch;
    engine::Vec3 m_inertia{1, 1, 1};

    bool m_inWorld = false;
    bool m_stirred = true;
    bool m_kinematic = false;
    bool m_gravity = true;
    float m_mass = 1;
    bool m_teleported = false;
    bool m_keepAwake = false;
    engine::Vec3 m_writtenPosition;
    engine::Quat m_writtenRotation;
    btTransform m_kinematicFrom = btTransform::getIdentity();
    btTransform m_kinematicTo = btTransform::getIdentity();
};

}  // namespace physics
