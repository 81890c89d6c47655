/*
 * Traces each change of the enabled state through RigidBody's shared helper.
 */
#include "engine/parts/plane_collider.hpp"

#include "engine/parts/rigid_body.hpp"

namespace engine {

void PlaneCollider::onEnabledChanged() {
    RigidBody::traceBody(object(), "collider", enabled());
}

}  // namespace engine
