/*
 * Finds the nearest hit along a segment. The broadphase hands over candidates, and the callback
 * filters them, unpacks compounds into their children, and tests boxes with the slab test and
 * other shapes with Bullet's ray test. Both tests share the best hit so far, whose fraction the
 * next hit must beat, so candidates may come in any order.
 */
#include "physics/ray_cast.hpp"

#include <algorithm>
#include <cmath>

namespace physics {

std::optional<std::pair<float, btVector3>> enterBox(const btVector3& half, const btVector3& from,
                                                    const btVector3& to) {
    btVector3 d = to - from;
    float enter = -INFINITY, leave = INFINITY;
    // Stays -1 for a segment of no length, which ends as no hit.
    int face = -1;
    for (int axis = 0; axis < 3; ++axis) {
        float h = static_cast<float>(half[axis]);
        float p = static_cast<float>(from[axis]);
        float v = static_cast<float>(d[axis]);
        // Parallel to these faces: outside them the box can't be met, between them the axis sets
        // no limit. It also avoids dividing by zero.
        if (v == 0) {
            if (p < -h || p > h) {
                return std::nullopt;
            }
            continue;
        }
        float a = (-h - p) / v, b = (h - p) / v;
        // Travelling in the negative direction meets the far face first.
        if (a > b) {
            std::swap(a, b);
        }
        if (a > enter) {
            enter = a;
            face = axis;
        }
        leave = std::min(leave, b);
    }
    // Starting inside (entered before the start) counts as no hit, as in Bullet.
    if (face < 0 || enter > leave || enter < 0 || enter > 1) {
        return std::nullopt;
    }
    btVector3 normal(0, 0, 0);
    // The normal points against the travel: moving toward +x enters through the -x face.
    normal[face] = d[face] > 0 ? -1 : 1;
    return std::pair{enter, normal};
}

namespace {

class ClosestHit : public btBroadphaseRayCallback {
  public:
    ClosestHit(const btVector3& from, const btVector3& to, const RayFilter& accept)
        : m_from(from), m_to(to), m_accept(accept) {
        // The broadphase prunes its tree with these fields. A zero component gets a huge inverse
        // instead of a division by zero, and m_lambda_max is the segment's length because `dir` is
        // a unit vector.
        btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
        }
        m_signs[0] = m_rayDirectionInverse[0] < 0;
        m_signs[1] = m_rayDirectionInverse[1] < 0;
        m_signs[2] = m_rayDirectionInverse[2] < 0;
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // What a default ray hits: every group that lets the default group in.
        bool collides = (proxy->m_collisionFilterMask & btBroadphaseProxy::DefaultFilter) != 0;
        if (!collides || !m_accept(*obj)) {
            return true;
        }
        shape(*obj, *obj->getCollisionShape(), obj->getWorldTransform());
        return true;
    }

    std::optional<RayHit> hit() const { return m_best; }

  private:
    void shape(const btCollisionObject& obj, const btCollisionShape& s, const btTransform& at) {
        if (s.getShapeType() == BOX_SHAPE_PROXYTYPE) {
            box(obj, static_cast<const btBoxShape&>(s), at);
        } else if (s.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            const auto& compound = static_cast<const btCompoundShape&>(s);
            for (int i = 0; i < compound.getNumChildShapes(); ++i) {
                // Children are placed by chaining transforms, and compounds may nest. The hit
                // still names the whole object, not the child.
                shape(obj, *compound.getChildShape(i), at * compound.getChildTransform(i));
            }
        } else {
            bullet(obj, s, at);
        }
    }

    void box(const btCollisionObject& obj, const btBoxShape& s, const btTransform& at) {
        btTransform inverse = at.inverse();
        // The margin is part of a Bullet box's extents.
        auto entry = enterBox(s.getHalfExtentsWithMargin(), inverse(m_from), inverse(m_to));
        if (entry && entry->first < fraction()) {
            // Moving into the box's frame keeps fractions along the segment unchanged, so only the
            // normal is turned back to world space.
            keep(obj, entry->first, at.getBasis() * entry->second);
        }
    }

    void bullet(const btCollisionObject& obj, const btCollisionShape& s, const btTransform& at) {
        btCollisionWorld::ClosestRayResultCallback ray(m_from, m_to);
        // Starting from the best fraction so far lets Bullet discard farther hits itself.
        ray.m_closestHitFraction = fraction();
        btTransform from(btQuaternion::getIdentity(), m_from),
            to(btQuaternion::getIdentity(), m_to);
        btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(&obj), &s, at,
                                        ray);
        if (ray.hasHit() && ray.m_closestHitFraction < fraction()) {
            keep(obj, static_cast<float>(ray.m_closestHitFraction),
                 ray.m_hitNormalWorld.normalized());
        }
    }

    // With no hit yet the bar is 1, and hits must be below it, so touching something exactly at
    // the segment's end does not count.
    float fraction() const { return m_best ? m_best->fraction : 1.0f; }

    void keep(const btCollisionObject& obj, float fraction, const btVector3& normal) {
        m_best = RayHit{&obj, m_from.lerp(m_to, fraction), normal, fraction};
    }

    btVector3 m_from, m_to;
    // Held by reference, so the filter must outlive the callback; castRay uses both within one
    // call.
    const RayFilter& m_accept;
    std::optional<RayHit> m_best;
};

}  // namespace

std::optional<RayHit> castRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                              const RayFilter& accept) {
    ClosestHit closest(from, to, accept);
    world.getBroadphase()->rayTest(from, to, closest);
    return closest.hit();
}

}  // namespace physics
