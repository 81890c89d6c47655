/*
 * Turns a box collider into a world-space box and tests two such boxes for shared volume.
 * Position, rotation and scale are baked into centre, axes and half sizes, so the result is a
 * snapshot that does not follow the object afterwards. The test tries a cheap bounding sphere
 * check first and looks for separating axes only when the spheres meet.
 */
#include "physics/oriented_box.hpp"

#include <cmath>

#include "engine/core/object.hpp"
#include "engine/parts/box_collider.hpp"
#include "physics/bullet_math.hpp"

namespace physics {

using engine::Vec3;

OrientedBox OrientedBox::of(const engine::BoxCollider& collider) {
    const engine::Object& obj = collider.object();
    Vec3 scale = worldScale(obj);
    engine::Quat rotation = obj.rotation();
    OrientedBox box;
    box.center = obj.position() + rotation.rotate(collider.center.scaled(scale));
    box.axes[0] = rotation.rotate({1, 0, 0});
    box.axes[1] = rotation.rotate({0, 1, 0});
    box.axes[2] = rotation.rotate({0, 0, 1});
    // A mirrored object has a negative scale; half sizes must stay positive or the projected radii
    // would shrink.
    box.half = absolute(collider.size.scaled(scale)) * 0.5f;
    return box;
}

namespace {

// Half the length of the box's shadow on `axis`.
float projectedRadius(const OrientedBox& b, const Vec3& axis) {
    return b.half.x * std::fabs(b.axes[0].dot(axis)) + b.half.y * std::fabs(b.axes[1].dot(axis)) +
           b.half.z * std::fabs(b.axes[2].dot(axis));
}

}  // namespace

bool OrientedBox::overlaps(const OrientedBox& other) const {
    Vec3 d = other.center - center;
    float reach = boundingRadius() + other.boundingRadius();
    if (d.dot(d) > reach * reach) {
        return false;
    }
    // Separating axis test: the 3 + 3 face normals, then the 9 edge cross products.
    auto separated = [&](const Vec3& axis) {
        float len = axis.length();
        if (len < 1e-6f) {
            return false;  // parallel edges: covered by the face axes
        }
        Vec3 n = axis * (1.0f / len);
        // Strictly greater, so touching boxes overlap: centres 1 apart with radii 0.5 and 0.5 give
        // 1 > 1, which is false.
        return std::fabs(d.dot(n)) > projectedRadius(*this, n) + projectedRadius(other, n);
    };
    for (const Vec3& a : axes) {
        if (separated(a)) {
            return false;
        }
    }
    for (const Vec3& b : other.axes) {
        if (separated(b)) {
            return false;
        }
    }
    for (const Vec3& a : axes) {
        for (const Vec3& b : other.axes) {
            if (separated(a.cross(b))) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace physics
