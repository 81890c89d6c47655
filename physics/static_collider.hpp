#pragma once
// Ground and scenery that never moves by physics: a box collider on an object without a rigid
// body, a plane or a terrain height field. It takes part while its collider is enabled and its
// object active, and follows its object when the logic moves it.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/math.hpp"

namespace engine {
class BoxCollider;
class Object;
class Part;
class PlaneCollider;
class TerrainCollider;
}  // namespace engine

namespace physics {

class StaticCollider {
  public:
    explicit StaticCollider(engine::BoxCollider& box);
    explicit StaticCollider(engine::PlaneCollider& plane);
    // The terrain's grid must be usable (TerrainCollider::problem() empty).
    explicit StaticCollider(engine::TerrainCollider& terrain);
    ~StaticCollider();
    StaticCollider(const StaticCollider&) = delete;
    StaticCollider& operator=(const StaticCollider&) = delete;

    engine::Object* object() const;
    bool inWorld() const { return m_inWorld; }

    void sync(btDiscreteDynamicsWorld& world);
    void removeFrom(btDiscreteDynamicsWorld& world);

    // Marks Bullet objects that are ground, for the movers' ground queries.
    static constexpr int kUserIndex = 1;

  private:
    void makeBody();
    void rebuildBox(btDiscreteDynamicsWorld& world);

    std::weak_ptr<engine::Object> m_owner;
    engine::Part* m_part;
    engine::BoxCollider* m_box = nullptr;
    std::unique_ptr<btCollisionShape> m_shape;
    std::unique_ptr<btRigidBody> m_body;
    std::vector<float> m_heights;
    btTransform m_offset = btTransform::getIdentity();  // shape frame in the object's frame
    engine::Vec3 m_position;
    engine::Quat m_rotation;
    engine::Vec3 m_boxSize, m_boxCenter, m_boxScale;
    bool m_inWorld = false;
};

}  // namespace physics
