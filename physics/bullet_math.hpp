#pragma once
// Conversions between the engine's vectors and transforms and Bullet's, and the world scale of
// an object, which collider sizes follow.

#include <btBulletDynamicsCommon.h>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace physics {

inline btVector3 toBt(const engine::Vec3& v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(const engine::Quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline engine::Vec3 fromBt(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
inline engine::Quat fromBt(const btQuaternion& q) {
    return {static_cast<float>(q.x()), static_cast<float>(q.y()), static_cast<float>(q.z()),
            static_cast<float>(q.w())};
}

inline btTransform poseOf(const engine::Object& obj) {
    return btTransform(toBt(obj.rotation()), toBt(obj.position()));
}

// The product of the local scales up the hierarchy; rotated, non-uniform parents skew a child,
// which a box cannot follow, so this is what its size scales by.
inline engine::Vec3 worldScale(const engine::Object& obj) {
    engine::Vec3 s = obj.localScale;
    for (const engine::Object* p = obj.parent(); p != nullptr; p = p->parent()) {
        s = s.scaled(p->localScale);
    }
    return s;
}

inline engine::Vec3 absolute(const engine::Vec3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace physics
