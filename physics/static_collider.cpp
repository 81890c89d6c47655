/*
 * Wraps a box, plane or terrain collider in a static Bullet body and keeps that body in line with
 * its object. Construction makes only the shape, its offset and the body; nothing enters the world
 * until watchInto has queued the collider and sync has run. Later change reports queue it again,
 * and sync compares stored values with current ones to choose between leaving, rebuilding,
 * entering and moving.
 */
#include "physics/static_collider.hpp"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>

#include "engine/core/object.hpp"
#include "engine/parts/box_collider.hpp"
#include "engine/parts/plane_collider.hpp"
#include "engine/parts/terrain_collider.hpp"
#include "physics/bullet_math.hpp"

namespace physics {

StaticCollider::StaticCollider(engine::BoxCollider& box)
    : m_object(&box.object()), m_part(&box), m_box(&box) {
    m_boxScale = worldScale(box.object());
    m_boxSize = box.size;
    m_boxCenter = box.center;
    // Bullet takes half extents, and a mirrored object has a negative scale, hence the absolute
    // value: size 4 at scale -2 gives -8, so a half extent of 4.
    m_shape = std::make_unique<btBoxShape>(toBt(absolute(box.size.scaled(m_boxScale)) * 0.5f));
    m_offset.setOrigin(toBt(box.center.scaled(m_boxScale)));
    makeBody();
}

StaticCollider::StaticCollider(engine::PlaneCollider& plane)
    : m_object(&plane.object()), m_part(&plane) {
    m_shape = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
    makeBody();
}

StaticCollider::StaticCollider(engine::TerrainCollider& terrain)
    : m_object(&terrain.object()), m_part(&terrain), m_heights(terrain.heights) {
    // The grid must not be empty, since both iterators are dereferenced. The member copy is used
    // because Bullet's shape keeps a pointer to the heights.
    auto [lo, hi] = std::minmax_element(m_heights.begin(), m_heights.end());
    float minH = *lo, maxH = *hi;
    if (maxH - minH < 1e-3f) {
        maxH = minH + 1e-3f;  // a flat grid still needs a height range
    }
    auto shape = std::make_unique<btHeightfieldTerrainShape>(
        terrain.columns, terrain.rows, m_heights.data(), 1.0f, minH, maxH, 1, PHY_FLOAT, false);
    // Only the spacing is scaled. For heights from 2 to 10 the offset below is 6, which lifts
    // Bullet's -4 to 4 back into place.
    shape->setLocalScaling(btVector3(terrain.cellSize, 1, terrain.cellSize));
    m_shape = std::move(shape);
    // Bullet centres the field on the middle of its height range.
    m_offset.setOrigin(btVector3(0, (minH + maxH) / 2, 0));
    makeBody();
}

StaticCollider::~StaticCollider() = default;

void StaticCollider::makeBody() {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, m_shape.get());
    m_body = std::make_unique<btRigidBody>(info);
    m_body->setUserIndex(kUserIndex);
    m_body->setFriction(1.0f);
}

void StaticCollider::watchInto(std::vector<StaticCollider*>& dirty, size_t order) {
    m_dirty = &dirty;
    m_order = order;
    watch(*m_part);
    queue();
}

void StaticCollider::queue() {
    if (!m_queued && m_dirty != nullptr) {
        m_queued = true;
        m_dirty->push_back(this);
    }
}

void StaticCollider::rebuildBox(btDiscreteDynamicsWorld& world) {
    bool wasIn = m_inWorld;
    // The body leaves the world before its old shape is destroyed by the assignment below.
    removeFrom(world);
    m_boxScale = worldScale(*m_object);
    m_boxSize = m_box->size;
    m_boxCenter = m_box->center;
    m_shape = std::make_unique<btBoxShape>(toBt(absolute(m_boxSize.scaled(m_boxScale)) * 0.5f));
    m_offset.setOrigin(toBt(m_boxCenter.scaled(m_boxScale)));
    m_body->setCollisionShape(m_shape.get());
    if (wasIn) {
        world.addRigidBody(m_body.get());
        m_inWorld = true;
    }
}

void StaticCollider::sync(btDiscreteDynamicsWorld& world) {
    m_queued = false;
    engine::Object& obj = *m_object;
    if (!m_part->enabled() || !obj.activeInHierarchy() || (m_box != nullptr && m_box->isTrigger)) {
        removeFrom(world);
        return;
    }
    if (m_box != nullptr && (m_box->size != m_boxSize || m_box->center != m_boxCenter ||
                             worldScale(obj) != m_boxScale)) {
        rebuildBox(world);
    }
    engine::Vec3 position = obj.position();
    engine::Quat rotation = obj.rotation();
    bool moved = position != m_position || rotation != m_rotation;
    // A collider outside the world gets its transform even when the pose seems unchanged, because
    // addRigidBody takes the bounds from it.
    if (moved || !m_inWorld) {
        m_position = position;
        m_rotation = rotation;
        m_body->setWorldTransform(poseOf(obj) * m_offset);
    }
    if (!m_inWorld) {
        world.addRigidBody(m_body.get());
        m_inWorld = true;
    } else if (moved) {
        // SceneryWorld's own bounds pass skips static bodies, so without this call queries would
        // still look in the old place.
        world.updateSingleAabb(m_body.get());
    }
}

void StaticCollider::removeFrom(btDiscreteDynamicsWorld& world) {
    if (m_inWorld) {
        world.removeRigidBody(m_body.get());
        m_inWorld = false;
    }
}

}  // namespace physics
