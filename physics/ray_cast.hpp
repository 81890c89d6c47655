#pragma once
// The closest hit of a ray segment in a Bullet world. Bullet casts rays at boxes with a convex
// sweep whose float error grows with the box: it misses a 9 km ground box outright, so wheels
// and walkers fell through to the chassis or the feet. Boxes, on their own or in a compound,
// are met exactly here by a slab test in the box's frame; other shapes go to Bullet's own test.

#include <btBulletDynamicsCommon.h>

#include <functional>
#include <optional>
#include <utility>

namespace physics {

struct RayHit {
    const btCollisionObject* object = nullptr;
    btVector3 point;
    btVector3 normal;    // unit, facing the ray's start
    float fraction = 1;  // along the segment, 0 at `from`
};

// Objects for which `accept` returns false are passed by, as are those the segment meets only
// from inside.
using RayFilter = std::function<bool(const btCollisionObject&)>;
std::optional<RayHit> castRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                              const RayFilter& accept);

// The entry of the segment into an axis-aligned box of half extents `half` about the origin,
// in the box's own frame: the fraction and the outward face normal.
std::optional<std::pair<float, btVector3>> enterBox(const btVector3& half, const btVector3& from,
                                                    const btVector3& to);

}  // namespace physics
