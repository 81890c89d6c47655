#pragma once
// Ground and scenery that never moves by physics: a box collider on an object without a rigid
// body, a plane or a terrain height field. It takes part while its collider is enabled and its
// object active, and follows its object when the logic moves it. It watches its part and is
// synced only after a change: scenery that stands still costs nothing per step.

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/part_watch.hpp"

namespace engine {
class BoxCollider;
class Object;
class Part;
class PlaneCollider;
class TerrainCollider;
}  // namespace engine

namespace physics {

class StaticCollider : public engine::PartWatch {
  public:
    explicit StaticCollider(engine::BoxCollider& box);
    explicit StaticCollider(engine::PlaneCollider& plane);
    // The terrain's grid must be usable (TerrainCollider::problem() empty).
    explicit StaticCollider(engine::TerrainCollider& terrain);
    ~StaticCollider() override;
    StaticCollider(const StaticCollider&) = delete;
    StaticCollider& operator=(const StaticCollider&) = delete;

    engine::Object& object() const { return *m_object; }
    engine::Part& part() const { return *m_part; }
    bool inWorld() const { return m_inWorld; }

    // Watches the part; each change puts this collider once on `dirty`, which the world syncs
    // in `order`. It starts there.
    void watchInto(std::vector<StaticCollider*>& dirty, size_t order);
    size_t order() const { return m_order; }
    bool queued() const { return m_queued; }

    // Takes it off the dirty list it was on and brings it in line with its part.
    void sync(btDiscreteDynamicsWorld& world);
    void removeFrom(btDiscreteDynamicsWorld& world);

    // Marks Bullet objects that are ground, for the movers' ground queries.
    static constexpr int kUserIndex = 1;

  private:
    void moved() override { queue(); }
    void activityChanged() override { queue(); }
    void queue();
    void makeBody();
    void rebuildBox(btDiscreteDynamicsWorld& world);

    engine::Object* m_object;
    engine::Part* m_part;
    std::vector<StaticCollider*>* m_dirty = nullptr;
    size_t m_order = 0;
    bool m_queued = false;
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
